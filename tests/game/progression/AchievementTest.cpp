// Achievements: completion along a chain, picking the next one, the panel
// that shows it, loading and linking the records, and the shipped chain.
#include "game/progression/Achievement.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/settings/ConfigService.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/StoreService.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMaterial.h"
#include "engine/ui/WidgetGroup.h"
#include "game/common/SavedKeys.h"
#include "game/progression/AchievementManager.h"
#include "game/progression/AchievementPanel.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiTestSupport.h"

namespace pombel {
namespace {

using Records = AchievementManager::Records;

// Builds a record in code instead of loading it from JSON. The key in prefsFieldName is where the
// count is read from the store, and a null "after" makes the record the start of a chain. The
// prerequisite is held by shared pointer, so it lives as long as a record that needs it.
std::shared_ptr<Achievement> Make(const std::string& id, const std::string& key, int required,
                                  std::shared_ptr<const Achievement> after = nullptr) {
    auto a = std::make_shared<Achievement>();
    a->id = id;
    a->description = "{0} of {1}";
    a->prefsFieldName = key;
    a->requiredCount = required;
    a->requiredAchievement = std::move(after);
    return a;
}

// A <- B: B needs A complete, then its own count.
struct ChainCase {
    const char* name;
    // A negative value means that the key is not written at all, which is a different case from a
    // stored 0.
    int aCount;
    int bCount;
    bool aComplete;
    bool bComplete;
};

void PrintTo(const ChainCase& c, std::ostream* out) {
    *out << c.name;
}

class AchievementChain : public ::testing::TestWithParam<ChainCase> {};

// A needs 3 and B needs 5 after A. With A at 2, B stays incomplete although its own count of 5 is
// reached; with A at 3 and B at 4, only A is complete.
TEST_P(AchievementChain, CountsOnlyOnceEverythingBeforeItIs) {
    const ChainCase& c = GetParam();
    MemoryStore store;
    if (c.aCount >= 0) store.SetInt("A", c.aCount);
    store.SetInt("B", c.bCount);
    const auto a = Make("a", "A", 3);
    const auto b = Make("b", "B", 5, a);
    EXPECT_EQ(a->IsComplete(store), c.aComplete);
    // A is B's only prerequisite and has none itself, so this answer must match whether A is
    // complete.
    EXPECT_EQ(b->ArePrerequisitesComplete(store), c.aComplete);
    EXPECT_EQ(b->IsComplete(store), c.bComplete);
}

INSTANTIATE_TEST_SUITE_P(
    Completion, AchievementChain,
    ::testing::Values(ChainCase{"NeverWrittenCountsAsZero", -1, 9, false, false},
                      ChainCase{"PrerequisiteShortBlocksAReachedCount", 2, 5, false, false},
                      ChainCase{"CountReached", 3, 5, true, true},
                      ChainCase{"CountAbove", 4, 8, true, true},
                      ChainCase{"CountOneShort", 3, 4, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Achievement, FormatsBothCountsWhereverTheyStand) {
    // The placeholders go by number and not by position: {0} is the count so far and {1} the
    // required count, and {1} is replaced at both places.
    EXPECT_EQ(Achievement::Format("Win {1} rounds: {0}/{1}", 1, 3), "Win 3 rounds: 1/3");
    EXPECT_EQ(Achievement::Format("no counts", 1, 3), "no counts");
    MemoryStore store;
    store.SetInt("B", 3);
    EXPECT_EQ(Make("b", "B", 5)->FormattedDescription(store), "3 of 5");
    // 3 of 5 gives 0.6, so the division must not be done in integers, which would give 0.
    EXPECT_FLOAT_EQ(Make("b", "B", 5)->Progress(store), 0.6f);
}

// Picking the next one: exactly one locked achievement with its chain done.
TEST(AchievementPick, ExactlyOneCandidateIsShownNoneOrSeveralAreErrors) {
    MemoryStore store;
    const auto a = Make("a", "A", 3);
    const auto b = Make("b", "B", 5, a);
    const auto loose = Make("loose", "C", 2);
    {
        LogCapture log;
        // With an empty store both are locked, but B waits for A, so A is the single candidate.
        EXPECT_EQ(AchievementManager::PickNext({a, b}, store), a);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
    {
        LogCapture log;
        // "loose" has no prerequisite, so it is a candidate beside A, and PickNext() returns null
        // rather than choosing by list order.
        EXPECT_EQ(AchievementManager::PickNext({a, b, loose}, store), nullptr);
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "2 are next at once"));
    }
    {
        LogCapture log;
        // The counts now meet both goals, 3 of 3 and 5 of 5. A complete record is no candidate, so
        // a list that still holds them yields none.
        store.SetInt("A", 3);
        store.SetInt("B", 5); // both complete, yet still in the list
        EXPECT_EQ(AchievementManager::PickNext({a, b}, store), nullptr);
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "none is next"));
    }
}

class AchievementPanelFixture : public ::testing::Test {
protected:
    AchievementPanelFixture() {
        // The scope lasts to the end of the constructor, so the panel's images, labels and
        // material are in place before the build closes.
        World::BuildScope build(ui.world);
        SceneObject& holder = ui.root.Object();
        // Sits on the same object as the panel, where Alpha() looks it up; the panel shows and
        // hides itself through this group.
        holder.AddComponent<WidgetGroup>();
        panel = &holder.AddComponent<AchievementPanel>();
        panel->blackAndWhiteMaterial = UiMaterial::Create("Grey", UiShaders::Greyscale);
        panel->backgroundImage = ui.Box("Badge", {0, 0}, {100, 100}).Object().GetComponent<Image>();
        panel->fillImage = ui.Box("Fill", {0, 0}, {100, 10}).Object().GetComponent<Image>();
        // Loops over pointers to the panel's two label fields, so that the assignment lands in the
        // panel and not in a copy.
        for (Ref<Text>* label : {&panel->achievementBlackTMP, &panel->achievementYellowTMP}) {
            *label = RectTransform::Create(ui.world, "Text", ui.root, {})
                         .Object()
                         .AddComponent<Text>(TextDef{.font = test::TestFont()});
        }
        manager = &ui.world.CreateObject("Achievements").AddComponent<AchievementManager>();
        manager->nextAchievementPanel = *panel;
    }
    float Alpha() const { return panel->GetComponent<WidgetGroup>()->Alpha(); }

