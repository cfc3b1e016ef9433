#pragma once

#include <memory>

#include "engine/core/World.h"

namespace game {

// How a lower floor of the game reaches a higher one. The lower floor declares a small abstract
// interface named for what it asks and derives it from Seam<Interface>; the higher floor implements it;
// app installs the one implementation into each world when the world is made (GameWiring::Install),
// and tests install that same one. Until something is installed, Current() is null and the caller does
// without. Each world holds its own implementation, so runs never share one.
template <class Interface>
class Seam {
public:
    virtual ~Seam() = default;

    static void Install(engine::World& world, std::unique_ptr<Interface> implementation) {
        world.Service<Slot>().implementation = std::move(implementation);
    }
    static Interface* Of(engine::World& world) {
        Slot* slot = world.FindService<Slot>();
        return slot ? slot->implementation.get() : nullptr;
    }
    // The current world's implementation; null without a world or before one was installed.
    static Interface* Current() {
        engine::World* world = engine::World::CurrentOrNull();
        return world ? Of(*world) : nullptr;
    }

private:
    struct Slot {
        explicit Slot(engine::World&) {}
        std::unique_ptr<Interface> implementation;
    };
};

}  // namespace game
