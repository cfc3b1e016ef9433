#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "content/kit/CityPieces.h"
#include "content/kit/Materials.h"
#include "content/kit/MeshBuilder.h"
#include "content/kit/Palette.h"
#include "content/kit/StyleLook.h"
#include "content/kit/Image.h"
#include "content/kit/Textures.h"
#include "engine/fx/Material.h"
#include "engine/fx/Mesh.h"
#include "engine/fx/MeshFilter.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneLook.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Texture.h"
#include "content/kit/KitSceneTest.h"

namespace {

namespace kp = kit::palette;

// How far a drawn colour may stray from the palette, per channel (0..1): about 13 of 255, what an
// eye does not tell apart on a phone in daylight. The renderer's shading or a style's light drifting
// further shows as a washed-out or muddy picture.
constexpr float kTolerance = 0.05f;

float Luma(const glm::vec3& c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; }

std::string Hex(const glm::vec3& c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(kit::Colour::FromVec(c).hex));
    return buf;
}

// One style's palette scene: the player's eye on a roof 30 above the street, a giant at the play
// distance in front of a building, the style's ground under them, drawn with the style's own air
// and sun by the real renderer in a private X server.
struct Scene {
    const char* style;
    kit::Colour skins[2];  // two giants side by side
    kit::Colour wall;      // the building behind them
    kit::Colour ground;
    bool waterGround;  // the harbour's sea: the water material and its picture
    float distance;    // how far ahead the giants stand
};

const Scene kScenes[] = {
    {"city", {kp::character::kSkinSlate, kp::character::kSkinMoss}, kp::city::kWallBlueGrey, kp::city::kRoad, false,
     80.0f},
    {"harbor", {kp::character::kSkinViolet, kp::character::kSkinSlate}, kp::harbour::kWarehouse,
     kp::harbour::kSeaDeep, true, 85.0f},
    {"desert", {kp::character::kSkinClay, kp::character::kSkinMoss}, kp::desert::kAdobe, kp::desert::kSand, false,
     80.0f},
};

class PaletteSceneTest : public kit_test::KitSceneTest, public testing::WithParamInterface<Scene> {
protected:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 480;
    void SetUp() override { OpenScene("palette", kWidth, kHeight); }

    void Place(const std::string& name, const kit::MeshBuilder& b, std::string_view material) {
        engine::GameObject* go = Make(name);
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(b.Build(name));
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
            world.resources().Load<engine::Material>(std::string(material)));
    }

    // The pixel where a world point lands (y down from the top row).
    glm::ivec2 Project(const glm::vec3& p) const {
        const glm::vec4 clip = engine::DrawList::ViewProjection(*camera, camera->aspect()) * glm::vec4(p, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth), static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight)};
    }

    static glm::vec3 Mean(const engine::Texture& t, glm::ivec2 centre, int half) {
        glm::dvec3 sum(0.0);
        int n = 0;
        for (int y = centre.y - half; y <= centre.y + half; ++y)
            for (int x = centre.x - half; x <= centre.x + half; ++x, ++n) {
                const std::uint32_t p = t.PixelAt(x, y);
                sum += glm::dvec3((p >> 24) & 0xFF, (p >> 16) & 0xFF, (p >> 8) & 0xFF) / 255.0;
            }
        return glm::vec3(sum / static_cast<double>(std::max(n, 1)));
    }

    engine::Camera* camera = nullptr;
};

