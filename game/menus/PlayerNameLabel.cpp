/*
 * Copies the saved player name into its object's text once, on waking, so later changes are not
 * followed.
 */
#include "game/menus/PlayerNameLabel.h"

#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "engine/ui/Text.h"
#include "game/common/SavedKeys.h"

namespace pombel {

void PlayerNameLabel::Awake() {
    if (Text* text = GetComponent<Text>())
        text->SetText(Store(GetWorld()).GetString(SavedKeys::PlayerName));
}

} // namespace pombel
