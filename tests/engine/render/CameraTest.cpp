/*
 * Checks how a camera maps between world, viewport and screen space, how the scene's cameras are
 * listed and one is picked as main, and how fog and quality values are clamped. The projection
 * tests set the screen size before computing expected pixels, because an unset aspect follows the
 * screen. Round trips go from a screen point out into the world and back, so they need no
 * hand-computed world positions. The lookup tests change tags, order, enabled state and lifetime
 * step by step, so each expectation depends on the lines above it.
 */
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Screen.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Compares one component at a time, so a failure tells which axis is off. The default tolerance
// suits world units and viewport fractions; checks in pixels pass a wider one.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public testing_support::WorldTest {
protected:
    Camera* MakeCamera(const char* name = "cam") { return Make(name)->AddComponent<Camera>(); }
};

TEST_F(CameraTest, ProjectsOntoTheScreenAndFollowsItsSize) {
    Screen::Get().SetSize(720, 1280);
    Camera* cam = MakeCamera();
    EXPECT_FLOAT_EQ(cam->aspect(), 720.0f / 1280.0f);
    // A point on the view axis lands at half of 720 by 1280, and z comes back as the distance in
    // front of the camera, not as a 0 to 1 depth.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {360, 640, 10});
    // The top edge of a 60 degree view at distance 10 lies tan(30 deg) * 10 above the axis.
    const float top = std::tan(glm::radians(30.0f)) * 10.0f;
    ExpectNear(cam->WorldToViewportPoint({0, top, 10}), {0.5f, 1.0f, 10});
    // The half width is the half height times the aspect: 5.77 * 0.5625 gives about 3.25, which is
    // the left edge and so viewport x 0.
    ExpectNear(cam->WorldToViewportPoint({-top * cam->aspect(), -top, 10}), {0.0f, 0.0f, 10});
    EXPECT_LT(cam->WorldToViewportPoint({0, 0, -5}).z, 0.0f) << "points behind have negative depth";

    Screen::Get().SetSize(1280, 720);
    EXPECT_FLOAT_EQ(cam->aspect(), 1280.0f / 720.0f);
    // An explicit aspect wins over the 1280 by 720 screen, so this has to come after the check
    // that the aspect follows the resize.
    cam->SetAspect(1.0f);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
}

TEST_F(CameraTest, ScreenPointsAndRaysRoundTripForPlacedCameras) {
    struct Case {
        glm::vec3 position, euler;
        float fov;
        bool ortho;
    };
    const Case cameras[] = {
        {{0, 0, 0}, {0, 0, 0}, 60, false},
        {{3, 12, -7}, {25, 140, 0}, 35, false},
        {{-2, 1, 4}, {-10, -60, 15}, 90, false},
        {{0, 5, 0}, {90, 0, 0}, 60, true},
    };
    Screen::Get().SetSize(720, 1280);
    const glm::vec3 screens[] = {
        {360, 640, 0}, {0, 0, 0}, {720, 1280, 0}, {100, 1100, 0}, {655.5f, 12.25f, 0}};
    for (const Case& c : cameras) {
        Camera* cam = MakeCamera();
        cam->transform()->SetPosition(c.position);
        cam->transform()->SetEulerAngles(c.euler);
        cam->SetFieldOfView(c.fov);
        cam->SetOrthographic(c.ortho);
        for (const glm::vec3& s : screens) {
            SCOPED_TRACE(testing::Message() << "camera at " << c.position.y << " fov " << c.fov << " screen "
                                            << s.x << "," << s.y);
            const Ray ray = cam->ScreenPointToRay(s);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            const glm::vec3 hit = ray.GetPoint(25.0f);
            const glm::vec3 back = cam->WorldToScreenPoint(hit);
            EXPECT_NEAR(back.x, s.x, 0.05f);
            EXPECT_NEAR(back.y, s.y, 0.05f);
            // The 25 units run along the ray, not along the view axis, so towards a corner the
            // depth is smaller than 25 and only a lower bound holds here.
            EXPECT_GT(back.z, cam->nearClipPlane());
            // The ray starts on the near plane.
            EXPECT_NEAR(cam->WorldToViewportPoint(ray.origin).z, cam->nearClipPlane(), 1e-4f);
            // Here z is an input, the depth at which to place the point, so 42 must come back
            // unchanged along with the pixel.
            const glm::vec3 world = cam->ScreenToWorldPoint({s.x, s.y, 42.0f});
            ExpectNear(cam->WorldToScreenPoint(world), {s.x, s.y, 42.0f}, 0.05f);
        }
    }
}

