/*
 * Checks on every update whether the menu takes input, then calls open a single time.
 */
#include "game/menus/OpenScreenWhenReady.h"

#include "game/menus/UIManager.h"

namespace pombel {

void OpenScreenWhenReady::Update() {
    if (opened || !open) return;
    UIManager* ui = UIManager::Instance(GetWorld());
    if (!ui || !ui->menu.IsInteractable()) return;
    opened = true;
    open(*ui);
}

} // namespace pombel
