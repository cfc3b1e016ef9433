/*
 * Builds a character's bind pose from body proportions, hangs rigid geometry on its bones and
 * turns the result into a tree of game objects. Bones are only ever appended, each after its
 * parent, and hold both a local and a model-space position; the rest of the code leans on that
 * order and on the absence of rotations. The usual sequence is Humanoid or AddBone first, then
 * Bind for each part, then Instantiate, which reads the skeleton without changing it.
 */
#include "content/kit/Skeleton.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "content/builders/BuildContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/Mesh.h"

namespace kit {

namespace {

// Adds a bone at a model-space position (the bind pose carries no rotations).
int AddAt(Skeleton& s, std::string_view name, std::string_view parent, const glm::vec3& model) {
    // The parent has to be in the skeleton already. An unknown name gives -1, and the bone then
    // becomes a root placed at its full model position.
    const int p = s.Find(parent);
    const glm::vec3 parentModel = p >= 0 ? s.bone(p).modelPosition : glm::vec3(0.0f);
    // AddBone adds the parent's position back, so the stored modelPosition comes out as `model`
    // again.
    return s.AddBone(std::string(name), p, model - parentModel);
}

}  // namespace

// Works out joint positions in model space as fractions of H, then adds them from the pelvis
// outwards so that each parent exists before its children. The spine and arms are common to all
// plans; legs, wings and tail depend on the plan.
Skeleton Skeleton::Humanoid(const BodyProportions& pr) {
    Skeleton s;
    s.m_proportions = pr;
    // Keeps the skeleton from collapsing to a point or turning upside down when the height is zero
    // or negative. m_proportions still holds the height as it was given.
    const float H = std::max(0.01f, pr.height);
    const bool quadruped = pr.plan == BodyPlan::Quadruped;
    using namespace bones;

    // Heights along the body. A quadruped's `height` is its shoulder height: the torso leans forward
    // so the shoulders sit ahead of the hips, and the head hangs ahead of the shoulders.
    const float hipY = pr.legLength * H;
    float shoulderY, neckY, headY;
    float shoulderZ = 0.0f;
    if (quadruped) {
        shoulderY = H;
        // Even with no hunch a quadruped's shoulders sit 0.25 * 1.2 = 0.3 H ahead of the hips.
        shoulderZ = std::max(pr.hunch, 0.25f) * H * 1.2f;
        neckY = H + 0.06f * H;
        headY = neckY + pr.neckLength * H;
    } else {
        // Worked from the crown down, so the head bone sits at the chin. With the default
        // proportions and H = 1.8: head 1.566, neck 1.494, shoulders 1.44, hips 0.846.
        headY = H * (1.0f - pr.headSize);
        neckY = headY - pr.neckLength * H;
        shoulderY = neckY - 0.03f * H;
        shoulderZ = pr.hunch * (neckY - hipY) * 0.5f;
    }
    const float lean = quadruped ? 1.0f : 0.0f;
    const glm::vec3 pelvis(0.0f, hipY, 0.0f);
    const glm::vec3 spine = pelvis + glm::vec3(0.0f, 0.04f * H, 0.0f);
    const glm::vec3 neck(0.0f, neckY, shoulderZ + (quadruped ? 0.08f * H : pr.hunch * 0.1f * H));
    const glm::vec3 spine1 = spine + (neck - spine) * 0.5f;
    const glm::vec3 head(0.0f, headY, neck.z + (quadruped ? 0.1f * H : pr.hunch * 0.15f * H));

    // Root and pelvis share one position, so the pelvis has a zero local offset.
    AddAt(s, kRoot, "", pelvis);
    AddAt(s, kPelvis, kRoot, pelvis);
    AddAt(s, kSpine, kPelvis, spine);
    AddAt(s, kSpine1, kSpine, spine1);
    AddAt(s, kNeck, kSpine1, neck);
    AddAt(s, kHead, kNeck, head);

    // The hand bone is the wrist, 0.46 + 0.40 = 0.86 of the arm below the shoulder; the rest is
    // left for the hand's geometry. On a quadruped that puts the wrist about 0.12 H above the
    // ground.
    const float armLength = quadruped ? shoulderY * 1.02f : pr.armLength * H;
    for (const int side : {-1, 1}) {
        const bool left = side < 0;
        const float sx = static_cast<float>(side);
        const glm::vec3 clavicle(sx * 0.02f * H, shoulderY + 0.01f * H, shoulderZ);
        const glm::vec3 upper(sx * pr.shoulderWidth * 0.5f * H, shoulderY, shoulderZ);
        // Arms hang down, a little out from the body (a quadruped's reach the ground ahead of it).
        const glm::vec3 fore = upper + glm::vec3(sx * 0.015f * H, -0.46f * armLength, 0.02f * lean * H);
        const glm::vec3 hand = fore + glm::vec3(sx * 0.01f * H, -0.40f * armLength, 0.02f * lean * H);
        AddAt(s, left ? kLClavicle : kRClavicle, kNeck, clavicle);
        AddAt(s, left ? kLUpperArm : kRUpperArm, left ? kLClavicle : kRClavicle, upper);
        AddAt(s, left ? kLForearm : kRForearm, left ? kLUpperArm : kRUpperArm, fore);
        AddAt(s, left ? kLHand : kRHand, left ? kLForearm : kRForearm, hand);
        if (pr.plan != BodyPlan::Tail) {
            const glm::vec3 thigh(sx * pr.hipWidth * 0.5f * H, hipY - 0.02f * H, 0.0f);
            const glm::vec3 calf(thigh.x, hipY * 0.52f, 0.01f * H);
            const glm::vec3 foot(thigh.x, 0.045f * H, 0.0f);
            AddAt(s, left ? kLThigh : kRThigh, kPelvis, thigh);
            AddAt(s, left ? kLCalf : kRCalf, left ? kLThigh : kRThigh, calf);
            AddAt(s, left ? kLFoot : kRFoot, left ? kLCalf : kRCalf, foot);
        }
        if (pr.plan == BodyPlan::Winged) {
            // The bones cover only the inner part of a wing. With H = 10 and no wingspan given,
            // span is 12 and the joints lie at x = 0.7, 2.74 and 4.78, while the tip would be at
            // 6.
            const float span = pr.wingspan > 0.0f ? pr.wingspan : 1.2f * H;
            const float back = -pr.torsoDepth * 0.5f * H;
            const glm::vec3 w0(sx * 0.07f * H, spine1.y + 0.3f * (neckY - spine1.y), back);
            const glm::vec3 w1(sx * (std::abs(w0.x) + 0.17f * span), w0.y + 0.04f * span,
                               back - 0.02f * span);
            const glm::vec3 w2(sx * (std::abs(w0.x) + 0.34f * span), w0.y + 0.02f * span,
                               back - 0.05f * span);
            AddAt(s, left ? kLWing : kRWing, kSpine1, w0);
            AddAt(s, left ? kLWing1 : kRWing1, left ? kLWing : kRWing, w1);
            AddAt(s, left ? kLWing2 : kRWing2, left ? kLWing1 : kRWing1, w2);
        }
    }
    if (pr.plan == BodyPlan::Tail) {
        // The tail falls from the hips and curls back along the ground (or the water line).
        const int n = std::max(2, pr.tailSegments);
        // The joints follow a quarter turn: the first is just under the hips at z = 0, the last is
        // at 5% of `top` and 1.2 hip heights behind. At least two segments are needed because t
        // divides by n - 1.
        const float radius = hipY;
        std::string parent(kPelvis);
        for (int k = 0; k < n; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(n - 1);
            const float a = t * 1.5707963f;
            const float top = hipY - 0.05f * H;
            const glm::vec3 p(0.0f, top - top * std::sin(a) * 0.95f, -radius * (1.0f - std::cos(a)) * 1.2f);
            const std::string name = k == 0 ? std::string(kTail) : std::string(kTail) + std::to_string(k);
            AddAt(s, name, parent, p);
            parent = name;
        }
    }
    return s;
}

// A parent index past the end makes the bone a root. A parent therefore always has a lower index
// than its child, which Instantiate depends on.
int Skeleton::AddBone(std::string name, int parent, const glm::vec3& localPosition) {
    if (Find(name) >= 0) return -1;
    if (parent >= static_cast<int>(m_bones.size())) parent = -1;
    Bone b;
    b.name = std::move(name);
    b.parent = parent;
    b.localPosition = localPosition;
    b.modelPosition =
        (parent >= 0 ? m_bones[static_cast<std::size_t>(parent)].modelPosition : glm::vec3(0.0f)) +
        localPosition;
    m_bones.push_back(std::move(b));
    return static_cast<int>(m_bones.size()) - 1;
}

int Skeleton::Find(std::string_view name) const {
    for (std::size_t i = 0; i < m_bones.size(); ++i)
        if (m_bones[i].name == name) return static_cast<int>(i);
    return -1;
}

// Zero can also be a real bone position; use Find to tell an unknown name apart.
glm::vec3 Skeleton::ModelPosition(std::string_view name) const {
    const int i = Find(name);
    return i >= 0 ? m_bones[static_cast<std::size_t>(i)].modelPosition : glm::vec3(0.0f);
}

bool Skeleton::Bind(std::string partName, std::string_view boneName, const MeshBuilder& geometry,
                    std::vector<std::string> materials) {
    const int b = Find(boneName);
    if (b < 0) return false;
    BodyPart part;
    part.name = std::move(partName);
    part.bone = b;
    part.materials = std::move(materials);
    // Subtracting the bone's position is the whole change of frame, because bind-pose bones have
    // no rotation or scale.
    part.geometry.Append(
        geometry, glm::translate(glm::mat4(1.0f), -m_bones[static_cast<std::size_t>(b)].modelPosition));
    m_parts.push_back(std::move(part));
    return true;
}

std::size_t Skeleton::triangleCount() const {
    std::size_t n = 0;
    for (const auto& p : m_parts)
        n += p.geometry.triangleCount();
    return n;
}

engine::GameObject* Skeleton::Instantiate(content::BuildContext& ctx, const std::string& rootName,
                                          const std::string& meshFolder,
                                          const std::vector<std::string>& defaultMaterials) const {
    engine::World& world = ctx.world();
    engine::GameObject* root = world.CreateGameObject(rootName);
    std::vector<engine::GameObject*> objects;
    // One pass is enough: `objects` runs parallel to m_bones, and a parent's object is already in
    // it when its child is reached.
    for (const Bone& b : m_bones) {
        engine::GameObject* go = world.CreateGameObject(b.name);
        engine::Transform* parent =
            b.parent >= 0 ? objects[static_cast<std::size_t>(b.parent)]->transform() : root->transform();
        go->transform()->SetParent(parent, false);
        // Set after parenting, so the bone's own offset is what remains as its local position.
        go->transform()->SetLocalPosition(b.localPosition);
        objects.push_back(go);
    }
    for (const BodyPart& part : m_parts) {
        engine::GameObject* go = world.CreateGameObject(part.name);
        go->transform()->SetParent(objects[static_cast<std::size_t>(part.bone)]->transform(), false);
        const auto mesh = part.geometry.Build(part.name);
        // The part name ends the mesh path, so parts of one skeleton need distinct names to get
        // meshes of their own.
        ctx.AddMesh(*go, meshFolder + "/" + part.name, *mesh,
                    part.materials.empty() ? defaultMaterials : part.materials);
    }
    return root;
}

}  // namespace kit
