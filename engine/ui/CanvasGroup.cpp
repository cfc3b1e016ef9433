/*
 * Folds the groups on an object and its parents into one answer for opacity, control input or
 * touches. ForEachGroup does the climb and each query supplies a visitor, so the rules for
 * disabled groups and ignored parents live in one place. Nothing is cached, and with no groups the
 * opacity is 1 and both switches are on.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"

namespace engine {

COLOSSUS_COMPONENT(CanvasGroup);

namespace {
// Visits the enabled groups from the object upwards until one ignores its parents; the visitor
// returns false to stop early.
template <class Visit>
void ForEachGroup(const GameObject& go, Visit visit) {
    for (const Transform* t = go.transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!visit(*g)) return;
            // Only noted here, so the other groups on the same object still count before the climb
            // ends.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

void CanvasGroup::SetAlpha(float a) {
    alpha = std::clamp(a, 0.0f, 1.0f);
}

float CanvasGroup::EffectiveAlpha(const GameObject& go) {
    float a = 1.0f;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        // A group at 0.5 under another at 0.5 gives 0.25.
        a *= std::clamp(g.alpha, 0.0f, 1.0f);
        return true;
    });
    return a;
}

bool CanvasGroup::IsInteractable(const GameObject& go) {
    bool result = true;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        // Returning the switch itself ends the climb at the first group that is off.
        result = g.interactable;
        return result;
    });
    return result;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& go) {
    bool result = true;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        result = g.blocksRaycasts;
        return result;
    });
    return result;
}

void CanvasGroup::Fields(FieldArchive& a) {
    Component::Fields(a);
    a.Field("alpha", alpha);
    a.Field("interactable", interactable);
    a.Field("blocksRaycasts", blocksRaycasts);
    a.Field("ignoreParentGroups", ignoreParentGroups);
}

}  // namespace engine
