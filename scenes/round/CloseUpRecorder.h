#pragma once

#include <memory>

namespace pombel {

class CameraController;
class RectTransform;
class Scene;
class UiMaterial;

// The promotional close-up of the round (key A, AdRecorderManager): a close
// camera on the player's fighter with its depth of field, the frost layer
// and the title over everything, all hidden until the key. `overlay` is the
// round's interface canvas; the fighters must be built already, their
// floating score texts drawn with `coinCounters`.
void BuildCloseUpRecorder(Scene& scene, CameraController& followCamera, RectTransform& overlay,
                          std::shared_ptr<UiMaterial> coinCounters);

} // namespace pombel