TEST_P(PaletteSceneTest, PaletteObjectsKeepTheirColoursAtPlayDistance) {
    const Scene& scene = GetParam();
    const kit::StyleLook air = kit::StyleLook::For(scene.style);
    // The style's air as a level sets it: its scene look and its sun, the fog the level table gives.
    engine::GameObject* env = Make("env");
    auto* look = env->AddComponent<engine::SceneLook>();
    air.ApplyTo(*look);
    look->Apply();  // as enabling the level's set does
    air.AddSun(world, *env);
    engine::RenderSettings& settings = engine::RenderSettings::Get();
    settings.SetFog(air.fogOn);
    settings.SetFogEndDistance(air.fogEnd);
    ASSERT_FLOAT_EQ(settings.fogStartDistance(), air.fogStart) << "the scene look sets the fog start";

    engine::GameObject* eye = Make("Main Camera");
    camera = eye->AddComponent<engine::Camera>();
    camera->SetClearFlags(engine::CameraClearFlags::Skybox);
    camera->SetFieldOfView(45);
    camera->SetFarClipPlane(1000);
    camera->SetAspect(static_cast<float>(kWidth) / kHeight);
    const glm::vec3 eyeAt(0, 30, 0);
    eye->transform()->SetPosition(eyeAt);
    eye->transform()->LookAt(glm::vec3(0, 8, scene.distance));

    const float d = scene.distance;
    {
        kit::MeshBuilder ground;
        if (scene.waterGround) {
            kit::CityPieces::Water(ground, {400, 400});
        } else {
            ground.SetColour(scene.ground);
            ground.PushTranslate({0, -0.5f, 0});
            ground.Box({400, 1, 400});
            ground.Pop();
        }
        Place("ground", ground, scene.waterGround ? kit::materials::kWater : kit::materials::kVertexLit);
    }
    kit::MeshBuilder props;
    props.SetColour(scene.wall);
    props.PushTranslate({0, 15, d + 25});
    props.Box({44, 30, 14});
    props.Pop();
    for (int i = 0; i < 2; ++i) {
        props.SetColour(scene.skins[i]);
        props.PushTranslate({(i ? 1.0f : -1.0f) * 6.0f, 8, d});
        props.Box({5, 16, 3});
        props.Pop();
    }
    Place("props", props, kit::materials::kVertexLit);

    renderer->Render(world, kWidth, kHeight);
    auto frame = renderer->ReadPixels(kWidth, kHeight);
    ASSERT_NE(frame, nullptr);
    if (const char* keep = std::getenv("COLOSSUS_PALETTE_SHOT"))
        frame->SavePng(std::string(keep) + "-" + scene.style + ".png");

    const glm::vec3 towardsPlayer(0, 0, -1), up(0, 1, 0);
    std::vector<glm::vec3> drawn;
    for (int i = 0; i < 2; ++i) {
        const glm::vec3 at((i ? 1.0f : -1.0f) * 6.0f, 9, d - 1.5f);
        const glm::vec3 c = Mean(*frame, Project(at), 2);
        const glm::vec3 palette = scene.skins[i].rgb();
        const glm::vec3 expected = air.Shade(scene.skins[i], towardsPlayer, glm::distance(eyeAt, at));
        SCOPED_TRACE(std::string("giant ") + Hex(palette) + " drawn " + Hex(c));
        EXPECT_LT(glm::length(expected - palette) / std::sqrt(3.0f), kTolerance) << "the style's light keeps it";
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(c[k], palette[k], kTolerance) << "channel " << k;
        drawn.push_back(c);
    }
    const glm::vec3 wallAt(-14, 20, d + 18);
    const glm::vec3 wall = Mean(*frame, Project(wallAt), 2);
    {
        SCOPED_TRACE("wall " + Hex(scene.wall.rgb()) + " drawn " + Hex(wall));
        const glm::vec3 expected = air.Shade(scene.wall, towardsPlayer, glm::distance(eyeAt, wallAt));
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(wall[k], expected[k], kTolerance) << "channel " << k;
    }
    for (const glm::vec3& giant : drawn) EXPECT_LT(Luma(giant), Luma(wall) - 0.1f) << "the giant is darker than the building";

    // The ground beside the giants, lit from above: its palette colour, not washed towards white.
    const glm::vec3 groundAt(scene.waterGround ? 0.0f : 14.0f, 0, scene.waterGround ? d - 40 : d - 20);
    const int spread = scene.waterGround ? 24 : 2;  // the sea's picture has waves: average over them
    const glm::vec3 ground = Mean(*frame, Project(groundAt), spread);
    glm::vec3 groundColour = scene.ground.rgb();
    if (scene.waterGround) {
        // White vertex colour times the sea picture: the picture's mean is the colour.
        const kit::Image water = kit::WaterImage();
        glm::dvec3 sum(0.0);
        for (int y = 0; y < water.height(); ++y)
            for (int x = 0; x < water.width(); ++x) sum += glm::dvec3(glm::vec3(water.Get(x, y)));
        groundColour = glm::vec3(sum / static_cast<double>(water.width() * water.height()));
    }
    {
        SCOPED_TRACE("ground " + Hex(groundColour) + " drawn " + Hex(ground));
        const glm::vec3 expected = air.Shade(kit::Colour::FromVec(groundColour), up, glm::distance(eyeAt, groundAt));
        const float tolerance = scene.waterGround ? 2 * kTolerance : kTolerance;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(ground[k], expected[k], tolerance) << "channel " << k;
        if (scene.waterGround) {
            EXPECT_GT(ground.z - ground.x, 0.3f) << "the sea is blue";
        }
    }

    // The sky above everything is lighter than all of it.
    const glm::vec3 sky = Mean(*frame, {kWidth / 2, 4}, 3);
    SCOPED_TRACE("sky drawn " + Hex(sky));
    for (const glm::vec3& c : {drawn[0], drawn[1], wall, ground}) EXPECT_GT(Luma(sky), Luma(c) + 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Styles, PaletteSceneTest, testing::ValuesIn(kScenes),
                         [](const testing::TestParamInfo<Scene>& info) { return std::string(info.param.style); });

}  // namespace
