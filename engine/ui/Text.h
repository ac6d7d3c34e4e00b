#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/TextContent.h"

namespace pombel {

// A text label in a canvas rectangle, drawn with the font's distance-field
// glyphs. Overflowing text is drawn past the rectangle (no auto-size).
class Text final : public Graphic, public TextContent {
public:
    explicit Text(const TextDef& def = {});

    // The material this text draws with: its own, else the font's shared one.
    std::shared_ptr<UiMaterial> GetMaterial() const;
    // An input field shows its caret after the last character while focused.
    void SetCaretVisible(bool value) { caretVisible = value; }
    bool CaretVisible() const { return caretVisible; }

    void Emit(UiMeshWriter& out, const UiRect& rect, float alpha) override;

private:
    bool caretVisible = false;
};

} // namespace pombel
