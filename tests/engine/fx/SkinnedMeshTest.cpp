/*
 * Checks that a skinned mesh follows its bones: baked vertices, blend shapes, cached bone
 * matrices, binding in copied objects, and saving and loading of skin data. Most tests share a
 * two-bone arm whose scene bones start in the bind pose; a test turns the Lower bone and compares
 * vertices worked out by hand. A mesh vertex goes through its bone's bind pose into bone space,
 * then through the bone's current placement, and a bake finally expresses it relative to the
 * renderer. The file tests save the same arm or write broken JSON and load it through the world's
 * resources.
 */
#include <fstream>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/fx/Mesh.h"
#include "engine/fx/SkinnedMeshRenderer.h"
#include "engine/resources/Resources.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Compares each axis separately. The label is needed because a failure is reported at the lines in
// here, which are the same for each caller.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// An arm of two bones, Upper at the origin and Lower at x 1, with a vertex on each bone and one at the
// elbow shared half and half; blend shape 0 swells every vertex up by 1.
std::shared_ptr<Mesh> MakeArm() {
    auto mesh = std::make_shared<Mesh>("arm");
    mesh->SetVertices({{0.5f, 0, 0}, {1, 0, 0}, {1.5f, 0, 0}});
    mesh->SetTriangles({0, 1, 2});
    // EXPECT is used since the fatal ASSERT forms need a function returning void. Each bone gives
    // its name, the index of its parent (-1 for none) and a bind pose from mesh space to bone
    // space; Lower sits at x 1, so its bind pose moves by -1.
    EXPECT_TRUE(mesh->SetBones({{"Upper", -1, glm::mat4(1.0f)},
                                {"Lower", 0, glm::translate(glm::mat4(1.0f), glm::vec3(-1, 0, 0))}}));
    // Each vertex has four slots of bone index and weight. A slot with weight 0 adds nothing, so
    // the index 0 standing in it is not a real link to Upper.
    EXPECT_TRUE(mesh->SetBoneWeights({{glm::ivec4(0), glm::vec4(1, 0, 0, 0)},
                                      {glm::ivec4(0, 1, 0, 0), glm::vec4(1, 1, 0, 0)},  // normalised to ½ ½
                                      {glm::ivec4(1, 0, 0, 0), glm::vec4(1, 0, 0, 0)}}));
    EXPECT_TRUE(mesh->AddBlendShape({"swell", {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}}, {}}));
    return mesh;
}

class SkinnedMeshTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        body = Make("body");
        upper = Make("Upper", body->transform())->transform();
        lower = Make("Lower", upper)->transform();
        // This matches the bind pose, so at rest placement and bind pose cancel out and the mesh
        // keeps its modelled shape.
        lower->SetLocalPosition({1, 0, 0});
        skin = Make("skin", body->transform())->AddComponent<SkinnedMeshRenderer>();
        skin->SetSharedMesh(MakeArm());
        // The count is the number of mesh bones found by name under body. A fatal failure here
        // keeps the test body from running with unbound bones.
        ASSERT_EQ(skin->BindBonesByName(body->transform()), 2);
    }
    GameObject* body = nullptr;
    Transform* upper = nullptr;
    Transform* lower = nullptr;
    SkinnedMeshRenderer* skin = nullptr;
};

