/*
 * Exercises a SoundManager with its sound tables loaded and checks the effects on the audio side:
 * the backend's play history, the clips playing at the moment, and the volumes of the mixer's
 * groups. The fixture builds the manager before a test body runs, so the menu music already counts
 * as played once and the tests allow for that play. Sound calls are followed by steps of the world
 * wherever a test needs time to pass, as for the fades or for the removal of a second manager.
 */
#include "game/game_state/SoundManager.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/LogCapture.h"
#include "game/common/SoundCues.h"
#include "scenes/common/GameStateObjects.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

class SoundManagerTest : public test::GameFixture {
protected:
    SoundManagerTest() { sound = &MakeSoundManager("SoundManager"); }
    // The build scope stays open until the tables are loaded into the new component, and closes on
    // return. The reference does not keep the object alive: hold it in a Ref where the world may
    // destroy it, as the test with two managers does.
    SoundManager& MakeSoundManager(const char* name) {
        World::BuildScope build(GetWorld());
        SoundManager& made = GetWorld().CreateObject(name).AddComponent<SoundManager>();
        LoadSoundTables(made, GetWorld());
        return made;
    }
    // The cast is unchecked, so it relies on the fixture's audio system running on a
    // NullAudioBackend.
    NullAudioBackend& Played() {
        return static_cast<NullAudioBackend&>(Audio(GetWorld()).Backend());
    }
    // Counts starts, whether or not the clip still plays: each matching entry adds its comparison
    // as 1. A restarted clip gives 2 here while CountPlaying gives 1.
    int PlayCount(const std::string& clip) {
        int n = 0;
        for (const auto& p : Played().History())
            n += p.clip == clip;
        return n;
    }
    SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, EveryCueOfTheGameIsInTheTableOnce) {
    std::vector<std::string> expected{SoundCues::UIClick,
                                      SoundCues::Go,
                                      SoundCues::InvulnerabilityItem,
                                      SoundCues::SpeedBoostItem,
                                      SoundCues::GameWon,
                                      SoundCues::GameLost,
                                      SoundCues::SliderSound,
                                      SoundCues::LevelUp,
                                      SoundCues::UnlockPopupShow,
                                      SoundCues::UnlockPopupOk,
                                      SoundCues::ItemPurchase,
                                      SoundCues::Error,
                                      SoundCues::IAPPurchase,
                                      "Coins12500",
                                      "Coins27500",
                                      "Coins78000",
                                      "Coins170000"};
    // Each numbered cue becomes its prefix followed by 1 up to and including its count: "Swing"
    // with a count of 5 gives Swing1 to Swing5.
    for (const auto* cue : {&SoundCues::Swing, &SoundCues::MonsterHit, &SoundCues::Stunned,
                            &SoundCues::BonusExpItem, &SoundCues::Equip}) {
        for (int i = 1; i <= cue->count; ++i)
            expected.push_back(std::string(cue->prefix) + std::to_string(i));
    }
    // A multiset keeps repeated names, so a count of exactly one catches a doubled cue as well as
    // an absent one.
    std::multiset<std::string> names;
    for (const AudioItem& item : sound->clips) {
        names.insert(item.name);
        EXPECT_NE(item.clip, nullptr) << item.name;
    }
    for (const std::string& cue : expected)
        EXPECT_EQ(names.count(cue), 1u) << cue;
    // With each expected name found once, equal sizes leave no room for a table entry that is not
    // expected.
    EXPECT_EQ(names.size(), expected.size());
    std::set<std::string> arenas;
    for (const AudioItem& item : sound->levelMusicList)
        arenas.insert(item.name);
    EXPECT_EQ(arenas, (std::set<std::string>{"Forest", "Desert", "Dungeon"}));
    EXPECT_NE(sound->menuMusic, nullptr);
}

