#pragma once

#include <string>

namespace game {

// The shootable parts of a character. `None` is what a character's DropOutBody receives when damage
// came in but no part came off. The numbers are stored in templates.
enum class BodyPart : int {
    Body = 0,
    LeftArm = 1,
    RightArm = 2,
    LeftThigh = 3,
    RightThigh = 4,
    Head = 5,
    None = 6,
    Eye = 7,
    LeftWing = 8,
    RightWing = 9,
};

// The enumeration name ("LeftArm"): loose pieces and animator flags are named after it.
inline std::string BodyPartName(BodyPart part) {
    switch (part) {
        case BodyPart::Body: return "Body";
        case BodyPart::LeftArm: return "LeftArm";
        case BodyPart::RightArm: return "RightArm";
        case BodyPart::LeftThigh: return "LeftThigh";
        case BodyPart::RightThigh: return "RightThigh";
        case BodyPart::Head: return "Head";
        case BodyPart::None: return "None";
        case BodyPart::Eye: return "Eye";
        case BodyPart::LeftWing: return "LeftWing";
        case BodyPart::RightWing: return "RightWing";
    }
    return std::to_string(static_cast<int>(part));
}

// The reaction of a character to a bullet from a hip-fired weapon.
enum class HitFeedback : int { None = 0, Times = 1, Twitch = 2, KnockDown = 3 };

}  // namespace game
