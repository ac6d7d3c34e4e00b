#pragma once

#include <memory>
#include <string>
#include <vector>

namespace pombel {

struct Item;
class Texture;
class World;

// Item icons drawn from the item's own gear: the item is hung on a bare
// fighter model whose own body is hidden, framed by the pieces' bounds and
// drawn once on a transparent background (IconSnapshots keeps it under the
// item's id), and named as an interface picture, so an Image shows it by
// SpriteName. Where nothing is drawn (headless) no model is built and the
// icon is null.
namespace ItemIcons {

inline constexpr int IconSize = 192;
// The camera looks at the pieces from the front, a little from above and
// the right, far enough for them to fill this share of the picture.
inline constexpr float FillShare = 0.8f;
inline constexpr float FieldOfViewDegrees = 28.0f;

std::shared_ptr<Texture> IconFor(World& world, const Item& item);
// The icons of these catalogue ids (unknown ones are logged by the lookup).
void DrawIcons(World& world, const std::vector<std::string>& itemIds);
// The interface picture of the item's icon ("item/<id>").
std::string SpriteName(const std::string& itemId);

} // namespace ItemIcons

} // namespace pombel
