#pragma once

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class Canvas;
class Graphic;

// One UI element under a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;  // the nearest canvas above the element
    int sortingOrder = 0;
    int depth = 0;  // draw order within the canvases of the same order: higher is on top
    glm::vec2 screenPosition{0.0f};

    bool isValid() const { return static_cast<bool>(gameObject); }
};

// What the event system knows about the pointer, handed to every pointer handler.
struct PointerEventData {
    glm::vec2 position{0.0f};       // pixels, y up
    glm::vec2 delta{0.0f};          // since the previous frame
    glm::vec2 pressPosition{0.0f};  // where the current press began
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    Ref<GameObject> pointerEnter;     // the element the pointer is over
    Ref<GameObject> pointerPress;     // the object that took the press (down or click handler)
    Ref<GameObject> rawPointerPress;  // the element hit by the press, handler or not
    Ref<GameObject> pointerDrag;      // the object that takes drags of this press

    bool eligibleForClick = false;  // false once a drag took the press over
    bool dragging = false;
    // A drag begins only after the pointer moved the event system's threshold from the press.
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;  // real time of the last press

    // Handlers may mark the event as dealt with; the event system itself does not look at it.
    bool used = false;
    void Use() { used = true; }
};

}  // namespace engine
