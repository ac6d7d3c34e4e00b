#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace pombel {

class SceneObject;
class Text;
class UiMaterial;
class VirtualCamera;
class Volume;
class WidgetGroup;

// A tool for recording promotional footage in a round: key A turns it into
// a slow-motion close-up. The game slows to a tenth and eases back over
// 3 s, the close-up camera takes over, the depth of field narrows from f/32
// to f/5 while the interface and the floating counters fade; then the camera
// stops, the focus pulls in, the title fades in, the picture frosts over and
// the title's overlay appears. Each press runs it again from the start;
// nothing undoes it. All the fields are scene content.
class AdRecorderManager : public Component {
public:
    // Tween ids, so a new press replaces what a last one started.
    static constexpr std::string_view TweenId = "AdRecorder";

    Ref<SceneObject> closeUpCameraGameobject;
    Ref<VirtualCamera> closeUpCamera;
    Ref<Volume> volume; // its profile must hold one depth of field
    Ref<SceneObject> gameplayGameobject;
    Ref<WidgetGroup> gameplayCanvasGroup;
    std::shared_ptr<UiMaterial> coinCounterMaterial;
    std::vector<Ref<Text>> counterTMPs;
    std::shared_ptr<UiMaterial> uiBlurMaterial; // "_FrostIntensity" 0 (none) to 1 (full)
    Ref<Text> pombelTMP;
    Ref<WidgetGroup> canvasGroup;

    void Awake() override;
    void Update() override;
    // What the key does.
    void Play();

private:
    void AfterAperture();
};

} // namespace pombel
