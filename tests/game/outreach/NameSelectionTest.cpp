// The first-start name panel: when it shows, the font filter on each change,
// and what confirming saves.
#include "game/outreach/NameSelection.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Font.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "game/common/SavedKeys.h"
#include "game/fighters/Character.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiTestSupport.h"

namespace pombel {
namespace {

// Builds the name panel around a real input field and font, then checks the text the field lets
// through, the name stored and given to the fighter, and whether the panel object still exists.
// The fixture stores a seeded name before a test calls Build(), since the panel looks at the store
// when it starts. Tests type with SetText() and confirm with SetName(); PanelGone() steps the
// world before it looks, because closing takes effect during a frame.
constexpr char32_t Missing = U'\u4E2D'; // a CJK character the rounded font lacks

class NamePanel : public test::GameFixture {
protected:
    NamePanel() { GetStore().SetString(SavedKeys::PlayerName, "Pombel0042"); }

    // The panel as the menu builds it: the input with its text, the fighter.
    NameSelection& Build() {
        World& world = GetWorld();
        World::BuildScope build(world);
        panelObject = &world.CreateObject("Name Panel");
        // A Ref turns false once its object is destroyed, while the raw panelObject would dangle;
        // PanelGone() depends on that.
        panelRef = Ref<SceneObject>(panelObject);
        RectTransform& rect = panelObject->AddComponent<RectTransform>();
        // The same font that the filter test asks for its glyphs, so the test's expectations and
        // the field's filter agree.
        Text& text = rect.Object().AddComponent<Text>(TextDef{.font = test::TestFont()});
        input = &rect.Object().AddComponent<InputField>();
        input->SetTextComponent(&text);
        fighter = &world.CreateObject("Fighter").AddComponent<Character>();
        NameSelection& panel = panelObject->AddComponent<NameSelection>();
        panel.nameInput = Ref<InputField>(input);
        panel.canvasGameobject = Ref<SceneObject>(panelObject);
        panel.playerCharacter = Ref<Character>(fighter);
        return panel;
    }
    // Steps two frames before looking, so this is no plain getter. Once it returns true, the panel
    // and the input on the same object are gone and must not be touched.
    bool PanelGone() {
        test::StepFrames(GetWorld(), 2);
        return !panelRef;
    }

    SceneObject* panelObject = nullptr;
    Ref<SceneObject> panelRef{};
    InputField* input = nullptr;
    Character* fighter = nullptr;
};

TEST_F(NamePanel, AFreshInstallShowsItOverTheSeededName) {
    NameSelection& panel = Build();
    EXPECT_EQ(NameSelection::Instance(GetWorld()), &panel);
    EXPECT_FALSE(PanelGone());
}

TEST_F(NamePanel, NeverShowsOnceANameWasChosen) {
    // Has to be stored before Build(), as the panel decides by this key whether to stay.
    GetStore().SetInt(SavedKeys::PlayerNameChosen, 1);
    Build();
    EXPECT_TRUE(PanelGone());
    EXPECT_EQ(NameSelection::Instance(GetWorld()), nullptr);
}

TEST_F(NamePanel, DropsWhatTheFontItselfCannotDrawAndEmptiesWithoutError) {
    Build();
    const auto font = test::TestFont();
    // These two checks guard the test itself: with a font that had the character, nothing would be
    // dropped and the expectations below would prove nothing.
    ASSERT_TRUE(font->HasGlyph(U'A'));
    ASSERT_FALSE(font->HasGlyph(Missing));
    const std::string missing = Utf8::Encode(Missing);
    input->SetText("Ann");
    input->SetText("Ann" + missing); // typed last
    EXPECT_EQ(input->GetText(), "Ann");
    // SetText() replaces the whole text, so the filter must work anywhere in it: from 'A', the
    // missing character, 'n', a tab and 'n', both the second and the fourth go, leaving "Ann".
    input->SetText("A" + missing + "n\tn"); // pasted: each one the font lacks goes
    EXPECT_EQ(input->GetText(), "Ann");
    input->SetText("");
    EXPECT_EQ(input->GetText(), "");
}

TEST_F(NamePanel, ConfirmingSavesTheNameRenamesTheFighterAndCloses) {
    NameSelection& panel = Build();
    input->SetText("Zoe");
    panel.SetName();
    EXPECT_EQ(GetStore().GetString(SavedKeys::PlayerName), "Zoe");
    EXPECT_TRUE(GetStore().HasKey(SavedKeys::PlayerNameChosen));
    EXPECT_EQ(fighter->CharacterName(), "Zoe");
    EXPECT_TRUE(PanelGone());
}

TEST_F(NamePanel, ConfirmingNothingTypedKeepsTheSeededName) {
    NameSelection& panel = Build();
    panel.SetName();
    EXPECT_EQ(GetStore().GetString(SavedKeys::PlayerName), "Pombel0042");
    EXPECT_EQ(fighter->CharacterName(), "Pombel0042");
    // Confirming counts as choosing even with an empty field, so the panel does not come back at
    // the next start.
    EXPECT_FALSE(NameSelection::IsDue(GetStore()));
}

} // namespace
} // namespace pombel
