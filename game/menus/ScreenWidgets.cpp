/*
 * Gives the transitions one way to reach a screen's handles, whichever of them the screen has
 * filled. Part turns a ScreenPart into plain pointers, a missing canvas or group reads as hidden
 * or without input, and setting either one is then a no-op. The setters are const because they
 * change the objects behind the handles, so a copy captured in a callback can call them.
 */
#include "game/menus/ScreenWidgets.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetGroup.h"

namespace pombel {

namespace {

// Empty handles are left out, so callers can dereference the pointers without a check.
void AddLive(std::vector<RectTransform*>& out, const Ref<RectTransform>& rect) {
    if (rect) out.push_back(rect.Get());
}

} // namespace

std::vector<RectTransform*> ScreenWidgets::Part(ScreenPart part) const {
    std::vector<RectTransform*> rects;
    switch (part) {
    case ScreenPart::Background:
        AddLive(rects, backgroundRectTransform);
        break;
    case ScreenPart::BackButton:
        AddLive(rects, backButtonRectTransform);
        break;
    case ScreenPart::ScrollView:
        AddLive(rects, scrollViewRectTransform);
        break;
    case ScreenPart::DaysLeft:
        AddLive(rects, daysLeftRectTransform);
        break;
    case ScreenPart::CancelButton:
        AddLive(rects, cancelButtonRectTransform);
        break;
    case ScreenPart::Buttons:
        // An empty handle is skipped, which moves the later buttons down one index in the fan.
        for (const Ref<RectTransform>& button : buttonRectTransforms)
            AddLive(rects, button);
        break;
    case ScreenPart::LevelBar:
        AddLive(rects, levelBarRectTransform);
        break;
    case ScreenPart::SettingsButton:
        AddLive(rects, settingsButtonRectTransform);
        break;
    }
    return rects;
}

bool ScreenWidgets::IsShown() const {
    return canvasGameobject && canvasGameobject->ActiveSelf();
}

bool ScreenWidgets::IsInteractable() const {
    return canvasGroup && canvasGroup->Interactable();
}

void ScreenWidgets::SetShown(bool shown) const {
    if (canvasGameobject) canvasGameobject->SetActive(shown);
}

void ScreenWidgets::SetInteractable(bool on) const {
    if (canvasGroup) canvasGroup->SetInteractable(on);
}

} // namespace pombel
