#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "game/menus/MenuWidgets.h"

namespace pombel {

class FeedbackToggle;
class InputField;
class Star;

// The content of the three outreach overlays, laid on their panels' faces:
// the name entry's input, the rating prompt's stars, the feedback form's
// type toggles, fields and status line.
struct OutreachViewDef {
    // A text field: a light rounded box with dark text.
    float fieldRadius = 30.0f;
    glm::vec4 fieldColor{0.96f, 0.94f, 1.0f, 1.0f};
    glm::vec4 fieldTextColor{0.16f, 0.08f, 0.36f, 1.0f};
    glm::vec4 placeholderColor{0.55f, 0.50f, 0.70f, 1.0f};
    float fieldTextSize = 50.0f;
    float fieldTextInset = 30.0f;

    glm::vec2 nameFieldSize{700.0f, 120.0f};
    float nameFieldY = -20.0f; // from the panel's middle
    std::string namePlaceholder = "Your name";

    int stars = 5;
    float starSize = 110.0f;
    float starSpacing = 130.0f;
    float starsY = -30.0f;
    glm::vec4 starLit{1.0f, 0.82f, 0.22f, 1.0f};
    glm::vec4 starUnlit{0.30f, 0.22f, 0.62f, 1.0f};
    glm::vec4 starShadow{0.16f, 0.08f, 0.36f, 1.0f};

    std::array<const char*, 4> typeLabels{"BUG", "FEATURE", "IDEA", "OTHER"};
    glm::vec2 toggleSize{185.0f, 86.0f};
    float toggleSpacing = 198.0f;
    float togglesY = 140.0f;
    float toggleTextSize = 36.0f;
    glm::vec4 toggleOn{1.0f, 0.82f, 0.22f, 1.0f};
    glm::vec4 toggleOff{0.60f, 0.52f, 0.92f, 1.0f};
    glm::vec2 emailFieldSize{780.0f, 100.0f};
    float emailFieldY = 35.0f;
    std::string emailPlaceholder = "E-mail (optional)";
    glm::vec2 messageFieldSize{780.0f, 170.0f};
    float messageFieldY = -117.0f;
    std::string messagePlaceholder = "Your message";
    float statusY = -250.0f;
    float statusSize = 38.0f;
    glm::vec4 statusColor{1.0f, 1.0f, 1.0f, 1.0f};
};

class OutreachView {
public:
    struct Field {
        Ref<InputField> input{};
        Ref<Text> text{};
    };
    struct Form {
        std::vector<Ref<FeedbackToggle>> toggles{};
        Field email{};
        Field message{};
        Ref<Text> status{};
    };

    static Field BuildNameField(RectTransform& face, const MenuLook& look,
                                const OutreachViewDef& def);
    // The stars, first on the left; each lit star stands up a little.
    static std::vector<Ref<Star>> BuildStars(RectTransform& face, const OutreachViewDef& def);
    static Form BuildFeedbackForm(RectTransform& face, const MenuLook& look,
                                  const OutreachViewDef& def);

private:
    static Field BuildField(RectTransform& parent, const MenuLook& look, const OutreachViewDef& def,
                            const std::string& name, const std::string& placeholder, glm::vec2 size,
                            float y, bool multiline);
};

} // namespace pombel
