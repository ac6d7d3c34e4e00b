/*
 * Turns authored look records into templates that build dressed fighter models.
 * RegisterLookPrefabs loads the look folder, where ParseLook checks the JSON of a record, and
 * registers a builder for each id not yet taken. Items are resolved against the catalogue when a
 * builder runs, not at registration, so an id that no catalogue knows still parses. Within
 * BuildLook the model comes first, then the attach points, then the items.
 */
#include "scenes/prefabs/LookPrefabs.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/resources/PrefabRegistry.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/settings/ConfigService.h"
#include "game/fighters/Equipment.h"
#include "game/progression/Outfit.h"
#include "game/progression/ResourceManager.h"
#include "scenes/arena/ArenaJsonReader.h"
#include "scenes/prefabs/FighterPrefabs.h"
#include "scenes/prefabs/PrefabCatalog.h"

namespace pombel {

namespace {

using nlohmann::json;

constexpr const char* TintKey = "tint";
constexpr const char* ItemsKey = "items";

[[noreturn]] void Reject(const std::string& reason) {
    throw ResourceParseError(reason);
}

} // namespace

LookDef ParseLook(const ResourceRecord& record) {
    const json& data = record.data;
    if (!data.is_object()) Reject("a look is not a JSON object");
    // Unknown keys are refused before the required ones are looked up, so a misspelt "tints" is
    // reported by its own name instead of as a missing "tint".
    for (const auto& [key, value] : data.items()) {
        if (key != TintKey && key != ItemsKey) Reject("unknown field \"" + key + "\"");
    }
    LookDef look;
    look.name = record.Name();
    const auto tint = data.find(TintKey);
    // The end check must come first, as a missing field leaves nothing to dereference. On success
    // ParseColor has filled look.tint.
    if (tint == data.end() || !ArenaJsonReader::ParseColor(*tint, look.tint))
        Reject("field \"tint\" is not a color \"#RRGGBB\" or \"#RRGGBBAA\"");
    const auto items = data.find(ItemsKey);
    if (items == data.end() || !items->is_array()) Reject("field \"items\" is not a list");
    for (const json& id : *items) {
        if (!id.is_string() || id.get_ref<const std::string&>().empty())
            Reject("field \"items\" holds something other than item ids");
        look.items.push_back(id.get<std::string>());
    }
    return look;
}

std::vector<LookDef> LoadLooks(const std::filesystem::path& resourceDir) {
    return ResourceLoader(resourceDir).LoadAll<LookDef>(LooksFolder, [](const ResourceRecord& r) {
        return ParseLook(r);
    });
}

std::string LookPrefabId(const LookDef& look) {
    return LookPrefabPrefix + look.name;
}

void BuildLook(SceneObject& root, const LookDef& look) {
    World& world = root.GetWorld();
    BuildFighterModel(root, {.tint = look.tint});
    Equipment& equipment = root.AddComponent<Equipment>();
    equipment.FindAttachPoints();
    const ResourceManager* catalogue = ResourceManager::Instance(world);
    if (!catalogue) {
        Log::Error("Look {}: no catalogue to dress it from; it stays bare", look.name);
        return;
    }
    std::map<ItemSlot, const Item*> worn; // a second item of a slot replaces the first
    for (const std::string& id : look.items) {
        // An unknown id is logged by the lookup and left off.
        const Item* item = catalogue->GetItem(id);
        if (!item) continue;
        // The map yields null for a slot's first item. With two items of one slot, the second call
        // receives the first item as the one worn before.
        WearItem(equipment, *item, worn[item->slotType]);
        worn[item->slotType] = item;
    }
}

std::vector<std::string> RegisterLookPrefabs(World& world) {
    RegisterPrefabs(world);
    PrefabRegistry& prefabs = Prefabs(world);
    std::vector<std::string> ids;
    for (LookDef& look : LoadLooks(Config(world).paths.ResourceDir())) {
        // The id is taken before the look is moved into the builder, which leaves its name
        // unspecified.
        std::string id = LookPrefabId(look);
        if (!prefabs.Has(id)) {
            prefabs.Register(
                id, [look = std::move(look)](SceneObject& root) { BuildLook(root, look); });
        }
        // Ids already registered are returned too, so a repeated call still gives the full list.
        ids.push_back(std::move(id));
    }
    if (ids.empty()) Log::Error("Looks: no bot looks under {}/", LooksFolder);
    return ids;
}

} // namespace pombel
