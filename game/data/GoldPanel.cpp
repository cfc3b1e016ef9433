/*
 * Registers the GoldPanel component with the engine, without adding any behaviour.
 */
#include "game/data/GoldPanel.h"

#include "engine/resources/ComponentRegistry.h"

namespace game {

COLOSSUS_COMPONENT(GoldPanel);

}  // namespace game
