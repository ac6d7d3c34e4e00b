/*
 * Looks up the graphic's RectTransform afresh on each call, caching nothing.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace pombel {

RectTransform* Graphic::Rect() const {
    return GetComponent<RectTransform>();
}

} // namespace pombel
