/*
 * Checks that the item catalogue and the gear templates agree, and that the gear can be worn. The
 * fixture builds a world with both, and Hang dresses a model by placing each piece of an item
 * under the attach point of its slot. The tests go from names alone, through each item on a model
 * of its own, to one fighter wearing everything. Most of them hold a LogCapture open over the
 * work, so a stray warning fails them even when the objects look right.
 */
#include "scenes/prefabs/GearPrefabs.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/PrefabRegistry.h"
#include "game/common/GameTags.h"
#include "game/fighters/Gear.h"
#include "game/fighters/Weapon.h"
#include "game/progression/ResourceManager.h"
#include "scenes/SceneCatalog.h"
#include "scenes/prefabs/GearDemo.h"
#include "scenes/prefabs/PrefabCatalog.h"
#include "tests/scenes/prefabs/PrefabTestSupport.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

using test::FindDescendant;

// A world with the game's templates and the authored catalogue.
class GearTemplates : public ::testing::Test {
protected:
    // The world owns the ResourceManager; the catalogue pointer only borrows it and is good for as
    // long as the world and that object live.
    GearTemplates() {
        RegisterPrefabs(world);
        catalogue = &world.CreateObject("ResourceManager").AddComponent<ResourceManager>();
    }

    // A bare fighter model to dress.
    Ref<SceneObject> Model() { return Prefabs(world).Instantiate(world, PrefabId::FighterModel); }

    // Hangs every piece of `item` on `model`, as wearing it does.
    std::vector<Ref<SceneObject>> Hang(SceneObject& model, const Item& item) {
        // Pieces without an attach point are reported and skipped, so the result can be shorter
        // than the item's list. Callers that pair the two by index must compare the sizes first.
        std::vector<Ref<SceneObject>> hung;
        for (const SlotPrefab& piece : item.slotsPrefab) {
            Transform* point = FindDescendant(model.GetTransform(), EquipmentSlotName(piece.slot));
            EXPECT_NE(point, nullptr) << EquipmentSlotName(piece.slot);
            if (point) hung.push_back(Prefabs(world).Instantiate(world, piece.malePrefab, point));
        }
        return hung;
    }

    World world;
    const ResourceManager* catalogue = nullptr;
};

TEST_F(GearTemplates, EveryTemplateAnItemNamesIsRegisteredAndEveryGearTemplateIsWorn) {
    // Counts how often each template is named over the whole catalogue; the second loop compares
    // that with the list of gear templates.
    std::map<std::string, int> named;
    for (const Item& item : catalogue->allItems) {
        for (const SlotPrefab& piece : item.slotsPrefab) {
            EXPECT_TRUE(Prefabs(world).Has(piece.malePrefab))
                << item.id << ": " << piece.malePrefab;
            ++named[piece.malePrefab];
        }
    }
    // Looking up an id that no item names inserts a zero, so unworn gear fails here as 0 instead
    // of 1, and gear shared by two items fails as 2.
    for (const std::string& id : GearPrefabIds())
        EXPECT_EQ(named[id], 1) << id << " is worn by exactly one item";
}

