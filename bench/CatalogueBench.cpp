// Cost of the catalogue: reading every record, a lookup, and dressing a
// fighter in gear (the first copies build the meshes, later ones share them).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/PrefabRegistry.h"
#include "game/common/TemplateIds.h"
#include "game/progression/ResourceManager.h"
#include "scenes/prefabs/GearPrefabs.h"
#include "scenes/prefabs/PrefabCatalog.h"

namespace pombel {
namespace {

const std::filesystem::path ResourceDir = std::filesystem::path(POMBEL_SOURCE_DIR) / "resources";

// The catalogue's info line would land between the benchmark's rows.
struct QuietLog {
    QuietLog() { Log::SetConsole(false); }
    ~QuietLog() { Log::SetConsole(true); }
};

const std::vector<const char*> LegendaryOutfit = {"weapon_dragon_blade", "head_dragon_helm",
                                                  "chest_dragon_plate", "legs_dragon_greaves",
                                                  "feet_dragon_claws"};

Transform* FindPoint(Transform& root, const char* name) {
    if (root.Object().Name() == name) return &root;
    for (Transform* child : root.Children()) {
        if (Transform* found = FindPoint(*child, name)) return found;
    }
    return nullptr;
}

void Dress(World& world, const ResourceManager& catalogue, SceneObject& model) {
    for (const char* id : LegendaryOutfit) {
        for (const SlotPrefab& piece : catalogue.GetItem(id)->slotsPrefab)
            Prefabs(world).Instantiate(
                world, piece.malePrefab,
                FindPoint(model.GetTransform(), EquipmentSlotName(piece.slot)));
    }
}

void BM_CatalogueLoad(benchmark::State& state) {
    const QuietLog quiet;
    World world;
    ResourceManager& catalogue = world.CreateObject("Catalogue").AddComponent<ResourceManager>();
    for (auto _ : state)
        catalogue.Load(ResourceDir);
    state.counters["items"] = static_cast<double>(catalogue.allItems.size());
}
BENCHMARK(BM_CatalogueLoad)->Unit(benchmark::kMillisecond);

void BM_GetItemLast(benchmark::State& state) {
    const QuietLog quiet;
    World world;
    ResourceManager& catalogue = world.CreateObject("Catalogue").AddComponent<ResourceManager>();
    catalogue.Load(ResourceDir);
    const std::string last = catalogue.allItems.back().id;
    for (auto _ : state)
        benchmark::DoNotOptimize(catalogue.GetItem(last));
}
BENCHMARK(BM_GetItemLast);

// Every gear template's first copy: its meshes are built.
void BM_BuildEveryGearMesh(benchmark::State& state) {
    const QuietLog quiet;
    const std::vector<std::string> ids = GearPrefabIds();
    for (auto _ : state) {
        World world;
        RegisterPrefabs(world);
        for (const std::string& id : ids)
            Prefabs(world).Instantiate(world, id);
    }
    state.counters["templates"] = static_cast<double>(ids.size());
}
BENCHMARK(BM_BuildEveryGearMesh)->Unit(benchmark::kMillisecond);

// A fighter model in a full outfit once the meshes are built (the menu's
// display model, a bot's look).
void BM_DressFighter(benchmark::State& state) {
    const QuietLog quiet;
    World world;
    RegisterPrefabs(world);
    ResourceManager& catalogue = world.CreateObject("Catalogue").AddComponent<ResourceManager>();
    catalogue.Load(ResourceDir);
    for (auto _ : state) {
        Ref<SceneObject> model = Prefabs(world).Instantiate(world, PrefabId::FighterModel);
        Dress(world, catalogue, *model);
        state.PauseTiming();
        world.Destroy(*model);
        world.Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DressFighter)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace pombel
