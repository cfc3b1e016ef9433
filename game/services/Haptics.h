#pragma once

#include <memory>

#include "game/services/TapticImpactType.h"

namespace game {

// Where haptic impacts go: the platform-services facade implements this and installs itself when it is
// made. Until one is installed, the world's haptics are a RecordingHaptics, so game code can ask for
// impacts at any time and tests can see what was asked.
class Haptics {
public:
    virtual ~Haptics() = default;

    // One vibration of the given strength, unless vibration is switched off.
    virtual void TapticImpact(TapticImpactType type) = 0;
    // The vibration switch (the settings button shows it).
    virtual bool CanTapticImpact() = 0;
    virtual void ChangeTapticImpact(bool enable) = 0;

    // The haptics of the current world: the installed implementation, else the world's recording one.
    // Without a world, a process-wide recording stand-in.
    static Haptics& Current();
    // Installs the implementation for the current world; null goes back to the recording stand-in.
    static void Install(std::shared_ptr<Haptics> haptics);
};

}  // namespace game
