/*
 * Sends scripted pointer input to one button and checks where its face sits, which pointer the
 * feedback holds and how many click sounds were played. The fixture builds the canvas, the button
 * and a sound manager with its tables loaded, then takes one step at a fixed screen size before
 * the test body runs. Sounds are read back from the null audio backend's history, so the tests
 * need no audio device.
 */
#include "game/game_state/ButtonClick.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/game_state/SoundManager.h"
#include "scenes/common/GameStateObjects.h"
#include "tests/support/GameFixture.h"
#include "tests/support/UiTestSupport.h"

namespace pombel {
namespace {

// One button in the middle of a 1080 x 1920 screen, its face resting 40
// units above its anchor.
class ButtonClickTest : public test::GameFixture {
protected:
    ButtonClickTest() : pointers(GetWorld()) {
        World::BuildScope build(GetWorld());
        SoundManager& sound = GetWorld().CreateObject("Sound").AddComponent<SoundManager>();
        LoadSoundTables(sound, GetWorld());
        SceneObject& root = GetWorld().CreateObject("Canvas");
        root.AddComponent<Canvas>();
        RectTransform& canvas = root.AddComponent<RectTransform>();
        face = &RectTransform::Create(GetWorld(), "Button", canvas,
                                      {.anchoredPosition = {0, 40}, .sizeDelta = {300, 120}});
        face->Object().AddComponent<Image>();
        button = &face->Object().AddComponent<Button>();
        feedback = &face->Object().AddComponent<ButtonClick>();
    }
    void SetUp() override {
        GetWorld().GetOrAddSystem<UiSystem>().SetScreenSize({1080, 1920});
        pointers.Step();
    }
    int Clicks() {
        int n = 0;
        for (const auto& p :
             static_cast<NullAudioBackend&>(Audio(GetWorld()).Backend()).History()) {
            // The comparison adds 1 for a UIClick entry and 0 for other clips.
            n += p.clip == "UIClick";
        }
        return n;
    }
    // The screen's middle is (540, 960) and the face rests 40 higher, hence 1000. A pressed face
    // covers y 900 to 1020, so a release at the same point still lands on it.
    const glm::vec2 centre{540, 1000};
    test::PointerScript pointers;
    RectTransform* face = nullptr;
    Button* button = nullptr;
    ButtonClick* feedback = nullptr;
};

TEST_F(ButtonClickTest, PressRestsTheFaceOnItsAnchorAndReleaseRestoresIt) {
    pointers.Down(3, centre);
    EXPECT_EQ(feedback->pointerId, 3);
    EXPECT_EQ(face->AnchoredPosition(), glm::vec2(0, 0));
    pointers.Up(3, centre);
    // Id 0 means no pointer is held, which is why the tests number their fingers from 1.
    EXPECT_EQ(feedback->pointerId, 0);
    EXPECT_EQ(face->AnchoredPosition(), glm::vec2(0, 40));
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(ButtonClickTest, ASecondFingerChangesNothing) {
    pointers.Down(1, centre);
    pointers.Down(2, centre);
    EXPECT_EQ(feedback->pointerId, 1);
    // Finger 1 holds the button, so lifting finger 2 must not raise the face.
    pointers.Up(2, centre);
    EXPECT_EQ(feedback->pointerId, 1);
    EXPECT_EQ(face->AnchoredPosition(), glm::vec2(0, 0));
    pointers.Up(1, centre);
    EXPECT_EQ(face->AnchoredPosition(), glm::vec2(0, 40));
}

TEST_F(ButtonClickTest, ButtonTurnedOffWhileHeldStaysDown) {
    pointers.Down(1, centre);
    button->SetInteractable(false);
    // The release is ignored while the button is off, so neither the offset nor the held id is put
    // back.
    pointers.Up(1, centre);
    EXPECT_EQ(face->AnchoredPosition(), glm::vec2(0, 0));
    EXPECT_EQ(feedback->pointerId, 1);
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(ButtonClickTest, NoClickSoundWhenNotInteractable) {
    button->SetInteractable(false);
    pointers.Tap(1, centre);
    EXPECT_EQ(Clicks(), 0);
    // Had the press been taken, the ignored release would have left the id at 1, as in the test
    // above.
    EXPECT_EQ(feedback->pointerId, 0);
}

} // namespace
} // namespace pombel
