#pragma once

namespace engine {

// How a force given to a rigid body is applied. The numbers are stored in templates.
//  - Force: a continuous force over the next physics step (mass matters).
//  - Acceleration: a continuous acceleration over the next step (mass does not matter).
//  - Impulse: an instant change of momentum (mass matters).
//  - VelocityChange: an instant change of velocity (mass does not matter).
enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

}  // namespace engine
