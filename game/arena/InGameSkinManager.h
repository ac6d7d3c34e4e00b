#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/common/ExecutionOrders.h"
#include "game/progression/CatalogueEnums.h"
#include "game/progression/GearUnlocker.h"

namespace pombel {

class Equipment;
class World;

// The round's outfitter: hands every bot a random complete look and a
// unique name, dresses the player's fighter and the display model of the
// player's look from the saved gear, and puts on or unlocks gear the round's
// results grant. Lives and ends with the round scene (the newest copy is the
// instance).
class InGameSkinManager : public Component, public GearUnlocker {
public:
    // The round's outfitter, or null.
    static InGameSkinManager* Instance(World& world);

    // Scene data.
    Ref<Equipment> equipment;             // the player's fighter model in the round
    Ref<Equipment> renderSkinEquipment;   // the display model of the player's look
    std::vector<std::string> skinPrefabs; // template ids of complete bot looks

    // Names handed out this round.
    std::vector<std::string> names;
    // The item id worn in each of the five slots; "" for none.
    std::map<ItemSlot, std::string> slots;
    // The ids worn, in the order they were put on.
    std::vector<std::string> equippedGearIDs;

    // Bot names: "Pombel" and a number from 1 to 1399 in (at least) four digits.
    static constexpr const char* NamePrefix = "Pombel";
    static constexpr int NameNumberMin = 1;
    static constexpr int NameNumberEnd = 1400; // excluded
    // Draws before the names are taken in order instead (never with a round's few bots).
    static constexpr int MaxNameDraws = 10000;

    // Before the fighters of its scene: the player's set-up counts the
    // weapons it put on, and bots ask it at their own creation.
    int ExecutionOrder() const override { return ExecutionOrders::InGameSkinManager; }
    void Awake() override;

    // A uniformly random look's template id; looks may repeat between bots.
    // "" (with an error) when the scene gave none.
    std::string GetRandomSkinPrefab();
    // A name no other bot of the round has and unlike the saved player's.
    std::string GetRandomName();
    // Puts the items on `model` in order, one per item slot (a later item of
    // a slot replaces the earlier), then saves the worn ids as
    // "CurrentGear". An id the catalogue does not know is logged and skipped,
    // and then "CurrentGear" is left as it was.
    void Equip(Equipment& model, const std::vector<std::string>& itemIDs);
    // The results' equip button: the display model wears the item, and it
    // stays worn for later rounds.
    void EquipUnlocked(std::string_view itemId);
    // A battle pass gear reward: appended to "UnlockedGear" (no check for an
    // id already there).
    void UnlockItem(std::string_view itemId);
    // The same append staged in the caller's batch.
    void StageUnlock(std::string_view itemId, StoreBatch& batch) override;

    // "Pombel0007" for 7.
    static std::string BotName(int number);

private:
    // False: the catalogue does not know the id (the lookup logged it).
    bool Wear(Equipment& model, std::string_view itemId);
};

} // namespace pombel
