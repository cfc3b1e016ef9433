#pragma once

#include "engine/physics/Joint.h"

namespace engine {

// Holds the two bodies in the relative placement they had when the joint was made.
class FixedJoint final : public Joint {};

}  // namespace engine
