/*
 * Keeps an installation fault as a service of the world, where the first non-empty message stays.
 */
#include "game/app/InstallationFault.h"

#include "engine/core/World.h"

namespace game {

InstallationFault& InstallationFault::Of(engine::World& world) {
    return world.Service<InstallationFault>();
}

void InstallationFault::Report(std::string message) {
    if (m_message.empty()) m_message = std::move(message);
}

}  // namespace game
