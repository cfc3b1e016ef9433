/*
 * Keeps one shared, changeable table, filled from Default() on first use.
 */
#include "game/app/GameFlowLinks.h"

namespace game {

GameFlowLinks& GameFlowLinks::Get() {
    static GameFlowLinks links = Default();
    return links;
}

}  // namespace game
