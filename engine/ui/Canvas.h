#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class RectTransform;

// The root of a UI tree, laid out in screen pixels (y up, origin at the bottom-left corner).
//
// A root canvas (no enabled canvas above it) sizes and places its own object every layout pass: its
// rectangle is the screen divided by the scale factor, and its Transform sits at the screen centre
// with a uniform scale of the scale factor, so world positions below it are screen pixels. A canvas
// under another canvas is an ordinary element of its parent's layout and only matters for sorting.
//
// Scaling: `ConstantPixelSize` uses `scaleFactor`; `ScaleWithScreenSize` blends the width and height
// ratios to `referenceResolution` logarithmically by `matchWidthOrHeight` (0 = match the width, 1 = the
// height), so a layout authored for the reference keeps its proportions at 16:9, 9:16 and any size.
//
// Render modes: an overlay is drawn over everything; a camera canvas is drawn by `worldCamera` (the
// object carrying the camera) at `planeDistance`, fitted to that camera's view. Both are laid out and
// hit-tested in the same screen space.
//
// Sorting: canvases with a higher sorting order are above lower ones; at equal order a canvas later in
// the hierarchy is above. A nested canvas takes its parent's order unless `overrideSorting`.
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<GameObject> worldCamera;
    float planeDistance = 100;
    int sortingOrder = 0;
    bool overrideSorting = false;
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The order this canvas draws and hit-tests at, after inheritance from parent canvases.
    int effectiveSortingOrder() const;
    // Screen pixels per canvas unit (of the root canvas for a nested one).
    float ScaleFactor() const;
    // The root canvas's size in canvas units.
    glm::vec2 size() const;

    // Sizes and places a root canvas for the current screen; nothing for a nested one. Runs every
    // layout pass and whenever the canvas's rectangle is asked for.
    void PlaceRoot();

    void Fields(FieldArchive& archive) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
