#include "app/MenuPilot.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/NullWindow.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/LevelManager.h"
#include "game/menus/UIManager.h"

namespace pombel {

void MenuPilot::Drive(World& world, NullWindow& window) {
    if (releaseDue) {
        window.ReleasePointer(Input::MousePointerId, tapAt);
        releaseDue = false;
        return;
    }
    UIManager* current = UIManager::Instance(world);
    if (!current) return;
    if (menu != current) {
        menu = current;
        pressed = false;
    }
    if (pressed) return;
    // A prompt or pop-up in front takes every tap while it is up: a player
    // answers it first (OK on the name panel, keeping the seeded name; LATER
    // on the rating prompt; OK on a reward).
    for (const OverlayWidgets* overlay :
         {&current->nameSelection, &current->review, &current->unlockPopup}) {
        if (!overlay->IsShown()) continue;
        if (overlay->IsInteractable() && !overlay->buttonRectTransforms.empty())
            Tap(window, overlay->buttonRectTransforms.front().Get());
        return;
    }
    // The next queued reward opens the frame after the last one hid.
    if (!current->unlockQueue.empty()) return;
    if (!current->menu.IsInteractable()) return;
    const SceneObject* holder = world.Find(PlayButtonName);
    const Button* button = holder ? holder->GetComponentInChildren<Button>() : nullptr;
    if (!button || !button->IsInteractable()) return;
    if (Tap(window, button->GetComponent<RectTransform>())) {
        pressed = true;
        ++plays;
        Log::Info("Autoplay: PLAY pressed in the menu over {}",
                  LevelManager::LoadedSceneName(world));
    }
}

bool MenuPilot::Tap(NullWindow& window, const RectTransform* rect) {
    if (!rect) return false;
    tapAt = rect->ScreenRect().Centre();
    window.PressPointer(Input::MousePointerId, tapAt);
    releaseDue = true;
    return true;
}

} // namespace pombel
