// The rating prompt: when it is due, the stars, and what submitting does.
#include "game/outreach/ReviewPanel.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/platform/NullWindow.h"
#include "engine/platform/Platform.h"
#include "engine/settings/ConfigService.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/common/SavedKeys.h"
#include "game/outreach/Star.h"
#include "game/services/AdsManager.h"
#include "tests/support/GameFixture.h"

namespace pombel {
namespace {

// Checks when the rating prompt is due, then builds it with five stars, presses them and submits.
// The fixture supplies what the prompt reaches for: a store link in the settings, a window that
// records opened links, and a store holding the games count. Pressing or dragging over a star sets
// the panel's starCount and relights the row; Submit() then turns that count into a saved rating,
// a logged event and, for a high rating, an opened link.
constexpr const char* StorePage = "https://example.org/pombel";

struct DueCase {
    const char* name;
    int gamesCount;
    bool rated;
    bool due;
};

// GoogleTest finds this by argument type, so it has to sit in the struct's namespace. Without it a
// failing case would print as raw bytes.
void PrintTo(const DueCase& c, std::ostream* out) {
    *out << c.name;
}

class RatingDue : public ::testing::TestWithParam<DueCase> {};

// Due means a multiple of four above zero with no rating saved. Zero is a multiple of four as
// well, so it needs its own exclusion: 0 gives false, 4 and 8 give true, 5 gives false.
TEST_P(RatingDue, EveryFourthGameUntilRatedOnce) {
    const DueCase& c = GetParam();
    EXPECT_EQ(ReviewPanel::IsDue(c.gamesCount, c.rated), c.due);
}

// The case names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Prompt, RatingDue,
                         ::testing::Values(DueCase{"NoGameYet", 0, false, false},
                                           DueCase{"FourthGame", 4, false, true},
                                           DueCase{"FifthGame", 5, false, false},
                                           DueCase{"EighthGame", 8, false, true},
                                           DueCase{"RatedBefore", 8, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Held is the one field that differs between hovering and dragging, so the two calls in the star
// test are otherwise alike.
PointerEventData Dragging(bool held) {
    PointerEventData data;
    data.held = held;
    return data;
}

class RatingPrompt : public test::GameFixture {
protected:
    RatingPrompt() {
        folder.Write("settings.json", std::string(R"({"store_link": ")") + StorePage + "\"}");
        Config(GetWorld()).settings.Load(folder.Path() / "settings.json", {});
        // The Platform is handed this window, which is how a link opened by the prompt can be read
        // back from OpenedLinks().
        GetWorld().AddSystem<Platform>(window);
        GetWorld().CreateObject("Ads").AddComponent<AdsManager>();
        GetStore().SetInt(SavedKeys::GamesCount, 4);
    }

    ReviewPanel& Build() {
        World::BuildScope build(GetWorld());
        SceneObject& prompt = GetWorld().CreateObject("Rating Prompt");
        prompt.AddComponent<RectTransform>();
        ReviewPanel& panel = prompt.AddComponent<ReviewPanel>();
        for (int i = 0; i < 5; ++i) {
            RectTransform& holder = RectTransform::Create(
                GetWorld(), "Star", *prompt.GetComponent<RectTransform>(), {});
            RectTransform& bottom = RectTransform::Create(GetWorld(), "Bottom", holder, {});
            RectTransform& top = RectTransform::Create(GetWorld(), "Top", holder, {});
            top.Object().AddComponent<Image>();
            Star& star = holder.Object().AddComponent<Star>();
            star.reviewPanel = Ref<ReviewPanel>(&panel);
            star.bottomRectTransform = Ref<RectTransform>(&bottom);
            star.topRectTransform = Ref<RectTransform>(&top);
            // The order of this list gives a star its value: index 0 is one star, index 4 is five.
            // The objects share the name "Star", so nothing else tells them apart.
            panel.stars.push_back(Ref<Star>(&star));
        }
        return panel;
    }
    // A star is lit only when its top part is both in place and in the activated colour, so a
    // half-applied change reads as unlit. The position is compared exactly, which needs it to be
    // set outright and not still moving.
    static bool Lit(const Star& star) {
        return star.topRectTransform->AnchoredPosition().y == Star::OnTopY &&
               star.topRectTransform->Object().GetComponent<Image>()->Color() ==
                   star.activatedColor;
    }

    NullWindow window;
};

TEST_F(RatingPrompt, ShownItLogsItselfWithAllStarsOut) {
    ReviewPanel& panel = Build();
    EXPECT_EQ(LastEvent("fb_rate_shown")["fb_content_id"], "Rate Panel");
    for (const Ref<Star>& star : panel.stars)
        EXPECT_FALSE(Lit(*star));
}

TEST_F(RatingPrompt, PressingAStarLightsItAndTheOnesBefore) {
    ReviewPanel& panel = Build();
    // Index 2 is the third star, so the count becomes 3 and indices 0 to 2 light up while 3 and 4
    // stay out.
    panel.stars[2]->OnPointerDown({});
    EXPECT_EQ(panel.starCount, 3);
    for (size_t i = 0; i < panel.stars.size(); ++i)
        EXPECT_EQ(Lit(*panel.stars[i]), i < 3) << i;
    panel.stars[4]->OnPointerEnter(Dragging(false)); // hovering changes nothing
    EXPECT_EQ(panel.starCount, 3);
    panel.stars[4]->OnPointerEnter(Dragging(true)); // dragging across does
    EXPECT_EQ(panel.starCount, 5);
    // A lower press takes the rating back down and must put out stars lit earlier, here from five
    // to one.
    panel.stars[0]->OnPointerDown({});
    EXPECT_EQ(panel.starCount, 1);
    EXPECT_FALSE(Lit(*panel.stars[1]));
}

struct SubmitCase {
    const char* name;
    int stars;
    bool opensStore;
};

void PrintTo(const SubmitCase& c, std::ostream* out) {
    *out << c.name;
}

// Takes WithParamInterface rather than TestWithParam, because the latter would bring in a second
// ::testing::Test base beside the fixture's own.
class RatingSubmit : public RatingPrompt, public ::testing::WithParamInterface<SubmitCase> {};

TEST_P(RatingSubmit, SavesLogsAndOpensTheStoreOnlyForFourOrFive) {
    const SubmitCase& c = GetParam();
    ReviewPanel& panel = Build();
    // Zero means that no star is pressed; without the check the index would be -1, which the cast
    // turns into a huge number.
    if (c.stars > 0) panel.stars[static_cast<size_t>(c.stars - 1)]->OnPointerDown({});
    panel.Submit();
    // The default of -1 tells a saved 0 from a rating that was not saved at all.
    EXPECT_EQ(GetStore().GetInt(SavedKeys::ReviewRating, -1), c.stars);
    EXPECT_EQ(LastEvent("fb_rate")["fb_content_id"], "Rate " + std::to_string(c.stars));
    // Compares the whole list, so a link opened twice fails as surely as one opened for a low
    // rating.
    EXPECT_EQ(window.OpenedLinks(),
              c.opensStore ? std::vector<std::string>{StorePage} : std::vector<std::string>{});
    // Eight games would make the prompt due, so only the saved key can turn it off. This holds for
    // a rating of 0 too, since the key's presence counts and not its value.
    EXPECT_FALSE(ReviewPanel::IsDue(8, GetStore().HasKey(SavedKeys::ReviewRating)));
}

// Three and Four stand on either side of the limit for opening the store.
INSTANTIATE_TEST_SUITE_P(Stars, RatingSubmit,
                         ::testing::Values(SubmitCase{"NoStarTouched", 0, false},
                                           SubmitCase{"Three", 3, false},
                                           SubmitCase{"Four", 4, true},
                                           SubmitCase{"Five", 5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pombel
