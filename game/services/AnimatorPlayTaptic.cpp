/*
 * Turns the haptic events of animation clips into impacts: OnMessage filters the event name,
 * ParseType reads the strength, and SKUtils::TapticImpact applies a shared rate limit, so an event
 * may give no impact.
 */
#include "game/services/AnimatorPlayTaptic.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "game/services/SKUtils.h"

namespace game {

COLOSSUS_COMPONENT(AnimatorPlayTaptic);

void AnimatorPlayTaptic::PlayTaptic(TapticImpactType type) {
    SKUtils::TapticImpact(type);
}

std::optional<TapticImpactType> AnimatorPlayTaptic::ParseType(std::string_view argument) {
    // An event without an argument carries the number 0.
    if (argument.empty() || argument == "0" || argument == "Light") return TapticImpactType::Light;
    if (argument == "1" || argument == "Medium") return TapticImpactType::Medium;
    if (argument == "2" || argument == "Heavy") return TapticImpactType::Heavy;
    return std::nullopt;
}

bool AnimatorPlayTaptic::OnMessage(std::string_view function, std::string_view argument) {
    if (function != "PlayTaptic") return false;
    // An unreadable strength is only logged; the event still counts as handled, because its name
    // matched.
    if (const auto type = ParseType(argument))
        PlayTaptic(*type);
    else
        engine::Log::Warning("PlayTaptic: no impact strength \"" + std::string(argument) + "\"");
    return true;
}

}  // namespace game