TEST_F(SkinnedMeshTest, PosedArmBakesToTheBentVertices) {
    // The vertices depend on two bones, so no single bone can carry the whole mesh, and -1 says
    // so.
    EXPECT_EQ(skin->rigidBone(), -1);
    ExpectNear(skin->BakeMesh()->vertices()[2], {1.5f, 0, 0}, "bind pose");
    lower->SetLocalEulerAngles({0, 0, 90});  // the forearm turns up about z
    auto baked = skin->BakeMesh();
    ExpectNear(baked->vertices()[0], {0.5f, 0, 0}, "upper arm");
    // The elbow lies on Lower's pivot, so both bones leave it at x 1 and the half and half blend
    // does too.
    ExpectNear(baked->vertices()[1], {1, 0, 0}, "elbow");
    // Relative to Lower the vertex is (0.5, 0, 0); the quarter turn makes it (0, 0.5, 0), and
    // adding the pivot at x 1 gives (1, 0.5, 0).
    ExpectNear(baked->vertices()[2], {1, 0.5f, 0}, "forearm");
    // The pose is already in the vertices, so the bake must carry no skin; otherwise the bones
    // would bend it a second time.
    EXPECT_FALSE(baked->isSkinned());
    EXPECT_TRUE(baked->path().empty());

    // The bake is in the renderer's space: move the whole body and the result is the same.
    body->transform()->SetPosition({5, 0, 3});
    body->transform()->SetEulerAngles({0, 40, 0});
    ExpectNear(skin->BakeMesh()->vertices()[2], {1, 0.5f, 0}, "moved body");
    // A renderer placed apart from the bones bakes them relative to itself.
    skin->transform()->SetLocalPosition({0, 2, 0});
    // The vertex stays where it was while the renderer rises by 2, so its height relative to the
    // renderer is 0.5 - 2 = -1.5.
    ExpectNear(skin->BakeMesh()->vertices()[2], {1, -1.5f, 0}, "renderer above the arm");
}

TEST_F(SkinnedMeshTest, BlendShapeWeightsSwellTheBakedVertices) {
    // Weights run to 100, so 50 applies half of the shape's offset and raises each vertex by 0.5.
    skin->SetBlendShapeWeight(0, 50);
    EXPECT_TRUE(skin->hasActiveBlendShapes());
    lower->SetLocalEulerAngles({0, 0, 90});
    auto baked = skin->BakeMesh();
    ExpectNear(baked->vertices()[0], {0.5f, 0.5f, 0}, "upper arm raised half way");
    // The forearm's offset turns with its bone: up becomes -x.
    ExpectNear(baked->vertices()[2], {0.5f, 0.5f, 0}, "forearm");
    skin->SetBlendShapeWeight(0, 0);
    EXPECT_FALSE(skin->hasActiveBlendShapes());
}

TEST_F(SkinnedMeshTest, BoneMatricesAreWorkedOutOnlyWhenABoneMoved) {
    EXPECT_EQ(skin->boneMatrixComputations(), 0u) << "nothing is computed for a renderer nobody asks";
    // Held as a copy, so it still has the old matrices for comparison after the bone turns.
    const auto first = skin->boneMatrices();
    ASSERT_EQ(first.size(), 2u);
    skin->boneMatrices();
    skin->BakeMesh();
    // Two direct requests and a bake share one computation, because no bone moved in between.
    EXPECT_EQ(skin->boneMatrixComputations(), 1u);
    lower->SetLocalEulerAngles({0, 0, 90});
    const auto second = skin->boneMatrices();
    EXPECT_EQ(skin->boneMatrixComputations(), 2u);
    // Turning Lower doesn't move its parent, so the matrix of Upper must come out exactly the
    // same.
    EXPECT_EQ(first[0], second[0]);
    EXPECT_NE(first[1], second[1]);
    // Each matrix takes a mesh-space point to world space.
    ExpectNear(glm::vec3(second[1] * glm::vec4(1.5f, 0, 0, 1)), {1, 0.5f, 0}, "matrix of Lower");
}

TEST_F(SkinnedMeshTest, RigidPartsFollowTheirOneBone) {
    auto part = std::make_shared<Mesh>("hand");
    part->SetVertices({{1, 0, 0}, {2, 0, 0}, {1, 1, 0}});
    part->SetTriangles({0, 1, 2});
    ASSERT_TRUE(part->SetBones({{"Upper", -1, glm::mat4(1.0f)},
                                {"Lower", 0, glm::translate(glm::mat4(1.0f), glm::vec3(-1, 0, 0))}}));
    ASSERT_TRUE(
        part->SetBoneWeights(std::vector<BoneWeights>(3, {glm::ivec4(1, 0, 0, 0), glm::vec4(1, 0, 0, 0)})));
    // Each vertex hangs wholly on bone 1, so the mesh can be moved by that bone's matrix alone
    // instead of being blended per vertex.
    EXPECT_EQ(part->rigidBone(), 1);
    // The bones are not bound again: this mesh lists Upper and Lower in the same order as the arm,
    // so the renderer's existing bindings still fit.
    skin->SetSharedMesh(part);
    EXPECT_EQ(skin->rigidBone(), 1);
    lower->SetLocalEulerAngles({0, 0, 90});
    auto baked = skin->BakeMesh();
    // From the pivot at x 1 the vertex (2, 0, 0) is (1, 0, 0) and turns to (0, 1, 0), giving (1,
    // 1, 0). The next one, (1, 1, 0), turns to (-1, 0, 0) from the pivot and lands on the origin.
    ExpectNear(baked->vertices()[1], {1, 1, 0}, "rigid vertex");
    ExpectNear(baked->vertices()[2], {0, 0, 0}, "rigid vertex");
    ExpectNear(glm::vec3(skin->boneMatrices()[1] * glm::vec4(2, 0, 0, 1)), {1, 1, 0}, "model matrix");
}

