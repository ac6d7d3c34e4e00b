#pragma once

#include <memory>
#include <vector>

#include "engine/render/VolumeEffect.h"

namespace pombel {

// The effects a volume applies, shared by pointer (a scene's profile asset).
class VolumeProfile {
public:
    template <typename T> T& Add() {
        effects.push_back(std::make_shared<T>());
        return static_cast<T&>(*effects.back());
    }
    // The first effect of that type, or null.
    template <typename T> T* TryGet() const {
        for (const auto& e : effects) {
            if (auto* found = dynamic_cast<T*>(e.get())) return found;
        }
        return nullptr;
    }
    const std::vector<std::shared_ptr<VolumeEffect>>& Effects() const { return effects; }

private:
    std::vector<std::shared_ptr<VolumeEffect>> effects;
};

} // namespace pombel
