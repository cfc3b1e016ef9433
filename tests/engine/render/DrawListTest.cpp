/*
 * Checks what a frame's draw list holds: which renderers enter it, in what order, with which
 * material state, bones or baked mesh, and whether the shadow matrix covers the view. Scenes are
 * built from boxes, particle systems or a small skinned mesh, then collected through a camera, and
 * the resulting items are compared by mesh name, count or field. Items read the scene as it stands
 * at the call, so a test that changes an object collects again before checking. The shadow matrix
 * tests need no renderers: they project points through the matrix and look at where these land.
 */
#include "engine/fx/Material.h"
#include "engine/fx/Mesh.h"
#include "engine/fx/MeshFilter.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/SkinnedMeshRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameEffects.h"
#include "engine/ui/Canvas.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Gives each test a camera with default pose and settings, so a box at positive z lies in front of
// it. Helpers build boxes and turn the collected items into names that can be compared as a list.
class DrawListTest : public testing_support::WorldTest {
protected:
    Camera* cam = nullptr;
    void SetUp() override { cam = Make("cam")->AddComponent<Camera>(); }

    // Puts filter, mesh and renderer on one object. The default cube is for boxes that are only
    // counted or expected to be absent; a test that identifies items by name passes a mesh from
    // Named.
    GameObject* Box(const std::string& name, glm::vec3 at, std::vector<std::shared_ptr<Material>> materials,
                    std::shared_ptr<Mesh> mesh = Mesh::MakeCube()) {
        GameObject* go = Make(name);
        go->transform()->SetPosition(at);
        go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        go->AddComponent<MeshRenderer>()->SetSharedMaterials(materials);
        return go;
    }
    static std::shared_ptr<Material> Mat(const char* shader, glm::vec4 colour = glm::vec4(1.0f)) {
        auto m = std::make_shared<Material>(shader);
        m->SetColor(colour);
        return m;
    }
    static std::vector<std::string> Names(const std::vector<DrawItem>& items) {
        std::vector<std::string> out;
        // Items without a mesh get a fixed label, so the name is never read through a null
        // pointer.
        for (const DrawItem& i : items)
            out.push_back(i.mesh ? i.mesh->name() : "dynamic");
        return out;
    }
    std::vector<DrawItem> list_shadows() {
        DrawList list;
        return list.ShadowCasters(world, -1);
    }
    // Starts from a new list on every call, so nothing carries over between two collections in one
    // test. The aspect is fixed at 1, which makes the view as wide as it is high whatever the
    // screen size.
    DrawList Collect(const FrameEffects* effects = nullptr) {
        DrawList list;
        list.Collect(world, *cam, 1.0f, effects);
        return list;
    }
};

std::shared_ptr<Mesh> Named(const char* name) {
    auto m = Mesh::MakeCube();
    m->SetName(name);
    return m;
}

