/*
 * Builds the low-poly geometry of a character and hangs it on a skeleton bone by bone. DressBody
 * reads height, proportions and joint positions from the skeleton, which must therefore already
 * hold the bones of its plan. A part is filled in a fresh MeshBuilder in model-space coordinates,
 * then handed to Bind with its part name and bone. AddLimb supplies the tapered tubes between two
 * joints, turned into place by AlignY, and Block the boxes. The body plan decides on legs, wings
 * or a tail, while the segment count sets both the roundness and how much detail is added.
 */
#include "content/kit/Body.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace kit {

namespace {

// A rotation taking +y onto `dir` (unit).
glm::mat4 AlignY(const glm::vec3& dir) {
    // `dir` must have unit length, because the dot product is read as a cosine. Near straight up
    // or down the cross product below shrinks towards zero and normalising it would give NaN, so
    // those cases return early: no turn for up, a half-turn about x for down.
    const glm::vec3 up(0, 1, 0);
    const float d = glm::dot(up, dir);
    if (d > 0.9999f) return glm::mat4(1.0f);
    if (d < -0.9999f) return glm::rotate(glm::mat4(1.0f), 3.14159265f, glm::vec3(1, 0, 0));
    const glm::vec3 axis = glm::normalize(glm::cross(up, dir));
    return glm::rotate(glm::mat4(1.0f), std::acos(std::clamp(d, -1.0f, 1.0f)), axis);
}

// Bevelled at giant detail; plain boxes keep small humans inside their budget.
void Block(MeshBuilder& b, const glm::vec3& size, float bevel, int segments) {
    // DressBody uses the same limit of six when it decides whether to model a face, so the two
    // tests should move together.
    if (segments <= 6)
        b.Box(size);
    else
        b.BevelledBox(size, bevel);
}

std::string Side(bool left, const char* what) {
    return std::string(left ? "Left" : "Right") + what;
}

}  // namespace

// Moves the builder to the midpoint and turns its y axis along the bone, so `ra` lands at `a` and
// `rb` at `c`. The transform stacks on what the caller has pushed, and the caller's current colour
// applies.
void AddLimb(MeshBuilder& b, const glm::vec3& a, const glm::vec3& c, float ra, float rb, int segments) {
    const glm::vec3 d = c - a;
    const float len = glm::length(d);
    // Joints that coincide give no direction to align to. Returning before Push also keeps the
    // transform stack balanced.
    if (len <= 1e-5f) return;
    b.Push(glm::translate(glm::mat4(1.0f), (a + c) * 0.5f) * AlignY(d / len));
    // Slightly longer than the bone, so joints overlap instead of showing gaps when bent.
    const float extra = std::min(ra, rb) * 0.6f;
    // The extra length is shared between the two ends: radii 0.5 and 0.4 add 0.24, so the tube
    // passes each joint by 0.12.
    b.Cylinder(ra, rb, len + extra, segments);
    b.Pop();
}