TEST_F(GearTemplates, EveryItemHangsOnItsAttachPointsAsMarkedGear) {
    for (const Item& item : catalogue->allItems) {
        // One capture per item, opened before its model is made, so that a complaint is pinned to
        // the item that caused it.
        LogCapture log;
        const Ref<SceneObject> model = Model();
        const std::vector<Ref<SceneObject>> hung = Hang(*model, item);
        // Has to stop the test on a mismatch, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(hung.size(), item.slotsPrefab.size()) << item.id;
        for (size_t i = 0; i < hung.size(); ++i) {
            const SlotPrefab& piece = item.slotsPrefab[i];
            ASSERT_TRUE(hung[i]) << piece.malePrefab;
            SceneObject& root = *hung[i];
            EXPECT_EQ(root.GetTransform().Parent()->Object().Name(), EquipmentSlotName(piece.slot))
                << piece.malePrefab;
            EXPECT_NE(root.GetComponent<Gear>(), nullptr) << piece.malePrefab;
            size_t triangles = 0;
            // Hidden renderers are included, so a part that starts inactive is held to the same
            // shadow rule and adds to the triangle count.
            for (const MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true)) {
                EXPECT_FALSE(r->castShadow) << "one blob shadow per model: " << piece.malePrefab;
                triangles += r->GetMesh()->TriangleCount();
            }
            EXPECT_GT(triangles, 0u) << piece.malePrefab;
            const bool weapon = item.slotType == ItemSlot::Weapon;
            // Checked in both directions: a weapon's pieces must carry the marker, and pieces for
            // the other slots must not.
            EXPECT_EQ(root.GetComponent<Weapon>() != nullptr, weapon) << piece.malePrefab;
            if (!weapon) continue;
            // The grip carries the trigger, tagged, reaching forward along +z.
            EXPECT_EQ(root.Tag(), Tags::Weapon) << piece.malePrefab;
            const BoxCollider* blade = root.GetComponent<BoxCollider>();
            ASSERT_NE(blade, nullptr) << piece.malePrefab;
            EXPECT_TRUE(blade->isTrigger);
            // Tests the near face of the box: a centre at 0.6 with a length of 1.0 starts at 0.1,
            // just ahead of the grip. A box that reached back over the hand would fail.
            EXPECT_GT(blade->center.z - blade->size.z * 0.5f, 0.0f) << piece.malePrefab;
        }
        // One frame lets the new components run before the log is judged.
        test::StepFrames(world, 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << item.id;
        EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << item.id;
        // The model goes before the next item gets its own, so the worn sets don't pile up in the
        // shared world.
        world.Destroy(*model);
    }
}

TEST_F(GearTemplates, WeaponsInBothHandsMakeTwoWeaponMarkers) {
    int twoHanded = 0;
    for (const Item& item : catalogue->allItems) {
        if (item.slotType != ItemSlot::Weapon) continue;
        const Ref<SceneObject> model = Model();
        Hang(*model, item);
        const size_t weapons = model->GetComponentsInChildren<Weapon>().size();
        // Each piece of a weapon item brings one marker, so an item with a piece for either hand
        // yields two.
        EXPECT_EQ(weapons, item.slotsPrefab.size()) << item.id;
        twoHanded += weapons == 2 ? 1 : 0;
        world.Destroy(*model);
    }
    // Without this the test would also pass on a catalogue that had no two-piece weapon at all.
    EXPECT_GT(twoHanded, 0);
}

// A fighter wearing every piece at once stays sound frame after frame: the
// animation moves the gear with it and nothing complains.
TEST_F(GearTemplates, AFighterWearingEveryPieceRunsHeadless) {
    LogCapture log;
    const Ref<SceneObject> fighter = Prefabs(world).Instantiate(world, PrefabId::Fighter);
    SceneObject& model = fighter->GetTransform().Find(FighterPart::Model)->Object();
    size_t pieces = 0;
    for (const Item& item : catalogue->allItems)
        pieces += Hang(model, item).size();
    EXPECT_EQ(fighter->GetComponentsInChildren<Gear>().size(), pieces);
    // Ties in with the first test: if every template is worn exactly once, wearing all items gives
    // as many pieces as there are templates.
    EXPECT_EQ(pieces, GearPrefabIds().size());
    // A copy of the hand's position before the run animation starts, to compare with afterwards.
    const glm::vec3 hand = FindDescendant(model.GetTransform(), "RightHand")->Position();
    model.GetComponent<Animator>()->SetFloat("Forward", 1.0f);
    test::StepSeconds(world, 0.5f);
    EXPECT_NE(FindDescendant(model.GetTransform(), "RightHand")->Position(), hand);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST(GearDemo, BuildsAndRunsWithoutAComplaint) {
    World world;
    RegisterScenes(world.Scenes());
    // Opened before Load, so errors made while the demo is built are caught along with those of
    // its 30 frames.
    LogCapture log;
    ASSERT_TRUE(world.Scenes().Load(GearDemoSceneName));
    test::StepFrames(world, 30);
    EXPECT_GT(world.FindObjectsOfType<Gear>().size(), 50u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

} // namespace
} // namespace pombel
