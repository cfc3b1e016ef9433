/*
 * Builds a foggy street, a helicopter and an armoured giant from kit geometry, renders one frame
 * and judges it by average brightness. Place turns each mesh builder into a scene object and adds
 * to a running triangle count, which is held against the level budget before drawing. The frame is
 * then read back, and Mean compares a strip of sky with a patch on the giant.
 */
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "content/kit/Body.h"
#include "content/kit/CityPieces.h"
#include "content/kit/Materials.h"
#include "engine/fx/Material.h"
#include "engine/fx/Mesh.h"
#include "engine/fx/MeshFilter.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Texture.h"
#include "content/kit/KitSceneTest.h"

namespace {

namespace kp = kit::palette;

// A street of kit pieces drawn by the real renderer in a private X server: the pieces must show
// through the city fog as the art direction asks (sky lighter than everything, the giant darker than
// the buildings behind it). Set COLOSSUS_KIT_SHOT to a file to keep the picture.
class KitRenderTest : public kit_test::KitSceneTest {
protected:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 320;
    void SetUp() override { OpenScene("kit", kWidth, kHeight); }

    // Builds the mesh, counts it and hangs it on a new object. The material is loaded from the
    // world's resource root, so OpenScene must have built the materials and set that root first.
    engine::GameObject* Place(const std::string& name, const kit::MeshBuilder& b, std::string_view material,
                              glm::vec3 position = {}, float yaw = 0) {
        engine::GameObject* go = Make(name);
        go->transform()->SetPosition(position);
        go->transform()->SetEulerAngles({0, yaw, 0});
        auto mesh = b.Build(name);
        // The index list holds three entries per triangle.
        triangles += mesh->triangles().size() / 3;
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
            world.resources().Load<engine::Material>(std::string(material)));
        return go;
    }

    // Average colour, 0 to 1 per channel, of the pixels from (x0, y0) up to but not including (x1,
    // y1).
    static glm::vec3 Mean(const engine::Texture& t, int x0, int y0, int x1, int y1) {
        glm::dvec3 sum(0.0);
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) {
                // Red sits in the top byte, then green, then blue; the lowest byte is left out.
                // 0xFF8000FF reads as about (1, 0.5, 0).
                const std::uint32_t p = t.PixelAt(x, y);
                sum += glm::dvec3((p >> 24) & 0xFF, (p >> 16) & 0xFF, (p >> 8) & 0xFF) / 255.0;
            }
        // An empty rectangle gives black instead of a division by zero.
        return glm::vec3(sum / static_cast<double>(std::max(n, 1)));
    }

    // Sum over all Place calls of the running test.
    std::size_t triangles = 0;
};

