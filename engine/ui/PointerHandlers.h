#pragma once

#include "engine/ui/PointerEventData.h"

namespace pombel {

// Pointer events a component can take by deriving from these. A press, a
// release or a click goes to the first object, from the hit target upwards,
// that has a handler for it, and to every enabled handler on that object.
// Enter and exit go to each object whose hovered state changes.

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// Sent to the object that took the press, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// Press and release on the same object with the same pointer.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// Also while the pointer is held and dragged onto the object.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};

} // namespace pombel
