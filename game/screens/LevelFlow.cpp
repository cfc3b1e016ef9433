/*
 * Finds the LevelFlow that answers for the current world. Each world has one slot, filled by
 * Install and emptied by Uninstall, and a single program-wide fallback stands behind all of them.
 * Current gives the fallback when there is no world, no installed flow, or the owner is gone.
 */
#include "game/screens/LevelFlow.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace game {

namespace {

// The world's installed flow and the component whose life bounds it.
struct LevelFlowSlot {
    explicit LevelFlowSlot(engine::World&) {}
    engine::Ref<engine::Component> owner;
    LevelFlow* flow = nullptr;
};

LevelFlow* s_fallback = nullptr;

LevelFlowSlot* Slot() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? &world->Service<LevelFlowSlot>() : nullptr;
}

}  // namespace

void LevelFlow::Install(engine::Component& owner, LevelFlow& flow) {
    if (LevelFlowSlot* slot = Slot()) {
        slot->owner = &owner;
        slot->flow = &flow;
    }
}

void LevelFlow::Uninstall(const LevelFlow& flow) {
    LevelFlowSlot* slot = Slot();
    // A flow that was already replaced must not clear its successor's slot, so the addresses are
    // compared.
    if (slot && slot->flow == &flow) {
        slot->owner.Reset();
        slot->flow = nullptr;
    }
}

void LevelFlow::SetFallback(LevelFlow* flow) {
    s_fallback = flow;
}

LevelFlow* LevelFlow::Current() {
    LevelFlowSlot* slot = Slot();
    // `flow` is a raw pointer and cannot tell when its object dies; the owner Ref is tested in its
    // place.
    if (!slot || !slot->flow || !slot->owner) return s_fallback;
    return slot->flow;
}

}  // namespace game
