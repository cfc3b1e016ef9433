#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// A "UI group": one opacity for an element and everything below it, and two switches for input.
// Nested groups combine: opacities multiply down the tree, and an element is interactable (blocks
// touches) only when every group above it is. A group with `ignoreParentGroups` starts the chain
// afresh: groups above it no longer count for its subtree. Disabled groups count for nothing.
//
// `blocksRaycasts` false makes the subtree invisible to touches: presses go to whatever lies below.
// `interactable` false leaves the subtree hit (it still covers what lies below) but switches off the
// controls in it (buttons, toggles, sliders ignore presses); other handlers still receive events.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float GetAlpha() const { return alpha; }
    // Clamped into [0, 1].
    void SetAlpha(float a);

    // The combined state of every group on the object and above it.
    static float EffectiveAlpha(const GameObject& go);
    static bool IsInteractable(const GameObject& go);
    static bool BlocksRaycasts(const GameObject& go);

    void Fields(FieldArchive& archive) override;
};

}  // namespace engine
