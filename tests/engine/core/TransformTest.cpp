/*
 * Checks how a Transform turns Euler angles, local placement and parent links into world
 * placement, how the hierarchy is edited and searched, and how LookAt aims. The tests build small
 * trees with Make, change local or world values on one node, then read the result back from that
 * node or from a relative. Later checks in a test often build on the state earlier ones left, so
 * statement order matters. Vectors are compared through Near, while handles, indexes and one
 * rotation are compared exactly.
 */
#include <glm/gtc/epsilon.hpp>

#include "support/Harness.h"

using namespace engine;

namespace {

// Absolute tolerance per component, wide enough for the rounding of a few float rotations on
// coordinates of around ten.
constexpr float kEps = 1e-4f;

::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float eps = kEps) {
    // All three components must be within eps. Returning an AssertionResult instead of a bool lets
    // a failed EXPECT_TRUE print both vectors.
    if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

class TransformTest : public testing_support::WorldTest {};

TEST_F(TransformTest, EulerAnglesFollowTheLeftHandedZxyConvention) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward;
    };
    // The single-axis rows fix the signs: positive yaw turns forward to +x and positive pitch tips
    // it down to -y. Roll turns about forward itself and so leaves it alone, which is why the
    // expected value for {30, 45, 10}, about (0.61, -0.5, 0.61), has no term for the 10.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}},
        {{0, 90, 0}, {1, 0, 0}},
        {{0, -90, 0}, {-1, 0, 0}},
        {{90, 0, 0}, {0, -1, 0}},
        {{-90, 0, 0}, {0, 1, 0}},
        {{0, 0, 90}, {0, 0, 1}},
        {{30, 45, 10},
         {std::cos(glm::radians(30.f)) * std::sin(glm::radians(45.f)), -std::sin(glm::radians(30.f)),
          std::cos(glm::radians(30.f)) * std::cos(glm::radians(45.f))}},
    };
    for (const Case& c : cases) {
        const glm::quat q = Transform::EulerToQuat(c.euler);
        EXPECT_TRUE(Near(q * glm::vec3(0, 0, 1), c.forward))
            << c.euler.x << "," << c.euler.y << "," << c.euler.z;
        // Round trip through angles gives the same rotation.
        const glm::quat back = Transform::EulerToQuat(Transform::QuatToEuler(q));
        // A quaternion and its negation are the same rotation, so the dot product may come out
        // near -1 as well as 1; taking abs accepts both.
        EXPECT_GT(std::abs(glm::dot(q, back)), 1 - 1e-5f);
    }
    EXPECT_TRUE(Near(Transform::QuatToEuler(Transform::EulerToQuat({30, 45, 10})), {30, 45, 10}, 1e-3f));
    // An angle put in as -90 is read back as 270, so callers must not expect the sign they wrote
    // to survive the trip through a quaternion.
    EXPECT_TRUE(Near(Transform::QuatToEuler(Transform::EulerToQuat({0, -90, 0})), {0, 270, 0}, 1e-3f));
}

