#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "game/services/PurchaseProvider.h"

namespace pombel {

class Button;
class RectTransform;
class SceneObject;
class Text;
class World;

// Every number of the local store sheet, in canvas units of the 1080 x 1920
// reference.
struct LocalStoreLook {
    int sortOrder = 900; // over the menu, under the house ads
    glm::vec4 backdrop{0.0f, 0.0f, 0.0f, 0.7f};
    glm::vec4 sheet{0.96f, 0.96f, 0.98f, 1.0f};
    glm::vec4 ink{0.12f, 0.10f, 0.20f, 1.0f};
    glm::vec4 buy{0.16f, 0.62f, 0.30f, 1.0f};
    glm::vec4 cancel{0.55f, 0.55f, 0.60f, 1.0f};
    glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec2 sheetSize{1000.0f, 620.0f};
    float sheetBottom = 200.0f; // above the ad banner strip along the bottom (170)
    float radius = 48.0f;
    float headingTop = 40.0f;
    float headingSize = 48.0f;
    std::string heading = "Pombel Store";
    float titleTop = 140.0f;
    float titleSize = 72.0f;
    float priceTop = 250.0f;
    float priceSize = 64.0f;
    glm::vec2 buttonSize{400.0f, 140.0f};
    float buttonBottom = 50.0f;
    float buttonX = 230.0f; // from the sheet's middle
    float buttonTextSize = 60.0f;
    std::string buyLabel = "BUY";
    std::string cancelLabel = "CANCEL";
};

// The game's own purchase service: a store sheet slides up with the pack,
// its price from the settings' catalogue, Buy and Cancel. Buy pays, Cancel
// fails as UserCancelled; a second purchase while the sheet is up fails as
// ExistingPurchasePending.
class LocalStoreProvider : public PurchaseProvider {
public:
    explicit LocalStoreProvider(World& world, LocalStoreLook look = {});
    ~LocalStoreProvider() override;

    void Purchase(const PurchaseProduct& product) override;

    bool IsOpen() const { return open.has_value(); }
    // The sheet's buttons.
    void PressBuy();
    void PressCancel();

private:
    void Build();
    void Show(bool shown);

    World& world;
    LocalStoreLook look;
    std::optional<PurchaseProduct> open;
    Ref<SceneObject> canvas{};
    Ref<SceneObject> backdrop{};
    Ref<Text> title{};
    Ref<Text> price{};
    std::vector<Ref<Button>> buttons;
};

} // namespace pombel
