#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "content/kit/MeshBuilder.h"

namespace engine {
class GameObject;
class Mesh;
}  // namespace engine

namespace content {
class BuildContext;
}

namespace kit {

// Bone names every character shares (the giants' hand carriers hang under "Bip001 L Hand" /
// "Bip001 R Hand"). Left is the character's left: -x when it faces +z.
namespace bones {
inline constexpr std::string_view kRoot = "Bip001";
inline constexpr std::string_view kPelvis = "Bip001 Pelvis";
inline constexpr std::string_view kSpine = "Bip001 Spine";
inline constexpr std::string_view kSpine1 = "Bip001 Spine1";
inline constexpr std::string_view kNeck = "Bip001 Neck";
inline constexpr std::string_view kHead = "Bip001 Head";
inline constexpr std::string_view kLClavicle = "Bip001 L Clavicle";
inline constexpr std::string_view kLUpperArm = "Bip001 L UpperArm";
inline constexpr std::string_view kLForearm = "Bip001 L Forearm";
inline constexpr std::string_view kLHand = "Bip001 L Hand";
inline constexpr std::string_view kRClavicle = "Bip001 R Clavicle";
inline constexpr std::string_view kRUpperArm = "Bip001 R UpperArm";
inline constexpr std::string_view kRForearm = "Bip001 R Forearm";
inline constexpr std::string_view kRHand = "Bip001 R Hand";
inline constexpr std::string_view kLThigh = "Bip001 L Thigh";
inline constexpr std::string_view kLCalf = "Bip001 L Calf";
inline constexpr std::string_view kLFoot = "Bip001 L Foot";
inline constexpr std::string_view kRThigh = "Bip001 R Thigh";
inline constexpr std::string_view kRCalf = "Bip001 R Calf";
inline constexpr std::string_view kRFoot = "Bip001 R Foot";
// Winged bodies: three bones a wing, from the shoulder blade out.
inline constexpr std::string_view kLWing = "Bip001 L Wing";
inline constexpr std::string_view kLWing1 = "Bip001 L Wing1";
inline constexpr std::string_view kLWing2 = "Bip001 L Wing2";
inline constexpr std::string_view kRWing = "Bip001 R Wing";
inline constexpr std::string_view kRWing1 = "Bip001 R Wing1";
inline constexpr std::string_view kRWing2 = "Bip001 R Wing2";
// Siren tails: "Bip001 Tail", "Bip001 Tail1", ... from the pelvis down (no legs).
inline constexpr std::string_view kTail = "Bip001 Tail";
}  // namespace bones

// What kind of body a skeleton carries.
enum class BodyPlan {
    Biped,      // giants, small humans
    Quadruped,  // the ape: walks on its knuckles, long arms reach the ground, spine leans forward
    Winged,     // the flyer: a biped with two wings from the upper spine
    Tail,       // the siren: a biped torso on a tail instead of legs
};

// Proportions as fractions of `height` (the standing height to the top of the head). For a quadruped,
// `height` is the shoulder height instead and the arms are sized to reach the ground.
struct BodyProportions {
    BodyPlan plan = BodyPlan::Biped;
    float height = 1.8f;
    float headSize = 0.13f;  // chin to crown
    float neckLength = 0.04f;
    float legLength = 0.47f;      // ground to hip joint
    float shoulderWidth = 0.25f;  // between the shoulder joints
    float hipWidth = 0.17f;       // between the hip joints
    float armLength = 0.44f;      // shoulder joint to finger tips
    float limbThickness = 0.06f;  // upper arm and thigh diameter
    float torsoDepth = 0.12f;     // chest front to back
    float hunch = 0.0f;           // forward lean of the upper spine and head (quadrupeds about 0.25)
    float wingspan = 0.0f;        // Winged: tip to tip, in units (not a fraction)
    int tailSegments = 5;         // Tail: bones of the tail
};

// A bone of the bind pose. Bind-pose bones carry no rotation: a bone's axes are the model's, so a
// part bound to it is its model-space geometry moved by the bone's position.
struct Bone {
    std::string name;
    int parent = -1;
    glm::vec3 localPosition{0.0f};
    glm::vec3 modelPosition{0.0f};
};

// A rigid part: geometry that moves with exactly one bone (our characters are rigid parts, no
// blending). Geometry is held in the bone's local frame.
struct BodyPart {
    std::string name;
    int bone = -1;
    MeshBuilder geometry;
    // Material slot paths of the part's renderer (sub-mesh i uses materials[i]); empty: the owner's.
    std::vector<std::string> materials;
};

// Named bones with parts bound to them: the skeleton builder the giants, the ape, the siren, the
// flyer and the small humans share.
class Skeleton {
public:
    // The bones of `proportions.plan`, scaled to its height, standing on y = 0 and facing +z.
    static Skeleton Humanoid(const BodyProportions& proportions);

    // Adds a bone under `parent` (-1 for a root) at `localPosition`; returns its index. Names are unique:
    // a name already present returns -1 and adds nothing.
    int AddBone(std::string name, int parent, const glm::vec3& localPosition);
    // -1 when there is no such bone.
    int Find(std::string_view name) const;
    const std::vector<Bone>& bones() const { return m_bones; }
    const Bone& bone(int index) const { return m_bones.at(static_cast<std::size_t>(index)); }
    // The bind-pose position of a bone in model space; zero for an unknown name.
    glm::vec3 ModelPosition(std::string_view name) const;
    const BodyProportions& proportions() const { return m_proportions; }

    // Binds geometry built in model space (the bind pose) to a bone; it is moved into the bone's frame.
    // False (nothing bound) for an unknown bone.
    bool Bind(std::string partName, std::string_view boneName, const MeshBuilder& modelSpaceGeometry,
              std::vector<std::string> materials = {});
    const std::vector<BodyPart>& parts() const { return m_parts; }
    std::size_t triangleCount() const;

    // Builds the object tree: `rootName` holding the bone hierarchy (objects named after the bones,
    // identity rotations), and each part as a child object of its bone named after the part, with a
    // MeshFilter and MeshRenderer. Meshes are written to `meshFolder` + "/" + part name; parts without
    // materials of their own get `defaultMaterials`. The caller owns (and usually writes) the root.
    engine::GameObject* Instantiate(content::BuildContext& ctx, const std::string& rootName,
                                    const std::string& meshFolder,
                                    const std::vector<std::string>& defaultMaterials) const;

private:
    std::vector<Bone> m_bones;
    std::vector<BodyPart> m_parts;
    BodyProportions m_proportions;
};

}  // namespace kit