TEST_F(TransformTest, WorldPlacementComposesThroughParents) {
    Transform* p = Make("p")->transform();
    p->SetLocalPosition({10, 0, 0});
    p->SetLocalEulerAngles({0, 90, 0});
    p->SetLocalScale({2, 2, 2});
    Transform* c = Make("c", p)->transform();
    c->SetLocalPosition({0, 0, 1});

    // The child's offset (0, 0, 1) is scaled to (0, 0, 2), turned by the parent's yaw to (2, 0,
    // 0), then moved by 10 to x 12. Another order of scale, turn and move would give another
    // point.
    EXPECT_TRUE(Near(c->position(), {12, 0, 0})) << "one unit forward of a parent turned right and scaled 2";
    EXPECT_TRUE(Near(c->forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(c->lossyScale(), {2, 2, 2}));
    EXPECT_TRUE(Near(p->TransformPoint({0, 0, 1}), {12, 0, 0}));
    EXPECT_TRUE(Near(p->InverseTransformPoint({12, 0, 0}), {0, 0, 1}));
    EXPECT_TRUE(Near(p->TransformDirection({0, 0, 1}), {1, 0, 0})) << "directions ignore scale";
    EXPECT_TRUE(Near(p->TransformVector({0, 0, 1}), {2, 0, 0})) << "vectors take scale";
    EXPECT_TRUE(Near(p->InverseTransformDirection({1, 0, 0}), {0, 0, 1}));

    // Setting a world position must be solved back into parent space: the offset from the parent
    // is (0, 5, 0), yaw leaves it as it is, and dividing by the scale of 2 gives 2.5.
    c->SetPosition({10, 5, 0});
    EXPECT_TRUE(Near(c->localPosition(), {0, 2.5f, 0}));
    // The child's world position was read above, so a cached value exists by now. It must be
    // dropped when the parent moves: 2.5 times the scale of 2 gives y 5 over the new origin.
    p->SetLocalPosition({0, 0, 0});
    EXPECT_TRUE(Near(c->position(), {0, 5, 0})) << "moving the parent moves the cached child";
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalPlacementAsAsked) {
    Transform* a = Make("a")->transform();
    a->SetLocalPosition({5, 0, 0});
    a->SetLocalEulerAngles({0, 90, 0});
    Transform* x = Make("x")->transform();
    x->SetLocalPosition({1, 2, 3});

    // With true the world placement stays and the local one is recomputed: the offset (-4, 2, 3)
    // from a, with a's yaw undone, becomes (-3, 2, -4).
    ASSERT_TRUE(x->SetParent(a, true));
    EXPECT_TRUE(Near(x->position(), {1, 2, 3}));
    EXPECT_TRUE(Near(x->forward(), {0, 0, 1}));

    Transform* y = Make("y")->transform();
    y->SetLocalPosition({1, 2, 3});
    // With false the local numbers stay and the world placement jumps: (1, 2, 3) under a lands at
    // (8, 2, -1).
    ASSERT_TRUE(y->SetParent(a, false));
    EXPECT_TRUE(Near(y->localPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(y->position(), a->TransformPoint({1, 2, 3})));

    ASSERT_TRUE(x->SetParent(nullptr, true));
    EXPECT_TRUE(Near(x->position(), {1, 2, 3}));
    EXPECT_EQ(x->parent(), nullptr);
}

TEST_F(TransformTest, CyclesAreRefused) {
    testing_support::LogCapture log;
    Transform* a = Make("a")->transform();
    Transform* b = Make("b", a)->transform();
    Transform* c = Make("c", b)->transform();
    // Refusal has to cover a distant descendant as well as the node itself, and leave the existing
    // links as they were; a loop would have no root for world placement to start from.
    EXPECT_FALSE(a->SetParent(c));
    EXPECT_FALSE(a->SetParent(a));
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(c->parent(), b);
    EXPECT_TRUE(log.Contains("own descendant"));
}

TEST_F(TransformTest, SiblingOrderAndPathLookup) {
    Transform* root = Make("root")->transform();
    Transform* a = Make("a", root)->transform();
    Transform* b = Make("b", root)->transform();
    Transform* c = Make("c", root)->transform();
    Make("deep", b);
    EXPECT_EQ(c->GetSiblingIndex(), 2);
    // The order goes from a, b, c to c, a, b, and then to b, c, a once b is put at index 0. Moving
    // one child shifts the indexes of its siblings.
    c->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), c);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    b->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), b);
    a->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(2), a);

    EXPECT_EQ(root->Find("b/deep")->gameObject()->name(), "deep");
    EXPECT_EQ(root->Find("deep"), nullptr) << "each step looks among direct children only";
    EXPECT_EQ(root->FindDeep("deep")->gameObject()->name(), "deep");
    // An empty path has no steps to take, so the search ends where it began, while a step that
    // matches no child gives null.
    EXPECT_EQ(root->Find(""), root);
    EXPECT_EQ(root->Find("b/missing"), nullptr);

    b->gameObject()->SetActive(false);
    EXPECT_NE(root->Find("b/deep"), nullptr) << "transform lookup includes inactive objects";
    EXPECT_EQ(world.Find("root/b/deep"), nullptr) << "the global lookup sees active objects only";
    b->gameObject()->SetActive(true);
    EXPECT_EQ(world.Find("root/b/deep")->name(), "deep");
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    Transform* t = Make("t")->transform();
    t->SetPosition({1, 1, 1});
    // From (1, 1, 1) the last two targets lie straight up and straight down. There forward is
    // parallel to world up, so the usual cross product of the two is zero and another side axis
    // has to be found.
    const glm::vec3 targets[] = {{1, 1, 10}, {-5, 1, 1}, {4, 5, 6}, {1, 10, 1}, {1, -3, 1}};
    for (const glm::vec3& target : targets) {
        t->LookAt(target);
        EXPECT_TRUE(Near(t->forward(), glm::normalize(target - glm::vec3(1, 1, 1))));
    }
    t->LookAt({10, 1, 1});
    EXPECT_TRUE(Near(t->up(), {0, 1, 0})) << "up stays as close to world up as it can";
    const glm::quat before = t->rotation();
    // The direction to its own position has zero length and can't be normalised. The rotation must
    // be left untouched, hence the exact comparison instead of Near.
    t->LookAt(t->position());
    EXPECT_EQ(t->rotation(), before) << "looking at itself changes nothing";
}

}  // namespace
