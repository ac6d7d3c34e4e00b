#pragma once

namespace pombel {

struct OverlayMotion;
struct OverlayWidgets;

// The one way every overlay opens and closes (see OverlayMotion). Input is
// on only from the end of the opening to the start of the closing.
class OverlayPattern {
public:
    static void Open(const OverlayWidgets& overlay, const OverlayMotion& motion);
    static void Close(const OverlayWidgets& overlay, const OverlayMotion& motion);
    // Hidden, input off, background clear, panel below the screen, buttons in.
    static void PlaceClosed(const OverlayWidgets& overlay);
    // Shown and taking input, as at the end of the opening.
    static void PlaceOpen(const OverlayWidgets& overlay, const OverlayMotion& motion);
};

} // namespace pombel
