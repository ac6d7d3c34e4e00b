#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiEventRouter.h"
#include "engine/ui/UiFrameInput.h"
#include "engine/ui/UiHitTarget.h"

namespace pombel {

class Canvas;
class InputField;
class UiBehaviour;
class WorldText;

// The interface's engine service, added by the first canvas, world text or
// layout component. Each frame, after the components' updates, it fits and
// lays out the screen canvases, routes the frame's pointer samples and text
// input; at the end of the frame, once destroys have run, it lays everything
// out again and rebuilds the draw list the renderer reads.
//
// Input comes in through SetScreenSize (window pixels) and SetFrameInput
// (every live pointer, typed text) before the Update phase; UiInputBridge
// (engine/uirender) does that from the world's Platform. DrawList() is ready
// after Step; UiRenderBridge hands it to the renderer at the end of each frame.
class UiSystem : public System {
public:
    UiSystem();
    ~UiSystem() override;

    // The world's interface system, made on first use. Interface components
    // reach the system through this. The bridges to the device
    // (engine/uirender) are installed by whoever sets the world up.
    static UiSystem& Of(World& world);

    void SetScreenSize(glm::vec2 pixels);
    // The reference 1080 x 1920 until told otherwise.
    glm::vec2 ScreenSize() const { return screenSize; }
    // Taken by the next frame and then dropped: feed it every frame.
    void SetFrameInput(UiFrameInput input);
    const UiDrawList& DrawList() const { return drawList; }
    // Off where nothing draws the interface (headless runs): the end of the
    // frame then builds no draw list. Layout and pointer routing go on.
    void SetDrawListWanted(bool wanted) { drawListWanted = wanted; }

    // Whether the pointer was over an interface target when last routed
    // (e.g. so a drag that starts on a button does not steer the fighter).
    bool IsPointerOverUi(int pointerId) const { return router.IsOverUi(pointerId); }
    // The topmost target at a window position, laid out as things stand now.
    UiRaycastResult Raycast(glm::vec2 pixels);

    InputField* FocusedField() const { return focused.Get(); }
    // Ends the previous field's edit, then focuses `field` (null: none).
    void SetFocus(InputField* field);

    // Runs the fitters and layout groups, then lays out and draws every
    // canvas and world text into DrawList() now.
    void RebuildDrawList();

    // Registration, done by the components themselves when enabled.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void Register(WorldText& text);
    void Unregister(WorldText& text);
    void RegisterLayoutController(UiBehaviour& controller);
    void UnregisterLayoutController(UiBehaviour& controller);

    void Update(World& world) override;
    void EndOfFrame(World& world) override;

private:
    std::vector<Canvas*> RootCanvases(bool screen) const;
    void RunLayoutControllers();
    // Fits and lays out the screen canvases; the hit targets are recorded
    // only when something is about to raycast.
    void LayOutScreen(bool recordHits);
    UiRaycastResult RaycastTargets(glm::vec2 pixels) const;
    void BuildDrawListOnce();

    glm::vec2 screenSize;
    UiFrameInput pendingInput;
    UiDrawList drawList;
    bool drawListWanted = true;
    UiEventRouter router;
    std::vector<UiHitTarget> hitTargets;
    std::vector<Ref<Canvas>> canvases;
    std::vector<Ref<WorldText>> worldTexts;
    std::vector<Ref<UiBehaviour>> layoutControllers;
    Ref<InputField> focused;
};

} // namespace pombel