TEST_F(KitRenderTest, AStreetWithAGiantReadsThroughTheFog) {
    auto& settings = engine::RenderSettings::Get();
    settings.SetFog(true);
    settings.SetFogColor(kp::city::kFog.rgba());
    settings.SetFogStartDistance(20);
    settings.SetFogEndDistance(kit::scale::kCityFogEnd);
    engine::GameObject* cam = Make("Main Camera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(kp::city::kSkyHorizon.rgba());
    camera->SetFieldOfView(50);
    camera->SetFarClipPlane(400);
    cam->transform()->SetPosition({0, 30, -12});
    // The view drops 22 over 82 units of depth, so its centre line crosses the giant's z of 62 at
    // a height of about 10, inside an 18 high body.
    cam->transform()->LookAt(glm::vec3(0, 8, 70));
    Make("Sun")->AddComponent<engine::Light>()->transform()->SetEulerAngles({50, -30, 0});

    {
        kit::MeshBuilder city;
        kit::CityPieces::Ground(city, {300, 300}, kit::CityCell::Grass, kp::city::kTreeLight, 10);
        // The small lift keeps the street off the plane of the grass, where two coplanar surfaces
        // would flicker. Each push needs its pop, or later pieces would inherit the offset.
        city.PushTranslate({0, 0.03f, 60});
        kit::CityPieces::Street(city, 180);
        city.Pop();
        const kit::BuildingShape shapes[] = {kit::BuildingShape::Block,   kit::BuildingShape::Tower,
                                             kit::BuildingShape::Stepped, kit::BuildingShape::LShape,
                                             kit::BuildingShape::Round,   kit::BuildingShape::Warehouse};
        const kit::CityCell facades[] = {kit::CityCell::FacadeOffice, kit::CityCell::FacadeLit,
                                         kit::CityCell::FacadeFlats, kit::CityCell::FacadeShops};
        // Even i stand on the left and odd i on the right, and i / 2 puts each pair 20 further on.
        // Building 7 is a tower at x 18, z 80 with 4 + 35 % 9 = 12 storeys.
        for (int i = 0; i < 12; ++i) {
            kit::BuildingPlan plan;
            plan.shape = shapes[i % 6];
            plan.footprint = {14.0f + static_cast<float>(i % 3) * 3, 14.0f};
            plan.storeys = plan.shape == kit::BuildingShape::Warehouse ? 2 : 4 + (i * 5) % 9;
            plan.wall = kp::city::kWalls[i % 4];
            plan.facade = facades[i % 4];
            plan.seed = static_cast<std::uint32_t>(i + 1);
            const float side = i % 2 == 0 ? -1.0f : 1.0f;
            city.PushTRS({side * 18.0f, 0, 20.0f + static_cast<float>(i / 2) * 20.0f}, {0, side * 90.0f, 0});
            kit::CityPieces::Building(city, plan);
            city.Pop();
        }
        for (int i = 0; i < 4; ++i) {
            city.PushTRS({i % 2 ? 2.0f : -2.0f, 0.15f, 18.0f + 14.0f * static_cast<float>(i)},
                         {0, i % 2 ? 0.0f : 180.0f, 0});
            kit::CityPieces::Car(city, kp::character::kClothes[i % 4]);
            city.Pop();
            city.PushTranslate({7.0f, 0.15f, 20.0f + 20.0f * static_cast<float>(i)});
            kit::CityPieces::Lamp(city);
            city.Pop();
        }
        city.PushTranslate({-30, 0, 110});
        kit::CityPieces::WaterTower(city, 16);
        city.Pop();
        Place("city", city, kit::materials::kCity);
    }
    {
        kit::MeshBuilder heli;
        kit::CityPieces::Helicopter(heli, kp::harbour::kContainerBlue);
        Place("zhishengji", heli, kit::materials::kCity, {14, 22, 45}, -60);
    }
    kit::BodyProportions p;
    p.height = 18;
    kit::Skeleton giant = kit::Skeleton::Humanoid(p);
    kit::BodyStyle style;
    style.skin = kp::character::kSkinClay;
    style.cloth = kp::character::kArmour;
    style.armour = true;
    style.segments = 10;
    kit::DressBody(giant, style);
    for (const kit::BodyPart& part : giant.parts()) {
        const bool eyes = part.name == kit::parts::kEyes;
        // Part geometry is relative to its bone, so the bone's place in the model is added to
        // where the giant stands.
        Place(part.name, part.geometry, eyes ? kit::materials::kGlow : kit::materials::kVertexLit,
              glm::vec3(0, 0, 62) + giant.bone(part.bone).modelPosition, 180);
    }
    EXPECT_LE(triangles, static_cast<std::size_t>(kit::scale::kLevelTriangles));

    renderer->Render(world, kWidth, kHeight);
    auto frame = renderer->ReadPixels(kWidth, kHeight);
    ASSERT_NE(frame, nullptr);
    // Saved ahead of the brightness checks, so a failing picture is kept too.
    if (const char* keep = std::getenv("COLOSSUS_KIT_SHOT")) frame->SavePng(keep);
    const glm::vec3 sky = Mean(*frame, 0, 0, kWidth, 8);
    // A patch 20 wide and 30 high that ends at the frame's centre, where the giant stands.
    const glm::vec3 middle = Mean(*frame, kWidth / 2 - 10, kHeight / 2 - 30, kWidth / 2 + 10, kHeight / 2);
    const float skyLight = sky.x + sky.y + sky.z;
    // The sum of three channels runs to 3, so 2.4 means 0.8 per channel on average, and the 0.3
    // below means 0.1.
    EXPECT_GT(skyLight, 2.4f) << "a light sky";
    EXPECT_LT(middle.x + middle.y + middle.z, skyLight - 0.3f) << "the giant stands out dark against the sky";
}

}  // namespace
