#pragma once

namespace game {

// Strength of one haptic impact, numbered as animation events and the host bridge pass it.
enum class TapticImpactType : int { Light = 0, Medium = 1, Heavy = 2 };

}  // namespace game
