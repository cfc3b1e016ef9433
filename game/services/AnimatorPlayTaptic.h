#pragma once

#include <optional>
#include <string_view>

#include "game/data/CommonInheritTool.h"
#include "game/services/TapticImpactType.h"

namespace game {

// Lets animation clip events give haptic impacts: the event "PlayTaptic" with the strength as its
// argument, by number ("0".."2") or by name ("Light", "Medium", "Heavy"); an empty argument is Light.
class AnimatorPlayTaptic : public CommonInheritTool {
public:
    void PlayTaptic(TapticImpactType type);

    // The strength an event argument names; none for anything else.
    static std::optional<TapticImpactType> ParseType(std::string_view argument);

    bool OnMessage(std::string_view function, std::string_view argument) override;
};

}  // namespace game