// Sizes are fractions of the skeleton's height, so one style fits a human and a giant alike. A
// limb is bound to the bone at its near end and follows that joint when it turns.
void DressBody(Skeleton& s, const BodyStyle& style) {
    namespace bn = bones;
    const BodyProportions& pr = s.proportions();
    const float H = pr.height;
    // The clamp bounds what a caller can ask for; the sphere and wing counts below are derived
    // from this value rather than from the style.
    const int seg = std::clamp(style.segments, 4, 24);
    const float limb = pr.limbThickness * H * (pr.plan == BodyPlan::Quadruped ? 1.5f : 1.0f);
    auto at = [&](std::string_view bone) { return s.ModelPosition(bone); };

    // Head: a slightly squashed low sphere with a jaw, and the eyes.
    {
        const glm::vec3 base = at(bn::kHead);
        // The head rises from its bone: a sphere centred half a `size` up reaches from the bone to
        // one full `size` above it. Features below are placed in fractions of `size` on that
        // scale.
        const float size = (pr.plan == BodyPlan::Quadruped ? 0.22f : pr.headSize) * H;
        MeshBuilder head;
        head.SetColour(style.skin);
        head.PushTRS(base + glm::vec3(0, size * 0.5f, 0), {0, 0, 0}, {0.82f, 1.0f, 0.9f});
        head.Sphere(size * 0.5f, seg, std::max(4, seg / 2 + 1));
        head.Pop();
        head.PushTranslate(base + glm::vec3(0, size * 0.22f, size * 0.12f));
        Block(head, {size * 0.62f, size * 0.36f, size * 0.6f}, size * 0.08f, seg);
        head.Pop();
        // At this height and width the squashed sphere's surface lies about 0.403 of `size`
        // forward, so an eye box centred at 0.4 stands half out of the face.
        const glm::vec3 eyeL = base + glm::vec3(-size * 0.17f, size * 0.58f, size * 0.4f);
        const glm::vec3 eyeR = base + glm::vec3(size * 0.17f, size * 0.58f, size * 0.4f);
        if (style.glowingEyes) {
            MeshBuilder eyes;
            eyes.SetColour(palette::character::kGlow);
            for (const auto& e : {eyeL, eyeR}) {
                eyes.PushTranslate(e);
                Block(eyes, {size * 0.16f, size * 0.08f, size * 0.06f}, size * 0.015f, seg);
                eyes.Pop();
            }
            // Eyes get their own mesh, so they can take another material, but share the head's
            // bone and move with it.
            s.Bind(parts::kEyes, bn::kHead, eyes);
        } else {
            head.SetColour(palette::ui::kTextOutline);
            for (const auto& e : {eyeL, eyeR}) {
                head.PushTranslate(e);
                head.Box({size * 0.1f, size * 0.1f, size * 0.06f});
                head.Pop();
            }
        }
        // A giant's face that reads through the scope: a heavy brow over the eyes, a nose, a dark
        // mouth, ears; armoured giants wear a helmet with a rim in the armour's edge colour. (Small
        // humans keep their budget; the beasts keep their own heads.)
        const bool face = pr.plan == BodyPlan::Biped && seg > 6;
        const Colour shade = style.skin.Scaled(0.78f);
        if (face) {
            // The darker shade sets brow, nose and ears off from the face, since a part has a
            // single sub-mesh and colour is what tells features apart.
            head.SetColour(shade);
            head.PushTranslate(base + glm::vec3(0, size * 0.68f, size * 0.38f));
            Block(head, {size * 0.6f, size * 0.1f, size * 0.14f}, size * 0.03f, seg);
            head.Pop();
            head.PushTRS(base + glm::vec3(0, size * 0.44f, size * 0.47f), {-12, 0, 0});
            Block(head, {size * 0.12f, size * 0.2f, size * 0.12f}, size * 0.03f, seg);
            head.Pop();
            for (const float x : {-size * 0.42f, size * 0.42f}) {
                head.PushTranslate(base + glm::vec3(x, size * 0.5f, 0));
                Block(head, {size * 0.08f, size * 0.2f, size * 0.14f}, size * 0.02f, seg);
                head.Pop();
            }
            head.SetColour(palette::ui::kTextOutline);
            // The jaw's front lies at 0.42 of `size` and the mouth reaches 0.45, enough to show
            // instead of being buried.
            head.PushTranslate(base + glm::vec3(0, size * 0.24f, size * 0.43f));
            head.Box({size * 0.3f, size * 0.05f, size * 0.04f});
            head.Pop();
            if (style.armour) {
                head.SetColour(palette::character::kArmour);
                // The helmet's half-height is 0.275 of `size`, so it spans 0.575 to 1.125 and
                // covers the crown while leaving the eyes' centres, at 0.58, close to its lower
                // end.
                head.PushTRS(base + glm::vec3(0, size * 0.85f, -size * 0.02f), {0, 0, 0}, {0.9f, 0.55f, 0.98f});
                head.Sphere(size * 0.5f, seg, std::max(4, seg / 2 + 1));
                head.Pop();
                head.SetColour(palette::character::kArmourEdge);
                head.PushTranslate(base + glm::vec3(0, size * 0.82f, -size * 0.02f));
                head.Cylinder(size * 0.46f, size * 0.46f, size * 0.06f, seg);
                head.Pop();
            }
        }
        // The branches above leave different colours set, so skin is restored before the neck. The
        // neck belongs to the head mesh and turns with the head.
        head.SetColour(style.skin);
        AddLimb(head, at(bn::kNeck), base + glm::vec3(0, size * 0.2f, 0), limb * 0.8f, limb * 0.75f, seg);
        s.Bind(parts::kHead, bn::kHead, head);
    }
    // Torso: chest block from the spine to the shoulders, hips block around the pelvis.
    {
        const glm::vec3 spine = at(bn::kSpine), neck = at(bn::kNeck);
        const float width = pr.shoulderWidth * H * 0.95f, depth = pr.torsoDepth * H;
        MeshBuilder torso;
        torso.SetColour(style.skin);
        // Spine and neck must be apart and the shoulder width above zero: the direction is
        // normalised and the width divides the depth below without a check.
        const glm::vec3 d = neck - spine;
        torso.Push(glm::translate(glm::mat4(1.0f), (spine + neck) * 0.5f) * AlignY(glm::normalize(d)));
        // Squashes the round cylinder to the torso's depth. This inner transform is popped before
        // the chest plate is added, so the plate follows the spine's tilt without being flattened.
        torso.PushTRS({0, 0, 0}, {0, 0, 0}, {1.0f, 1.0f, depth / width});
        torso.Cylinder(width * 0.38f, width * 0.55f, glm::length(d) * 1.05f, seg);
        torso.Pop();
        if (style.armour) {
            torso.SetColour(palette::character::kArmour);
            torso.PushTranslate({0, glm::length(d) * 0.12f, depth * 0.42f});
            Block(torso, {width * 0.7f, glm::length(d) * 0.6f, depth * 0.3f}, depth * 0.08f, seg);
            torso.Pop();
        }
        torso.Pop();
        if (style.armour)
            for (const bool left : {true, false}) {
                torso.SetColour(palette::character::kArmourEdge);
                // Shoulder plates sit at the arm joints but belong to the torso mesh, so they stay
                // with the chest when an arm swings.
                torso.PushTranslate(at(left ? bn::kLUpperArm : bn::kRUpperArm) +
                                    glm::vec3(0, limb * 0.6f, 0));
                Block(torso, {limb * 2.4f, limb * 1.0f, limb * 2.2f}, limb * 0.25f, seg);
                torso.Pop();
            }
        s.Bind(parts::kTorso, bn::kSpine1, torso);

        MeshBuilder hips;
        hips.SetColour(style.cloth);
        hips.PushTranslate(at(bn::kPelvis) + glm::vec3(0, -0.01f * H, 0));
        Block(hips, {pr.hipWidth * H * 1.5f, 0.1f * H, depth * 0.95f}, 0.02f * H, seg);
        hips.Pop();
        s.Bind(parts::kHips, bn::kPelvis, hips);
    }
    // Arms and hands.
    for (const bool left : {true, false}) {
        const std::string_view upper = left ? bn::kLUpperArm : bn::kRUpperArm;
        const std::string_view fore = left ? bn::kLForearm : bn::kRForearm;
        const std::string_view hand = left ? bn::kLHand : bn::kRHand;
        MeshBuilder a;
        a.SetColour(style.skin);
        AddLimb(a, at(upper), at(fore), limb * 0.7f, limb * 0.58f, seg);
        s.Bind(Side(left, "UpperArm"), upper, a);
        MeshBuilder f;
        f.SetColour(style.skin);
        AddLimb(f, at(fore), at(hand), limb * 0.58f, limb * 0.48f, seg);
        if (style.armour) {
            f.SetColour(palette::character::kArmour);
            // The guard covers 35% to 85% of the forearm. At 35% the bare arm's radius is 0.545 of
            // `limb` against 0.66 here, so the skin stays inside.
            AddLimb(f, glm::mix(at(fore), at(hand), 0.35f), glm::mix(at(fore), at(hand), 0.85f), limb * 0.66f,
                    limb * 0.58f, seg);
        }
        s.Bind(Side(left, "Forearm"), fore, f);
        MeshBuilder h;
        h.SetColour(style.skin);
        const float handLength = (pr.plan == BodyPlan::Quadruped ? 0.1f : 0.14f * pr.armLength) * H;
        // The hand hangs straight down from the wrist in model space whatever the forearm's
        // direction, which suits a rest pose with lowered arms.
        h.PushTranslate(at(hand) + glm::vec3(0, -handLength * 0.5f, 0));
        Block(h, {limb * 0.5f, handLength, limb * 0.8f}, limb * 0.12f, seg);
        h.Pop();
        s.Bind(Side(left, "Hand"), hand, h);
    }
    // Legs.
    if (pr.plan != BodyPlan::Tail)
        for (const bool left : {true, false}) {
            const std::string_view thigh = left ? bn::kLThigh : bn::kRThigh;
            const std::string_view calf = left ? bn::kLCalf : bn::kRCalf;
            const std::string_view foot = left ? bn::kLFoot : bn::kRFoot;
            MeshBuilder t;
            t.SetColour(style.cloth);
            AddLimb(t, at(thigh), at(calf), limb * 0.62f, limb * 0.5f, seg);
            s.Bind(Side(left, "Thigh"), thigh, t);
            MeshBuilder c;
            c.SetColour(style.armour ? palette::character::kArmour : style.skin);
            AddLimb(c, at(calf), at(foot), limb * 0.5f, limb * 0.4f, seg);
            s.Bind(Side(left, "Calf"), calf, c);
            MeshBuilder f;
            f.SetColour(style.armour ? palette::character::kArmourEdge : style.accent);
            const glm::vec3 p = at(foot);
            // Centring at half the ankle's height puts the sole on y = 0: an ankle at 0.1 gives a
            // block from 0 to 0.1. The minimum thickness takes over for ankles under 2% of the
            // height.
            f.PushTranslate({p.x, p.y * 0.5f, p.z + 0.04f * H});
            Block(f, {limb * 0.8f, std::max(p.y, 0.02f * H), 0.14f * H}, limb * 0.1f, seg);
            f.Pop();
            s.Bind(Side(left, "Foot"), foot, f);
        }
    // Wings: three panels per side, a bony leading edge and a membrane.
    if (pr.plan == BodyPlan::Winged)
        for (const bool left : {true, false}) {
            const std::string_view names[3] = {left ? bn::kLWing : bn::kRWing,
                                               left ? bn::kLWing1 : bn::kRWing1,
                                               left ? bn::kLWing2 : bn::kRWing2};
            const float span = pr.wingspan > 0 ? pr.wingspan : 1.2f * H;
            const float sx = left ? -1.0f : 1.0f;
            for (int k = 0; k < 3; ++k) {
                // The first two panels run to the next wing bone. The last has no bone beyond it,
                // so its tip is extrapolated outwards by 0.16 of the span, with left being -x.
                const glm::vec3 a = at(names[k]);
                const glm::vec3 c =
                    k < 2 ? at(names[k + 1]) : a + glm::vec3(sx * 0.16f * span, -0.02f * span, -0.04f * span);
                MeshBuilder w;
                w.SetColour(style.skin);
                AddLimb(w, a, c, limb * 0.35f * (1.0f - 0.25f * k), limb * 0.3f * (1.0f - 0.25f * k),
                        std::max(4, seg / 2));
                w.SetColour(style.accent);
                // Panels get shorter towards the tip: a span of 10 gives drops of 2.2, 1.7 and
                // 1.2.
                const float drop = span * (0.22f - 0.05f * static_cast<float>(k));
                // A thin membrane slab hanging behind and below the edge.
                w.AddQuad(a, c, c + glm::vec3(0, -drop * 0.4f, -drop), a + glm::vec3(0, -drop * 0.4f, -drop));
                // The same quad with its corners reversed, so the membrane shows from both sides.
                w.AddQuad(a + glm::vec3(0, -drop * 0.4f, -drop), c + glm::vec3(0, -drop * 0.4f, -drop), c, a);
                s.Bind(Side(left, k == 0 ? "Wing" : (k == 1 ? "Wing1" : "Wing2")), names[k], w);
            }
        }
    // Tail: segments tapering to a fin.
    if (pr.plan == BodyPlan::Tail) {
        std::vector<int> chain;
        // Collects the bare tail name, then the name with 1, 2 and so on, stopping at the first
        // one not found. A gap in the numbering cuts the tail short there.
        for (int k = 0;; ++k) {
            const std::string name =
                k == 0 ? std::string(bn::kTail) : std::string(bn::kTail) + std::to_string(k);
            const int i = s.Find(name);
            if (i < 0) break;
            chain.push_back(i);
        }
        const float r0 = pr.hipWidth * H * 0.7f;
        for (std::size_t k = 0; k < chain.size(); ++k) {
            const glm::vec3 a = s.bone(chain[k]).modelPosition;
            // One segment's end radius equals the next one's start radius, so the taper has no
            // steps. With four bones the radii run 1, 0.825, 0.65 and 0.475 of `r0`.
            const float t0 = static_cast<float>(k) / static_cast<float>(chain.size());
            const float t1 = static_cast<float>(k + 1) / static_cast<float>(chain.size());
            MeshBuilder m;
            m.SetColour(k % 2 == 0 ? style.skin : style.skin.Scaled(0.9f));
            if (k + 1 < chain.size()) {
                AddLimb(m, a, s.bone(chain[k + 1]).modelPosition, r0 * (1.0f - 0.7f * t0),
                        r0 * (1.0f - 0.7f * t1), seg);
            } else {
                // The last bone has no successor to reach for and carries the fin instead, set
                // back so that it trails behind the bone.
                m.SetColour(style.accent);
                const float fin = r0 * 2.5f;
                m.PushTranslate(a + glm::vec3(0, 0, -fin * 0.4f));
                m.Extrude({{-fin, -fin * 0.6f}, {0, fin * 0.3f}, {fin, -fin * 0.6f}, {0, -fin * 0.1f}},
                          -r0 * 0.15f, r0 * 0.15f);
                m.Pop();
            }
            // Part numbers start at 0 while the first bone has no number, so "Tail0" sits on the
            // bare tail bone.
            s.Bind("Tail" + std::to_string(k), s.bone(chain[k]).name, m);
        }
    }
}

}  // namespace kit