    test::UiWorld ui;
    AchievementPanel* panel = nullptr;
    AchievementManager* manager = nullptr;
};

TEST_F(AchievementPanelFixture, StartsHiddenAndFullyGrey) {
    EXPECT_EQ(Alpha(), 0.0f);
    // Nothing has called Setup() yet, so these are the values that the panel gives itself on being
    // built.
    EXPECT_EQ(panel->blackAndWhiteMaterial->GetFloat(AchievementPanel::StrengthProperty), 1.0f);
}

TEST_F(AchievementPanelFixture, SetupShowsTheNextWithItsCountsAndBar) {
    // A is complete by its count alone and is left out of the locked list; B still checks it
    // through its own link, so B becomes the next one.
    Store(ui.world).SetInt("A", 3);
    Store(ui.world).SetInt("B", 3);
    const auto a = Make("a", "A", 3);
    const auto b = Make("b", "B", 5, a);
    manager->lockedAchievements = {b};
    manager->Setup();
    EXPECT_EQ(Alpha(), 1.0f);
    EXPECT_EQ(panel->nextAchievement, b);
    EXPECT_EQ(panel->achievementYellowTMP->GetText(), "3 of 5");
    EXPECT_EQ(panel->achievementBlackTMP->GetText(), "3 of 5");
    // The bar shows the same ratio as the text: 3 of 5 fills 0.6.
    EXPECT_FLOAT_EQ(panel->fillImage->FillAmount(), 0.6f);
    EXPECT_EQ(panel->backgroundImage->Sprite(), b->Image());
}

TEST_F(AchievementPanelFixture, WithEverythingCompleteSetupLeavesItHidden) {
    LogCapture log;
    // An empty list is the normal end of the chain and logs no error, unlike a filled list in
    // which no record qualifies.
    manager->lockedAchievements.clear();
    manager->Setup();
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(AchievementPanelFixture, ABrokenChainShowsNothing) {
    LogCapture log;
    // Neither has a prerequisite and both counts are 0 of 1, so two are next at once. Setup() must
    // then leave the panel hidden and log the problem just once.
    manager->lockedAchievements = {Make("x", "X", 1), Make("y", "Y", 1)};
    manager->Setup();
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// Loading: records link by id; bad links are refused, never followed forever.
TEST(AchievementLoad, LinksByIdAndRefusesUnknownAndLoopingPrerequisites) {
    test::TempFolder folder;
    // Writes a minimal record that needs 2 of the shared key "K". The link is left out when
    // "after" is empty, since an empty id would be a link of its own.
    auto record = [](const std::string& id, const std::string& after) {
        std::string text = R"({"id": ")" + id +
                           R"(", "description": "{0}", "requiredCount": 2, "prefsFieldName": "K")";
        if (!after.empty()) text += R"(, "requiredAchievement": ")" + after + "\"";
        return text + "}";
    };
    folder.Write("A/a.json", record("a", ""));
    folder.Write("A/b.json", record("b", "a"));
    folder.Write("A/c.json", record("c", "ghost"));
    // D and e name each other, so neither can be resolved first; the loader has to notice the loop
    // while it links them.
    folder.Write("A/d.json", record("d", "e"));
    folder.Write("A/e.json", record("e", "d"));
    folder.Write("A/f.json", R"({"id": "f", "requiredCount": 0, "prefsFieldName": "K"})");
    LogCapture log;
    const Records records = AchievementManager::Load(folder.Path(), "A");
    // Only f is lost as a record. C, d and e have bad links but stay, because a bad link costs the
    // link and not the record.
    ASSERT_EQ(records.size(), 5u); // f is refused: a count of 0 is no goal
    EXPECT_EQ(AchievementManager::Find(records, "b")->requiredAchievement,
              AchievementManager::Find(records, "a"));
    EXPECT_EQ(AchievementManager::Find(records, "c")->requiredAchievement, nullptr);
    const auto d = AchievementManager::Find(records, "d");
    const auto e = AchievementManager::Find(records, "e");
    // Either side may lose its link, so the test does not depend on the order in which the files
    // are read.
    EXPECT_TRUE(!d->requiredAchievement || !e->requiredAchievement); // the loop is cut
    MemoryStore store;
    // The check follows the prerequisites, so with the loop intact it would not return. Here the
    // store is empty, and 0 of 2 is not complete.
    EXPECT_FALSE(d->IsComplete(store)); // and terminates
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "\"ghost\", which does not exist"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "requires itself"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "f.json skipped"));
}

