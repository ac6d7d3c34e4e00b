#include "scenes/round/Scoreboard.h"

#include <glm/vec4.hpp>

#include "engine/core/World.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/uirender/SpriteRegistry.h"
#include "game/fighters/Leaderboard.h"
#include "game/fighters/ScoreManager.h"
#include "game/fighters/ScorePanel.h"

namespace pombel {

namespace {

// Every number of the board, in canvas units of the overlay.
struct ScoreboardData {
    // The layout's rows run from y = 105 down to -245 round the rows' parent:
    // this lifts their middle to the holder's, and moves them left so that
    // rows wider than the holder end just inside the screen's right edge.
    glm::vec2 rowsOffset{-44.0f, 70.0f};
    glm::vec2 rowSize{360.0f, 60.0f};
    int rowRadius = 30;
    glm::vec4 plate{0.10f, 0.12f, 0.28f, 0.70f};
    glm::vec4 score{1.0f, 1.0f, 1.0f, 1.0f};
    float placeWidth = 62.0f;
    float scoreWidth = 80.0f;
    float inset = 18.0f;
    float fontSize = 34.0f;
};
const ScoreboardData Data;

Text& AddText(RectTransform& rect, TextAlignH align, glm::vec4 color) {
    return rect.Object().AddComponent<Text>(TextDef{.font = DefaultFont(rect.GetWorld()),
                                                    .fontSize = Data.fontSize,
                                                    .color = color,
                                                    .alignH = align,
                                                    .alignV = TextAlignV::Middle,
                                                    .raycastTarget = false});
}

// A text along one side of the row: `left` from the row's left edge, `width` wide.
RectTransform& Column(RectTransform& row, const char* name, float left, float width) {
    return RectTransform::Create(row.GetWorld(), name, row,
                                 {.anchorMin = {0.0f, 0.0f},
                                  .anchorMax = {0.0f, 1.0f},
                                  .pivot = {0.0f, 0.5f},
                                  .anchoredPosition = {left, 0.0f},
                                  .sizeDelta = {width, 0.0f}});
}

} // namespace

RectTransform& BuildScoreboard(RectTransform& holder) {
    holder.Object().AddComponent<ScoreManager>();
    holder.Object().AddComponent<Leaderboard>();
    return RectTransform::Create(holder.GetWorld(), "Rows", holder,
                                 {.anchoredPosition = Data.rowsOffset, .sizeDelta = {0.0f, 0.0f}});
}

ScorePanel& AddScoreRow(RectTransform& rows, int index) {
    World& world = rows.GetWorld();
    RectTransform& row = RectTransform::Create(
        world, "Row", rows,
        {.anchoredPosition = Leaderboard::RowPosition(index), .sizeDelta = Data.rowSize});
    row.Object().AddComponent<Image>(
        ImageDef{.color = Data.plate,
                 .sprite = SpriteRegistry::RoundedRect(glm::ivec2(Data.rowSize), Data.rowRadius),
                 .raycastTarget = false});
    ScorePanel& panel = row.Object().AddComponent<ScorePanel>();
    panel.scorePanelRectTransform = row;
    const float nameLeft = Data.inset + Data.placeWidth;
    const float nameWidth = Data.rowSize.x - nameLeft - Data.scoreWidth - Data.inset;
    panel.placementText = AddText(Column(row, "Place", Data.inset, Data.placeWidth),
                                  TextAlignH::Left, glm::vec4(1.0f));
    panel.nameText =
        AddText(Column(row, "Name", nameLeft, nameWidth), TextAlignH::Left, glm::vec4(1.0f));
    panel.scoreText = AddText(
        Column(row, "Score", Data.rowSize.x - Data.inset - Data.scoreWidth, Data.scoreWidth),
        TextAlignH::Right, Data.score);
    return panel;
}

} // namespace pombel
