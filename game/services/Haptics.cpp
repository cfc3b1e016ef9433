/*
 * Resolves haptics through a slot kept as a service of the current world, so each world holds its
 * own implementation and the fallback is built only when first looked up.
 */
#include "game/services/Haptics.h"

#include "engine/core/World.h"
#include "game/services/RecordingHaptics.h"

namespace game {
namespace {

// The current world's haptics; the recording stand-in is made on first use.
struct HapticsSlot {
    explicit HapticsSlot(engine::World&) {}
    std::shared_ptr<Haptics> installed;
};

}  // namespace

Haptics& Haptics::Current() {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) {
        static RecordingHaptics worldless;
        return worldless;
    }
    HapticsSlot& slot = world->Service<HapticsSlot>();
    if (!slot.installed) slot.installed = std::make_shared<RecordingHaptics>();
    return *slot.installed;
}

void Haptics::Install(std::shared_ptr<Haptics> haptics) {
    engine::World* world = engine::World::CurrentOrNull();
    // Without a current world the argument is dropped and the process-wide recorder stays in use.
    if (world) world->Service<HapticsSlot>().installed = std::move(haptics);
}

}  // namespace game