// The shipped records: one chain from a single start, each step's key one a
// statistic writes, each step asking for more than the one before.
TEST(AchievementContent, TheShippedRecordsFormOneRisingChainOnWrittenStatistics) {
    LogCapture log;
    World world;
    const Records records = AchievementManager::Load(Config(world).paths.ResourceDir(),
                                                     AchievementManager::DefaultFolder);
    // Loading reports unknown links, loops and skipped files as errors, so a count of zero rules
    // them out before the shape of the chain is checked.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    ASSERT_GE(records.size(), 3u);
    // The allowed keys: a record that counts on another one fails below. A new statistic used by a
    // record has to be added here.
    const std::set<std::string> written{SavedKeys::MaxCombo, SavedKeys::WinsForest,
                                        SavedKeys::WinsDesert, SavedKeys::WinsDungeon};
    // Maps a record to the one that requires it, the reverse of the stored link, so that the chain
    // can be walked forward. The raw pointers stay valid because "records" owns the objects to the
    // end of the test.
    std::map<const Achievement*, const Achievement*> nextOf;
    const Achievement* first = nullptr;
    for (const auto& a : records) {
        EXPECT_TRUE(written.count(a->PrefsFieldName())) << a->Id() << ": " << a->PrefsFieldName();
        EXPECT_NE(a->Description().find("{0}"), std::string::npos) << a->Id();
        if (!a->requiredAchievement) {
            EXPECT_EQ(first, nullptr) << "a second start: " << a->Id();
            first = a.get();
            continue;
        }
        // A prerequisite that is already in the map would have two followers. Both would become
        // next at once when it completes, which PickNext() treats as an error.
        EXPECT_FALSE(nextOf.count(a->requiredAchievement.get())) << "a fork after " << a->Id();
        nextOf[a->requiredAchievement.get()] = a.get();
    }
    ASSERT_NE(first, nullptr);
    size_t length = 1;
    // Walks from the start and counts as it goes: three records in a row take two steps and give a
    // length of 3. The walk ends because a record has a single prerequisite and the start has
    // none, so it cannot come round to a record again.
    for (const Achievement* at = first; nextOf.count(at); at = nextOf[at], ++length)
        EXPECT_GT(nextOf[at]->RequiredCount(), at->RequiredCount()) << nextOf[at]->Id();
    // A shorter walk would mean that some records hang outside the chain and could not be reached
    // from the start.
    EXPECT_EQ(length, records.size());
    // Wins in Forest come first: they are what a new player earns.
    EXPECT_EQ(first->PrefsFieldName(), SavedKeys::WinsForest);
}

} // namespace
} // namespace pombel