TEST_F(CameraTest, MatricesAgreeWithThePointConversions) {
    Camera* cam = MakeCamera();
    cam->transform()->SetPosition({1, 2, 3});
    cam->transform()->SetEulerAngles({20, 30, 0});
    const glm::vec3 p(4, -1, 20);
    const glm::vec4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix() * glm::vec4(p, 1.0f);
    // Dividing by w gives coordinates from -1 to 1, which the checks halve and shift to the
    // viewport's 0 to 1. The undivided w is the view depth, hence its comparison with v.z.
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    const glm::vec3 v = cam->WorldToViewportPoint(p);
    EXPECT_NEAR(ndc.x * 0.5f + 0.5f, v.x, 1e-4f);
    EXPECT_NEAR(ndc.y * 0.5f + 0.5f, v.y, 1e-4f);
    EXPECT_NEAR(clip.w, v.z, 1e-3f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraAndAllAreByDepth) {
    Camera* other = MakeCamera("ui");
    other->SetDepth(5);
    Camera* off = MakeCamera("off");
    off->gameObject()->SetTag("MainCamera");
    // This camera is tagged and precedes the expected one, so a lookup that ignored the enabled
    // state would return it.
    off->SetEnabled(false);
    Camera* main = MakeCamera("main");
    main->gameObject()->SetTag("MainCamera");
    main->SetDepth(-1);
    EXPECT_EQ(Camera::main(), main);
    // Depth -1 sorts before 5 although the other camera was made first, and the disabled one is
    // absent.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{main, other}));
    main->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, TheCameraListFollowsCamerasAsTheyComeGoAndMove) {
    GameObject* rig = Make("rig");
    Camera* first = MakeCamera("first");
    Camera* second = MakeCamera("second");
    first->gameObject()->SetTag("MainCamera");
    second->gameObject()->SetTag("MainCamera");
    first->transform()->SetParent(rig->transform());
    second->transform()->SetParent(rig->transform());
    EXPECT_EQ(Camera::main(), first) << "two tagged cameras: the first in the hierarchy";
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{first, second})) << "equal depths keep scene order";
    // Nothing is created or destroyed here, so the lookup must take its order from the current
    // hierarchy, not from creation.
    second->transform()->SetAsFirstSibling();
    EXPECT_EQ(Camera::main(), second);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{second, first}));
    second->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    second->SetEnabled(true);
    rig->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_TRUE(Camera::allCameras().empty());
    rig->SetActive(true);
    world.Destroy(second->gameObject());
    EXPECT_EQ(Camera::main(), second) << "destruction waits for the frame's end";
    Steps(1);
    EXPECT_EQ(Camera::main(), first);
    first->gameObject()->SetTag("Untagged");
    EXPECT_EQ(Camera::main(), nullptr) << "the tag is read when asked";
    // Losing the tag affects only the choice of main; the camera stays in the list.
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{first});
    world.DestroyImmediate(rig);
    EXPECT_TRUE(Camera::allCameras().empty());
}

TEST_F(CameraTest, FogAndQualitySettings) {
    RenderSettings& rs = RenderSettings::Get();
    EXPECT_FLOAT_EQ(rs.FogFactor(1000), 0.0f) << "fog starts off";
    rs.SetFog(true);
    rs.SetFogStartDistance(10);
    rs.SetFogEndDistance(130);
    EXPECT_FLOAT_EQ(rs.FogFactor(5), 0.0f);
    // The factor is linear between the distances: (70 - 10) / (130 - 10) = 0.5. Before the start
    // it stays at 0 and past the end at 1.
    EXPECT_FLOAT_EQ(rs.FogFactor(70), 0.5f);
    EXPECT_FLOAT_EQ(rs.FogFactor(500), 1.0f);
    // Levels outside the range are clamped, not rejected: 7 becomes the last level and -3 becomes
    // 0.
    rs.SetQualityLevel(7);
    EXPECT_EQ(rs.qualityLevel(), RenderSettings::kQualityLevels - 1);
    rs.SetQualityLevel(-3);
    EXPECT_EQ(rs.qualityLevel(), 0);
    rs.SetShadows(ShadowQuality::Disable);
    EXPECT_EQ(rs.shadows(), ShadowQuality::Disable);
}

}  // namespace
