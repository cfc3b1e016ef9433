#pragma once

#include "game/data/CommonInheritTool.h"

namespace game {

// Marks the panel that carries the gold counter; no fields, no behaviour.
class GoldPanel : public CommonInheritTool {};

}  // namespace game