TEST_F(SkinnedMeshTest, CopiesBindTheirOwnBones) {
    GameObject* copy = world.Instantiate(*body);
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->bones().size(), 2u);
    // References to bones inside the copied tree must be redirected to the copied bones. Left
    // pointing at the source, both skins would bend together.
    EXPECT_EQ(copied->bones()[1].Get(), copy->transform()->Find("Upper/Lower"));
    copy->transform()->Find("Upper/Lower")->SetLocalEulerAngles({0, 0, 90});
    ExpectNear(copied->BakeMesh()->vertices()[2], {1, 0.5f, 0}, "copy follows its own bones");
    ExpectNear(skin->BakeMesh()->vertices()[2], {1.5f, 0, 0}, "the original is untouched");
}

class SkinFileTest : public testing_support::WorldTest {
protected:
    void SetUp() override { world.resources().SetRoot(dir.path()); }
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir.path() / name) << text; }
    testing_support::TempDir dir;
};

TEST_F(SkinFileTest, SkinnedMeshesRoundTripAndBadSkinsSayWhy) {
    std::string error;
    ASSERT_TRUE(MakeArm()->Save(dir.path() / "arm.mesh", error)) << error;
    auto arm = world.resources().Load<Mesh>("arm");
    ASSERT_TRUE(arm);
    ASSERT_EQ(arm->bones().size(), 2u);
    EXPECT_EQ(arm->bones()[1].name, "Lower");
    EXPECT_EQ(arm->bones()[1].parent, 0);
    // Exact comparison works as the matrix holds just 0, 1 and -1.
    EXPECT_EQ(arm->bones()[1].bindPose, glm::translate(glm::mat4(1.0f), glm::vec3(-1, 0, 0)));
    ASSERT_EQ(arm->boneWeights().size(), 3u);
    // The elbow was given weights 1 and 1, so what is saved and loaded is the normalised form.
    EXPECT_FLOAT_EQ(arm->boneWeights()[1].weights[0], 0.5f);
    EXPECT_EQ(arm->GetBlendShapeIndex("swell"), 0);

    struct Case {
        const char* text;
        const char* reason;
    };
    // The rules broken, in order: a parent must come before its child in the list, a bone index
    // must be inside it, indices and weights need each other, and a blend shape must cover each
    // vertex.
    const Case bad[] = {
        {R"({"vertices": [[0,0,0]], "bones": [{"name": "a", "parent": 3}]})", "not an earlier bone"},
        {R"({"vertices": [[0,0,0]], "bones": [{"name": "a"}], "boneIndices": [[2]], "boneWeights": [[1]]})",
         "vertex 0 names bone"},
        {R"({"vertices": [[0,0,0]], "bones": [{"name": "a"}], "boneIndices": [[0]]})", "come together"},
        {R"({"vertices": [[0,0,0]], "blendShapes": [{"name": "s", "vertices": []}]})",
         "one offset per vertex"},
    };
    int n = 0;
    for (const Case& c : bad) {
        const std::string name = "bad" + std::to_string(n++);
        Write(name + ".mesh", c.text);
        // A new capture per case, so a reason logged for an earlier file can't satisfy this one.
        testing_support::LogCapture log;
        EXPECT_FALSE(world.resources().Load<Mesh>(name)) << c.text;
        EXPECT_TRUE(log.Contains(c.reason)) << c.text;
    }
}

}  // namespace
