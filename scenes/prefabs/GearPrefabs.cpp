/*
 * Gathers the gear templates of the five kinds into one list, which is either registered as
 * prefabs or reduced to its ids. The list is built anew on each call, so both functions see the
 * same templates in the same order.
 */
#include "scenes/prefabs/GearPrefabs.h"

#include "engine/resources/PrefabRegistry.h"

namespace pombel {

namespace {

std::vector<GearTemplate> AllGearTemplates() {
    std::vector<GearTemplate> all;
    for (auto kind : {WeaponGearTemplates, HeadGearTemplates, ChestGearTemplates, LegGearTemplates,
                      FeetGearTemplates}) {
        for (GearTemplate& gear : kind())
            all.push_back(std::move(gear));
    }
    return all;
}

} // namespace

void RegisterGearPrefabs(PrefabRegistry& prefabs) {
    for (GearTemplate& gear : AllGearTemplates()) {
        // An id already present is left alone, so a repeated call is harmless and the first of two
        // equal ids wins.
        if (!prefabs.Has(gear.id)) RegisterGearTemplate(prefabs, std::move(gear));
    }
}

std::vector<std::string> GearPrefabIds() {
    std::vector<std::string> ids;
    for (const GearTemplate& gear : AllGearTemplates())
        ids.push_back(gear.id);
    return ids;
}

} // namespace pombel
