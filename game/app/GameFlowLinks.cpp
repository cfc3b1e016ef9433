#include "game/app/GameFlowLinks.h"

namespace game {

GameFlowLinks& GameFlowLinks::Get() {
    static GameFlowLinks links;
    return links;
}

}  // namespace game