TEST_F(DrawListTest, AModelOnACanvasIsLeftToTheCanvas) {
    GameObject* canvas = Make("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* shown = Box("shown", {0, 0, 5}, {Mat("Standard")}, Named("shown"));
    shown->transform()->SetParent(canvas->transform(), true);
    Box("world", {0, 0, 6}, {Mat("Standard")}, Named("world"));
    EXPECT_EQ(Names(Collect().opaque), std::vector<std::string>{"world"});
    EXPECT_EQ(Names(list_shadows()), std::vector<std::string>{"world"});
    std::vector<DrawItem> items;
    // The canvas's model is absent from both the view and the shadow casters, yet its items can
    // still be built directly from the renderer.
    DrawList::ModelItems(*shown->GetComponent<MeshRenderer>(), items);
    EXPECT_EQ(Names(items), std::vector<std::string>{"shown"}) << "the canvas draws it";
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(Names(Collect().opaque), (std::vector<std::string>{"shown", "world"})) << "a disabled canvas is no canvas";
}

TEST_F(DrawListTest, ParticlesNearTheLensCannotCoverTheScreenManyTimesOver) {
    // The camera looks down +z with a 60° view at aspect 1: at depth 10 the view is 2·10·tan 30° high.
    const float viewAt10 = 20.0f * std::tan(glm::radians(30.0f));
    struct Case {
        const char* what;
        int count;
        float size;
        float drawn;
    };
    // At depth 10 the view is about 11.55 high, so its area is 133.3 and one particle covers 25 /
    // 133.3 = 0.1875 of it. Ten cover 1.875 views and keep their size, while twenty cover 3.75 and
    // shrink. Area grows with the square of the size, hence the square root in the expected value.
    const float cover = 25.0f / (viewAt10 * viewAt10);  // one 5-unit particle's share of the view
    const Case cases[] = {
        {"a small particle keeps its size", 1, 1.0f, 1.0f},
        {"one huge particle is drawn at half the view's height", 1, 40.0f, 0.5f * viewAt10},
        {"a few big ones within the budget keep their size", 10, 5.0f, 5.0f},
        {"past the budget every particle shrinks alike", 20, 5.0f,
         5.0f * std::sqrt(DrawList::kParticleCoverBudget / (20.0f * cover))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* go = Make("smoke");
        go->transform()->SetPosition({0, 0, 10});
        auto* ps = go->AddComponent<ParticleSystem>();
        // Without automatic play, and with a point shape, no speed and a long life, the particles
        // are exactly those emitted below, all at depth 10. The expected sizes hold only for that
        // depth.
        ps->SetPlayOnAwake(false);
        ps->SetShape(ParticleShape::Point);
        ps->SetStartSpeed(0.0f);
        ps->SetStartLifetime(100.0f);
        ps->SetStartSize(c.size);
        ps->SetMaxParticles(c.count);
        ps->Emit(c.count);
        const DrawList list = Collect();
        ASSERT_EQ(list.dynamic.size(), 1u);
        const DynamicBatch& batch = list.dynamic[0];
        EXPECT_TRUE(batch.billboards);
        ASSERT_EQ(batch.vertices.size(), static_cast<std::size_t>(c.count) * 4);
        // Each particle is a quad of four vertices in a row, and the distance from its first to
        // its last corner is one side, which equals the drawn size.
        for (std::size_t q = 0; q < batch.vertices.size(); q += 4)
            EXPECT_NEAR(glm::length(batch.vertices[q + 3].position - batch.vertices[q].position), c.drawn, 1e-3f);
        // The object must go before the next case, or the next collection would find two batches.
        world.DestroyImmediate(go);
    }
}

TEST_F(DrawListTest, OpaqueGoesFrontToBackAndBlendedBackToFront) {
    Box("far", {0, 0, 30}, {Mat("Standard")}, Named("far"));
    Box("near", {0, 0, 5}, {Mat("Standard")}, Named("near"));
    Box("glassFar", {1, 0, 20}, {Mat("Unlit/Transparent")}, Named("glassFar"));
    // The shader is the same as that of the opaque boxes; the alpha of 0.5 alone moves this one to
    // the blended list.
    Box("glassNear", {1, 0, 8}, {Mat("Standard", {1, 1, 1, 0.5f})}, Named("glassNear"));
    const DrawList list = Collect();
    EXPECT_EQ(Names(list.opaque), (std::vector<std::string>{"near", "far"}));
    // Blending mixes with what is already drawn, so the box at 20 has to come before the one at 8.
    EXPECT_EQ(Names(list.transparent), (std::vector<std::string>{"glassFar", "glassNear"}));
}

TEST_F(DrawListTest, LeavesOutWhatTheCameraCannotSeeOrMasksOut) {
    Box("behind", {0, 0, -10}, {Mat("Standard")});
    Box("beyond", {0, 0, 2000}, {Mat("Standard")});
    // At depth 10 the view reaches only about 5.8 units to each side, so x = 500 is far outside
    // it.
    Box("aside", {500, 0, 10}, {Mat("Standard")});
    GameObject* hidden = Box("hidden", {0, 0, 10}, {Mat("Standard")});
    hidden->SetLayer(9);
    GameObject* off = Box("off", {0, 0, 10}, {Mat("Standard")});
    off->GetComponent<MeshRenderer>()->SetEnabled(false);
    GameObject* inactive = Box("inactive", {0, 0, 10}, {Mat("Standard")});
    inactive->SetActive(false);
    Box("seen", {0, 0, 10}, {Mat("Standard")}, Named("seen"));
    // Clears bit 9 and keeps the other layers, which leaves out the hidden box only.
    cam->SetCullingMask(~(1 << 9));
    EXPECT_EQ(Names(Collect().opaque), (std::vector<std::string>{"seen"}));
    cam->SetCullingMask(1 << 9);
    EXPECT_EQ(Collect().opaque.size(), 1u) << "only layer 9";
}

TEST_F(DrawListTest, EachSubMeshTakesItsOwnMaterialSlot) {
    auto mesh = Mesh::MakeCube();
    // A copy of the indices, since the next call replaces those of sub-mesh 0 while the rest are
    // still needed for sub-mesh 1.
    const auto tris = mesh->triangles();
    mesh->SetTriangles({tris.begin(), tris.begin() + 18}, 0);
    mesh->SetTriangles({tris.begin() + 18, tris.end()}, 1);
    auto body = Mat("Standard", {0.4f, 0.5f, 0.6f, 1});
    auto glow = Mat("Standard", {1, 0.3f, 0.2f, 1});
    // On an opaque material this value drives a glow: at 3 the colour is added as emission, at 0
    // nothing is. The body material never sets it and must stay without emission.
    glow->SetFloat("_Opacity", 3);
    glow->SetFloat("_Wobble", 7);  // unknown: kept, ignored
    GameObject* giant = Make("giant");
    giant->transform()->SetPosition({0, 0, 10});
    auto* skin = giant->AddComponent<SkinnedMeshRenderer>();
    skin->SetSharedMesh(mesh);
    skin->SetSharedMaterials({body, glow});
    const DrawList list = Collect();
    ASSERT_EQ(list.opaque.size(), 2u);
    EXPECT_EQ(list.opaque[0].material, body);
    EXPECT_EQ(list.opaque[1].material, glow);
    EXPECT_EQ(list.opaque[1].subMesh, 1);
    EXPECT_EQ(list.opaque[0].state.emission, glm::vec3(0.0f));
    EXPECT_GT(list.opaque[1].state.emission.x, 0.9f) << "full glow adds the colour";
    glow->SetFloat("_Opacity", 0);
    EXPECT_EQ(Collect().opaque[1].state.emission, glm::vec3(0.0f));
}

TEST_F(DrawListTest, MaterialsReadTheirShaderAndProperties) {
    struct Case {
        const char* shader;
        glm::vec4 colour;
        bool lit;
        BlendMode blend;
    };
    for (const Case& c : {Case{"Standard", {1, 1, 1, 1}, true, BlendMode::Opaque},
                          Case{"Unlit/Color", {1, 1, 1, 1}, false, BlendMode::Opaque},
                          Case{"Standard", {1, 1, 1, 0.4f}, true, BlendMode::Alpha},
                          Case{"Legacy Shaders/Transparent/Diffuse", {1, 1, 1, 1}, true, BlendMode::Alpha},
                          Case{"Particles/Additive", {1, 1, 1, 1}, false, BlendMode::Additive},
                          Case{"Mobile/Particles/Alpha Blended", {1, 1, 1, 1}, false, BlendMode::Alpha}}) {
        const MaterialState s = MaterialState::From(Mat(c.shader, c.colour).get());
        EXPECT_EQ(s.lit, c.lit) << c.shader;
        EXPECT_EQ(s.blend, c.blend) << c.shader;
    }
    // The colour's alpha is 1 here, so it is the mode that makes the material blended. Opacity
    // then scales alpha, 1 * 0.3 = 0.3, where on an opaque material it would set the glow.
    auto seeThrough = Mat("Standard");
    seeThrough->SetFloat("_Mode", 3);
    seeThrough->SetFloat("_Opacity", 0.3f);
    const MaterialState s = MaterialState::From(seeThrough.get());
    EXPECT_EQ(s.blend, BlendMode::Alpha);
    EXPECT_NEAR(s.color.w, 0.3f, 1e-5f) << "opacity of a blended material multiplies its alpha";
    // A renderer slot may hold no material; the state then falls back to lit and white.
    const MaterialState none = MaterialState::From(nullptr);
    EXPECT_TRUE(none.lit);
    EXPECT_EQ(none.color, glm::vec4(1.0f));
}

TEST_F(DrawListTest, OutlinesReachTheRenderersBelowTheirObject) {
    GameObject* giant = Make("giant");
    GameObject* arm = Box("arm", {0, 0, 10}, {Mat("Standard")}, Named("arm"));
    arm->transform()->SetParent(giant->transform(), true);
    Box("house", {2, 0, 12}, {Mat("Standard")}, Named("house"));
    FrameEffects fx;
    // The outline names the parent, which has no renderer of its own. Items carry an index into
    // this list, so the arm below it gets 0 and the unrelated house gets -1 for none.
    fx.outlines.push_back({giant, {1, 1, 1, 1}, 3});
    const DrawList list = Collect(&fx);
    ASSERT_EQ(list.opaque.size(), 2u);
    for (const DrawItem& i : list.opaque)
        EXPECT_EQ(i.outline, i.mesh->name() == "arm" ? 0 : -1) << i.mesh->name();
}

TEST_F(DrawListTest, ShadowCastersLeaveOutRenderersThatCastNone) {
    Box("caster", {0, 0, 10}, {Mat("Standard")});
    GameObject* flat = Box("flat", {0, 0, 10}, {Mat("Standard")});
    flat->GetComponent<MeshRenderer>()->SetShadowCastingMode(ShadowCastingMode::Off);
    GameObject* ghost = Box("ghost", {0, 0, 10}, {Mat("Standard")});
    ghost->GetComponent<MeshRenderer>()->SetShadowCastingMode(ShadowCastingMode::ShadowsOnly);
    Box("glass", {0, 0, 10}, {Mat("Unlit/Transparent")});
    // Of the four boxes, the flat one has casting switched off and the glass is blended, so two
    // cast. The drawn opaque ones are a different pair, the caster and the flat box.
    EXPECT_EQ(DrawList().ShadowCasters(world, -1).size(), 2u) << "the caster and the shadow-only one";
    EXPECT_EQ(Collect().opaque.size(), 2u) << "a shadow-only renderer is not drawn";
}

}  // namespace

namespace {

// Two quads of one mesh, the left bound to bone 0, the right to bone 1 (bind poses at the origin).
std::shared_ptr<Mesh> TwoBoneMesh(int bones) {
    auto mesh = std::make_shared<Mesh>("twoBone");
    // The quads span x from -3 to -1 and from 1 to 3, with y from -1 to 1 in both, so the mesh's
    // centre starts at height 0.
    mesh->SetVertices({{-3, -1, 0}, {-3, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {3, 1, 0}, {3, -1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
    mesh->RecalculateNormals();
    std::vector<MeshBone> list;
    for (int i = 0; i < bones; ++i)
        list.push_back({"b" + std::to_string(i), -1, glm::mat4(1.0f)});
    mesh->SetBones(list);
    std::vector<BoneWeights> w(8);
    // Every vertex follows a single bone with full weight. With one bone all of them use index 0,
    // because index 1 would point past the bone list.
    for (int v = 0; v < 8; ++v)
        w[static_cast<std::size_t>(v)] = {glm::ivec4(v < 4 || bones == 1 ? 0 : 1, 0, 0, 0), glm::vec4(1, 0, 0, 0)};
    mesh->SetBoneWeights(w);
    return mesh;
}

// Sets up a camera and a skinned body whose bones are child objects. A test calls Build first,
// since the pointers are null until then, and may move the bones afterwards to pose the mesh.
class SkinnedDrawTest : public testing_support::WorldTest {
protected:
    Camera* cam = nullptr;
    SkinnedMeshRenderer* skin = nullptr;
    std::vector<Transform*> bones;
    void Build(int boneCount) {
        cam = Make("cam")->AddComponent<Camera>();
        GameObject* body = Make("body");
        for (int i = 0; i < boneCount; ++i) {
            bones.push_back(Make("b" + std::to_string(i), body->transform())->transform());
            // The bind poses are identity matrices, so the mesh appears wherever its bones are;
            // depth 10 brings it into the camera's view.
            bones.back()->SetPosition({0, 0, 10});
        }
        skin = body->AddComponent<SkinnedMeshRenderer>();
        skin->SetSharedMesh(TwoBoneMesh(boneCount));
        // The bones are matched by name, so the objects made above use the same b0, b1 names as
        // the mesh. The mesh has to be set first, as it supplies those names.
        skin->BindBonesByName();
    }
};

TEST_F(SkinnedDrawTest, RigidPartsTakeTheirBonesMatrixAndBentMeshesTheBoneList) {
    Build(1);
    bones[0]->SetPosition({0, 2, 10});
    DrawList list;
    list.Collect(world, *cam, 1.0f, nullptr);
    ASSERT_EQ(list.opaque.size(), 1u);
    EXPECT_EQ(list.opaque[0].bones, nullptr) << "one rigid bone: drawn whole";
    // The fourth column is the translation. With an identity bind pose it is simply the bone's
    // position, including the move made after binding.
    EXPECT_EQ(glm::vec3(list.opaque[0].model[3]), glm::vec3(0, 2, 10));
}

TEST_F(SkinnedDrawTest, BentMeshesGoToTheGpuAndBlendShapesAreBaked) {
    Build(2);
    DrawList list;
    list.Collect(world, *cam, 1.0f, nullptr);
    ASSERT_EQ(list.opaque.size(), 1u);
    // With two bones no single matrix can place the mesh, so the item keeps the shared mesh and
    // carries one matrix for each bone.
    ASSERT_NE(list.opaque[0].bones, nullptr);
    EXPECT_EQ(list.opaque[0].bones->size(), 2u);
    EXPECT_EQ(list.opaque[0].mesh, skin->sharedMesh());

    // One offset for each of the eight vertices, raising it by 1. At weight 100 the offset applies
    // in full, so the heights go from -1..1 to 0..2 and the baked centre sits at 1.
    BlendShape swell{"swell", std::vector<glm::vec3>(8, glm::vec3(0, 1, 0)), {}};
    ASSERT_TRUE(skin->sharedMesh()->AddBlendShape(swell));
    skin->SetBlendShapeWeight(0, 100);
    // The same list is collected into again and must still hold one item, so a collection replaces
    // the previous items and does not add to them.
    list.Collect(world, *cam, 1.0f, nullptr);
    ASSERT_EQ(list.opaque.size(), 1u);
    EXPECT_EQ(list.opaque[0].bones, nullptr);
    EXPECT_NE(list.opaque[0].mesh, skin->sharedMesh()) << "a baked copy";
    EXPECT_NEAR(list.opaque[0].mesh->bounds().center.y, 1.0f, 1e-4f);
    list.EndFrame();
    list.EndFrame();
    // With no shape in effect the item must return to the shared mesh, even though this list has
    // used a baked copy before.
    skin->SetBlendShapeWeight(0, 0);
    list.Collect(world, *cam, 1.0f, nullptr);
    EXPECT_EQ(list.opaque[0].mesh, skin->sharedMesh());
}

}  // namespace

namespace {

// The sun's map must hold every point the camera sees up to the shadow distance, whatever way it looks.
TEST_F(DrawListTest, TheShadowMapCoversTheViewUpToTheShadowDistance) {
    struct Case {
        const char* what;
        glm::vec3 euler;
        float fov;
        float aspect;
        float farPlane;
        glm::vec3 sunEuler;
    };
    const Case cases[] = {
        {"looking down, a portrait view", {90, 0, 0}, 60, 0.5625f, 1500, {50, 30, 0}},
        {"across the city, far plane 30000 near planes away", {14, 0, 0}, 60, 0.5625f, 1500, {50, 30, 0}},
        {"through a scope", {5, 40, 0}, 8, 0.5625f, 1500, {45, 0, 0}},
        {"a landscape view with the sun overhead", {30, -70, 0}, 60, 1.78f, 80, {90, 0, 0}},
    };
    const float shadowDistance = 120.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The camera stands away from the origin, so a matrix that only covered the area around
        // the origin would fail.
        cam->transform()->SetPosition({3, 20, -7});
        cam->transform()->SetEulerAngles(c.euler);
        cam->SetFieldOfView(c.fov);
        cam->SetNearClipPlane(0.05f);
        cam->SetFarClipPlane(c.farPlane);
        GameObject* sun = Make("sun");
        sun->transform()->SetEulerAngles(c.sunEuler);
        const glm::vec3 lightDir = sun->transform()->rotation() * glm::vec3(0, 0, 1);
        const glm::mat4 m = DrawList::ShadowMatrix(*cam, c.aspect, lightDir, shadowDistance, 1024, 150);
        const glm::mat4 inverseView = glm::inverse(DrawList::ViewProjection(*cam, c.aspect));
        // Nothing is seen past the far plane, so the landscape case needs cover only to 80, while
        // the others need the full 120.
        const float reach = std::min(shadowDistance, c.farPlane);
        // Points on the edges and across the view at a few depths up to the reach.
        for (float depth : {0.05f, 1.0f, 30.0f, reach * 0.999f})
            for (float x : {-1.0f, 0.0f, 1.0f})
                for (float y : {-1.0f, 0.0f, 1.0f}) {
                    // Only the near plane is unprojected, at z = -1. Greater depths are reached by
                    // lengthening the ray, which avoids working back through the uneven depth
                    // scale of the projection.
                    glm::vec4 nearPoint = inverseView * glm::vec4(x, y, -1, 1);
                    nearPoint /= nearPoint.w;
                    const glm::vec3 eye = cam->transform()->position();
                    const glm::vec3 forward = cam->transform()->rotation() * glm::vec3(0, 0, 1);
                    const glm::vec3 ray = glm::vec3(nearPoint) - eye;
                    // Depth is measured along the view direction, so the ray is scaled by its
                    // forward part. On the near plane that part is 0.05, so a depth of 30
                    // stretches the ray 600 times, at the corners as in the middle.
                    const glm::vec3 p = eye + ray * (depth / glm::dot(ray, forward));
                    const glm::vec4 clip = m * glm::vec4(p, 1.0f);
                    // Coordinates outside -1 to 1 fall off the map, so a visible point there would
                    // have no shadow depth to compare with.
                    EXPECT_LE(glm::abs(clip.x / clip.w), 1.0f) << depth << " " << x << " " << y;
                    EXPECT_LE(glm::abs(clip.y / clip.w), 1.0f) << depth << " " << x << " " << y;
                    EXPECT_LE(glm::abs(clip.z / clip.w), 1.0f) << depth << " " << x << " " << y;
                }
        // A caster 100 units towards the sun from the view still lands in the map's depth.
        const glm::vec3 centre = cam->transform()->position() + cam->transform()->rotation() * glm::vec3(0, 0, 10);
        // The light travels along lightDir, so subtracting it moves towards the sun. Only the
        // lower depth limit matters here: a caster in front of it would be clipped and cast no
        // shadow.
        const glm::vec4 caster = m * glm::vec4(centre - lightDir * 100.0f, 1.0f);
        EXPECT_GE(caster.z / caster.w, -1.0f);
        world.DestroyImmediate(sun);
    }
}

// Shadow edges shimmer when the map's grid slides under a still scene. To prevent it, the scale
// must not depend on small turns, and the map may shift only by whole texels when the camera
// moves.
TEST_F(DrawListTest, TheShadowMapKeepsItsTexelsWhileTheCameraTurnsOrMovesALittle) {
    cam->SetFieldOfView(60);
    cam->SetNearClipPlane(0.05f);
    cam->SetFarClipPlane(1500);
    cam->transform()->SetPosition({0, 20, 0});
    cam->transform()->SetEulerAngles({20, 10, 0});
    const glm::vec3 lightDir = glm::normalize(glm::vec3(0.3f, -1.0f, 0.5f));
    // Reads the camera's pose at the time of each call, so the calls have to sit between the moves
    // as they do below.
    const auto map = [&] { return DrawList::ShadowMatrix(*cam, 0.5625f, lightDir, 120, 1024, 150); };
    const glm::mat4 before = map();
    cam->transform()->SetEulerAngles({20.3f, 10.4f, 0});
    const glm::mat4 turned = map();
    EXPECT_NEAR(turned[0][0], before[0][0], 1e-6f) << "the same scale after a small turn";
    // After a small move, a point on the ground falls at the same place within its texel.
    cam->transform()->SetPosition({0.37f, 20, 0.21f});
    const glm::mat4 moved = map();
    const glm::vec4 ground(5, 0, 40, 1);
    const auto texel = [](const glm::mat4& m, const glm::vec4& p) {
        const glm::vec4 c = m * p;
        // Maps -1..1 to 0..1, then to 1024 texels, and keeps the fraction: 0.25 becomes 0.625,
        // then texel 640 with fraction 0. A shift by whole texels leaves that fraction unchanged.
        return glm::fract((glm::vec2(c) * 0.5f + 0.5f) * 1024.0f);
    };
    // Both maps share the turned rotation and differ only in position, so a difference here comes
    // from the move alone.
    const glm::vec2 a = texel(turned, ground), b = texel(moved, ground);
    EXPECT_NEAR(a.x, b.x, 0.02f);
    EXPECT_NEAR(a.y, b.y, 0.02f);
}

}  // namespace
