/*
 * Looks names up by a linear scan and turns them into indices, with -1 for a name or layer that
 * does not exist.
 */
#include "engine/anim/AnimatorController.h"

namespace pombel {

namespace {

template <typename Items> int IndexByName(const Items& items, std::string_view name) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

} // namespace

int AnimatorController::FindParameter(std::string_view parameterName) const {
    return IndexByName(parameters, parameterName);
}

int AnimatorController::FindLayer(std::string_view layerName) const {
    return IndexByName(layers, layerName);
}

int AnimatorController::FindState(int layer, std::string_view stateName) const {
    // Checked before the cast: -1, FindLayer's answer for an unknown name, would become a huge
    // index.
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    return IndexByName(layers[static_cast<size_t>(layer)].states, stateName);
}

} // namespace pombel
