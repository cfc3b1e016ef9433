#pragma once

#include "game/platform/VornApplicationMediationImp.h"

namespace game {

// The implementation the game uses; it adds nothing to the mediation implementation.
class VornApplicationImp : public VornApplicationMediationImp {};

}  // namespace game
