/*
 * Copies a font atlas into a texture, but only when its size or revision differs from the last
 * copy.
 */
#include "engine/uirender/UiFontTexture.h"

#include "engine/render/Texture.h"
#include "engine/ui/FontAtlas.h"

namespace pombel {

const std::shared_ptr<Texture>& UiFontTexture::Sync(const FontAtlas& atlas) {
    const glm::ivec2 size(atlas.Width(), atlas.Height());
    if (!texture || texture->Size() != size) {
        texture = Texture::Create(size, TextureFormat::R8, atlas.Pixels());
        texture->filter = TextureFilter::Bilinear;
        texture->wrap = TextureWrap::Clamp;
        // Recorded with every copy, so the next Sync of an unchanged atlas uploads nothing.
        revision = atlas.Revision();
        ++uploads;
    } else if (revision != atlas.Revision()) {
        texture->SetPixels(atlas.Pixels());
        revision = atlas.Revision();
        ++uploads;
    }
    return texture;
}

} // namespace pombel