TEST_F(SoundManagerTest, NumberedCuesDrawWithinTheirRanges) {
    Random random(3);
    // The counts are written out again, so a range changed in SoundCues fails here until this list
    // agrees.
    const std::pair<SoundCues::Numbered, int> cases[] = {{SoundCues::Swing, 5},
                                                         {SoundCues::MonsterHit, 5},
                                                         {SoundCues::BonusExpItem, 5},
                                                         {SoundCues::Stunned, 4},
                                                         {SoundCues::Equip, 4}};
    for (const auto& [cue, count] : cases) {
        std::set<std::string> seen;
        // With five even outcomes, 400 draws miss one with a chance of about 5 * 0.8^400, far
        // below 1e-30, and the fixed seed keeps the result repeatable.
        for (int i = 0; i < 400; ++i)
            seen.insert(SoundCues::Draw(cue, random));
        std::set<std::string> all;
        for (int i = 1; i <= count; ++i)
            all.insert(std::string(cue.prefix) + std::to_string(i));
        EXPECT_EQ(seen, all) << cue.prefix;
    }
}

TEST_F(SoundManagerTest, OneShotsInOneFrameOverlap) {
    sound->PlayOneshot("Swing1");
    sound->PlayOneshot("Swing1");
    sound->PlayOneshot("UIClick");
    GetWorld().Step(test::FrameStep);
    EXPECT_EQ(Played().CountPlaying("Swing1"), 2u);
    EXPECT_EQ(Played().CountPlaying("UIClick"), 1u);
}

TEST_F(SoundManagerTest, MissingCueIsReportedAndPlaysNothing) {
    LogCapture log;
    // The menu music is already in the history, so the size is compared with this one and not with
    // zero.
    const size_t before = Played().History().size();
    sound->PlayOneshot("Swing9");
    EXPECT_EQ(Played().History().size(), before);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "\"Swing9\""));
}

TEST_F(SoundManagerTest, MenuMusicStartsOnceAndLevelMusicRestarts) {
    EXPECT_EQ(PlayCount("Menu"), 1);
    sound->SetLevelMusic("Forest");
    // Half a second moves the first playback well past 0.1 s, so a time below that afterwards can
    // only mean a restart.
    test::StepSeconds(GetWorld(), 0.5f);
    sound->SetLevelMusic("Forest");
    EXPECT_EQ(PlayCount("Forest"), 2);
    EXPECT_LT(sound->levelMusicSource->Time(), 0.1f); // from its beginning again
    EXPECT_EQ(Played().CountPlaying("Forest"), 1u);
}

TEST_F(SoundManagerTest, SnapshotsCrossFadeOverOneSecondWithBothPlaying) {
    sound->SetLevelMusic("Desert");
    sound->TurnOnMenuMusic();
    // A full second lets the fade to the menu finish, which gives the next fade a known start of 1
    // and 0.
    test::StepSeconds(GetWorld(), 1.0f);
    AudioMixer& mixer = *sound->musicMixer;
    EXPECT_NEAR(mixer.GroupVolume("Music/Menu"), 1.0f, 1e-3f);
    EXPECT_NEAR(mixer.GroupVolume("Music/Level"), 0.0f, 1e-3f);
    sound->TurnOnLevelMusic();
    test::StepSeconds(GetWorld(), 0.5f);
    // Halfway through the second both groups stand near 0.5; the tolerance of 0.03 amounts to 30
    // ms of the fade.
    EXPECT_NEAR(mixer.GroupVolume("Music/Menu"), 0.5f, 0.03f);
    EXPECT_NEAR(mixer.GroupVolume("Music/Level"), 0.5f, 0.03f);
    test::StepSeconds(GetWorld(), 0.5f);
    EXPECT_NEAR(mixer.GroupVolume("Music/Level"), 1.0f, 1e-3f);
    EXPECT_EQ(Played().CountPlaying("Menu"), 1u);
    EXPECT_EQ(Played().CountPlaying("Desert"), 1u);
}

TEST_F(SoundManagerTest, FirstInstanceWinsAndSurvivesLoads) {
    // The step below destroys the copy. A Ref then tests false, where a plain reference would
    // dangle.
    Ref<SoundManager> copy(MakeSoundManager("Copy"));
    GetWorld().Step(test::FrameStep);
    EXPECT_FALSE(copy);
    EXPECT_EQ(SoundManager::Instance(GetWorld()), sound);
    EXPECT_EQ(PlayCount("Menu"), 1);
}

} // namespace
} // namespace pombel
