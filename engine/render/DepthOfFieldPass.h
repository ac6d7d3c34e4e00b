#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/render/DepthOfField.h"

namespace pombel {

class CommandList;
class Material;
struct CameraView;

// Records the depth of field for one screen camera: the picture goes
// through "Hidden/DepthOfField" (a gather of the neighbours within each
// pixel's circle of confusion, read from the camera's depth) into a
// temporary, then back into the camera.
class DepthOfFieldPass {
public:
    static constexpr const char* ListName = "DepthOfField";
    static constexpr const char* ResultName = "_DepthOfFieldResult";

    void Record(CommandList& cmd, const DepthOfFieldSettings& settings, const CameraView& camera,
                glm::ivec2 screenSize);

private:
    std::shared_ptr<Material> material;
};

} // namespace pombel
