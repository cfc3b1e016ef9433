#pragma once

#include <string>

#include <glm/glm.hpp>

#include "content/kit/Colour.h"
#include "content/kit/MeshBuilder.h"
#include "content/kit/Palette.h"
#include "content/kit/Skeleton.h"

namespace kit {

// How a body is dressed by DressBody: colours and the level of detail.
struct BodyStyle {
    Colour skin = palette::character::kSkinSlate;
    Colour cloth = palette::character::kArmour;  // loincloth / shirt / trousers
    Colour accent = palette::character::kArmourEdge;
    // Giants: shoulder plates, a chest plate and greaves in the armour colours.
    bool armour = false;
    // Eyes as their own part "Eyes" (for the glow material); otherwise painted dark into the head.
    bool glowingEyes = true;
    // Sides of limbs and rounds of heads: 6 for small humans (under 300 triangles), 10–12 for giants.
    int segments = 8;
};

// Part names DressBody binds (a part is a child object of its bone, named so).
namespace parts {
inline constexpr const char* kHead = "Head";
inline constexpr const char* kEyes = "Eyes";
inline constexpr const char* kTorso = "Torso";
inline constexpr const char* kHips = "Hips";
}  // namespace parts

// A tapered round limb from `a` to `b` (model space) with radii at each end, closed, rounded by
// `segments` sides. The building block of every body part.
void AddLimb(MeshBuilder& b, const glm::vec3& a, const glm::vec3& c, float radiusA, float radiusB,
             int segments);

// Binds the kit's low-poly body parts to every bone of a Humanoid skeleton, following its plan:
// "Head" (+ "Eyes"), "Torso", "Hips", "LeftUpperArm", "LeftForearm", "LeftHand" (and "Right..."),
// "LeftThigh", "LeftCalf", "LeftFoot" for legged plans, "LeftWing", "LeftWing1", "LeftWing2" for
// winged ones (membranes in `style.accent`), "Tail0".."TailN" for tails. Parts have one sub-mesh
// (vertex colours); "Eyes" is meant for the glow material. Builders add armour, weapons or hair as
// parts of their own.
void DressBody(Skeleton& skeleton, const BodyStyle& style);

}  // namespace kit
