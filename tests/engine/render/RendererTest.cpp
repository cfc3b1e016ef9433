/*
 * Draws small scenes into a 160 by 120 window and checks the frame that is read back. A test
 * builds objects in the fixture's world, calls Frame() to render and read the pixels, then judges
 * patches with Mean or Lit; patches keep clear of a shape's edges, so a pixel of drift does not
 * matter. Canvas and screen coordinates count y from the bottom, patches count rows from the top:
 * canvas y 0..40 is rows 80..120. At distance 10 one world unit covers about 10.4 pixels, and
 * fewer in proportion further off. Statistics describe a drawn frame, so they are read after
 * Frame().
 */
#include <filesystem>

#include "engine/core/World.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/SkinnedMeshRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/rig/Outline.h"
#include "engine/rig/PostProcessProfile.h"
#include "engine/rig/PostProcessVolume.h"
#include "engine/rig/RigEffects.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/render/RenderFixture.h"

using namespace engine;
using render_test::RenderTest;

namespace {

// The two colours share no channel, so a single channel of a mean tells which surface was drawn.
const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 1};

// Rows 0..h/2 one colour, the rest another: which way up a picture lands.
std::shared_ptr<Texture> TopRedBottomBlue() {
    // Four bytes a pixel, red first, rows from the top: rows 0..3 append 255, 0, 0, 255 and rows
    // 4..7 append 0, 0, 255, 255, which makes 256 bytes.
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool top = y < 4;
            px.insert(px.end(), {static_cast<std::uint8_t>(top ? 255 : 0), 0, static_cast<std::uint8_t>(top ? 0 : 255), 255});
        }
    return Texture::FromPixels(8, 8, std::move(px));
}

TEST_F(RenderTest, ABoxLandsWhereTheCameraProjectsItAndTheCullingMaskHidesItsLayer) {
    Camera* cam = MakeCamera();
    // Three units sideways at distance 10 is about 31 pixels, so the centre lands near column 111.
    // The left side, at x = 2, still lies right of column 80, which leaves the left half of the
    // window empty.
    GameObject* box = Box("box", {3, 0, 10}, Flat(kRed), 2.0f);
    const glm::vec3 s = cam->WorldToScreenPoint({3, 0, 10});
    // Screen points count y from the bottom and frame rows from the top, hence the flip. The box
    // is level with the camera, so here y is 60 either way; at another height the patch would miss
    // without it.
    const int x = static_cast<int>(s.x), y = kHeight - static_cast<int>(s.y);
    auto f = Frame();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->width(), window->width());
    const glm::vec4 at = Mean(*f, x - 4, y - 4, x + 4, y + 4);
    EXPECT_GT(at.x, 0.9f);
    EXPECT_LT(at.y + at.z, 0.1f);
    EXPECT_EQ(Lit(*f, 0, 0, kWidth / 2, kHeight), 0) << "nothing on the left half";

    // The mask holds one bit per layer: ~(1 << 5) draws everything but layer 5, and 1 << 5 draws
    // that layer alone. The last frame shows the box again, so it was the mask that emptied the
    // one before.
    box->SetLayer(5);
    cam->SetCullingMask(~(1 << 5));
    EXPECT_EQ(Lit(*Frame(), x - 4, y - 4, x + 4, y + 4), 0);
    cam->SetCullingMask(1 << 5);
    EXPECT_GT(Mean(*Frame(), x - 4, y - 4, x + 4, y + 4).x, 0.9f);
}

TEST_F(RenderTest, LitSurfacesFaceTheSunBrighterThanTheShade) {
    MakeCamera();
    GameObject* sun = Make("sun");
    sun->AddComponent<Light>();
    // Light travelling along +z, as the camera looks, lights the face towards the camera; turned
    // round it leaves that face in shade.
    Box("box", {0, 0, 10}, Flat({1, 1, 1, 1}, "Standard"), 3.0f);
    // The centre patch sees the face whose normal is -z. Unrotated, the light runs straight
    // against that normal; half a turn about y makes it run along it, so direct light adds nothing
    // and the ambient is what remains.
    sun->transform()->SetEulerAngles({0, 0, 0});
    const float lit = Mean(*Frame(), 76, 56, 84, 64).x;
    sun->transform()->SetEulerAngles({0, 180, 0});
    const float shade = Mean(*Frame(), 76, 56, 84, 64).x;
    EXPECT_GT(lit, shade + 0.3f);
    EXPECT_GT(shade, 0.2f) << "the hemisphere ambient still lights the shade";
}

TEST_F(RenderTest, FogDarkensWithDistanceAndSwitchesOff) {
    MakeCamera();
    // Same size on screen: the far box is four times as far and four times as big.
    Box("near", {-3, 0, 10}, Flat({1, 1, 1, 1}), 2.0f);
    // 12 / 40 equals 3 / 10, so the boxes land about 31 pixels either side of the middle, near
    // columns 49 and 111. Their front faces are 9 and 36 units away: both inside a fog end of 60,
    // the far one beyond an end of 30.
    Box("far", {12, 0, 40}, Flat({1, 1, 1, 1}), 8.0f);
    RenderSettings& rs = world.Service<RenderSettings>();
    rs.SetFog(true);
    // Black fog over white boxes makes one channel enough: the brighter the patch, the less fog
    // lies over it.
    rs.SetFogColor({0, 0, 0, 1});
    rs.SetFogStartDistance(0);
    rs.SetFogEndDistance(60);
    auto f = Frame();
    const float nearLum = Mean(*f, 45, 57, 53, 63).x;
    const float farLum = Mean(*f, 107, 57, 115, 63).x;
    EXPECT_GT(nearLum, farLum + 0.3f);
    EXPECT_GT(farLum, 0.05f) << "inside the fog end the far box still shows";
    rs.SetFogEndDistance(30);
    EXPECT_LT(Mean(*Frame(), 107, 57, 115, 63).x, 0.02f) << "past the end distance: all fog";
    rs.SetFog(false);
    // Both boxes must come back to full white, which shows that the fog and not their shading had
    // dimmed them.
    f = Frame();
    EXPECT_GT(Mean(*f, 107, 57, 115, 63).x, 0.95f);
    EXPECT_GT(Mean(*f, 45, 57, 53, 63).x, 0.95f);
}

TEST_F(RenderTest, TexturesKeepTheirTopRowUpOnMeshesAndCanvases) {
    testing_support::TempDir dir;
    ASSERT_TRUE(TopRedBottomBlue()->SavePng(dir.path() / "updown.png"));
    // The mesh's material names its picture, so the PNG must be on disk and the root set before
    // the name is looked up. The canvas picture is handed over as a texture object and skips the
    // file, so the two halves test different routes.
    world.resources().SetRoot(dir.path());
    MakeCamera();
    // A quad facing the camera whose top corners take v = 0.
    auto mesh = std::make_shared<Mesh>("quad");
    // Bottom left, top left, top right, bottom right: both triangles run clockwise as the camera
    // sees them. Two units at distance 6 are about 35 pixels, so the quad covers rows 25..95 and
    // its colours meet at row 60.
    mesh->SetVertices({{-2, -2, 0}, {-2, 2, 0}, {2, 2, 0}, {2, -2, 0}});
    mesh->SetUV({{0, 1}, {0, 0}, {1, 0}, {1, 1}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    mesh->RecalculateNormals();
    auto mat = Flat({1, 1, 1, 1}, "Unlit/Texture");
    mat->SetMainTexture("updown");
    GameObject* quad = Make("quad");
    quad->transform()->SetPosition({-2.5f, 0, 6});
    quad->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    quad->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);

    GameObject* canvas = PixelCanvas();
    // Canvas y 20..100 is rows 20..100 too, because 120 - 100 = 20, so red and blue meet at row 60
    // here as well.
    RectTransform* rt = Element("raw", canvas, {100, 20}, {50, 80});
    rt->gameObject()->AddComponent<RawImage>()->SetTexture(TopRedBottomBlue());

    auto f = Frame();
    // Mesh on the left, canvas picture on the right; rows count from the top.
    const glm::vec4 meshTop = Mean(*f, 30, 40, 40, 50), meshBottom = Mean(*f, 30, 70, 40, 80);
    EXPECT_GT(meshTop.x, 0.8f);
    EXPECT_GT(meshBottom.z, 0.8f);
    const glm::vec4 uiTop = Mean(*f, 115, 30, 135, 50), uiBottom = Mean(*f, 115, 75, 135, 90);
    EXPECT_GT(uiTop.x, 0.8f);
    EXPECT_LT(uiTop.z, 0.2f);
    EXPECT_GT(uiBottom.z, 0.8f);
}

TEST_F(RenderTest, BlendedSurfacesMixWithWhatLiesBehind) {
    MakeCamera();
    Box("wall", {0, 0, 10}, Flat(kBlue), 6.0f);
    // One layer of half-transparent red over blue gives 0.5 of each. Blending the cube's far side
    // as well would give red 0.75 and blue 0.25, outside the tolerance.
    Box("glass", {0, 0, 5}, Flat({1, 0, 0, 0.5f}, "Unlit/Transparent"), 1.0f);
    const glm::vec4 c = Mean(*Frame(), 76, 56, 84, 64);
    EXPECT_NEAR(c.x, 0.5f, 0.1f);
    EXPECT_NEAR(c.z, 0.5f, 0.1f);
}

TEST_F(RenderTest, CamerasDrawByDepthIntoTheirViewportsWithTheirClearFlags) {
    Camera* back = MakeCamera("back", {0, 1, 0, 1});
    Camera* right = MakeCamera("right", {0, 0, 1, 1});
    right->SetDepth(1);
    // The rectangle is in fractions of the window: half the width starting at 0.5 is columns
    // 80..160. The greater depth makes this camera draw after the back one, whose green would
    // otherwise cover it.
    right->SetRect({0.5f, 0, 0.5f, 1});
    // If this camera were drawn it would come last and fill the window with red, so the green and
    // blue patches also prove that a disabled camera is skipped.
    Camera* off = MakeCamera("off", {1, 0, 0, 1});
    off->SetDepth(2);
    off->SetEnabled(false);
    auto f = Frame();
    EXPECT_GT(Mean(*f, 10, 10, 60, 110).y, 0.9f);
    EXPECT_GT(Mean(*f, 100, 10, 150, 110).z, 0.9f);

    // A depth-only camera keeps the picture below and draws its objects over it.
    right->SetClearFlags(CameraClearFlags::Depth);
    right->SetRect({0, 0, 1, 1});
    Box("box", {0, 0, 10}, Flat(kRed), 2.0f);
    // With an empty mask the back camera still clears to green but draws no objects, so the red in
    // the middle can come from the depth-only camera alone.
    back->SetCullingMask(0);
    f = Frame();
    EXPECT_GT(Mean(*f, 10, 10, 40, 40).y, 0.9f);
    EXPECT_GT(Mean(*f, 77, 57, 83, 63).x, 0.9f);
}

TEST_F(RenderTest, AModelOnACanvasIsDrawnInItsPlaceAmongTheGraphicsAndCutByItsMask) {
    MakeCamera();
    GameObject* canvas = PixelCanvas();
    Element("back", canvas, {0, 0}, {kWidth, kHeight})->gameObject()->AddComponent<Image>()->color = kBlue;
    RectTransform* mask = Element("mask", canvas, {0, 0}, {80, kHeight});
    mask->gameObject()->AddComponent<RectMask2D>();
    // A rectangle without size on the mask's right edge serves as an origin. SetParent with false
    // keeps the model's local position of zero, so the cube is centred at (80, 60), and a scale of
    // 60 makes its unit side 60 pixels.
    RectTransform* point = Element("point", mask->gameObject(), {80, 60}, {0, 0});
    GameObject* model = Box("model", {0, 0, 0}, Flat(kRed), 1.0f);
    model->transform()->SetParent(point->transform(), false);
    model->transform()->SetLocalScale(glm::vec3(60.0f));
    // Made after the mask and on the same parent, so it follows the model in the hierarchy. Its y
    // 50..60 is rows 60..70, inside the part of the cube that the mask leaves.
    Element("front", canvas, {60, 50}, {10, 10})->gameObject()->AddComponent<Image>()->color = glm::vec4(0, 1, 0, 1);
    auto f = Frame();
    // The cube covers x 50..110 and y 30..90 (from the bottom); the mask keeps x below 80.
    EXPECT_GT(Mean(*f, 52, 32, 58, 88).x, 0.9f) << "drawn over the back";
    EXPECT_GT(Mean(*f, 90, 40, 108, 80).z, 0.9f) << "cut by the mask: the back shows";
    EXPECT_GT(Mean(*f, 62, 62, 68, 68).y, 0.9f) << "the graphic after it lies over it";
}

TEST_F(RenderTest, TextGlyphsFillTheirRectangleOnly) {
    // No camera is made: a canvas of this kind is drawn without one, and what lies around it stays
    // dark.
    GameObject* canvas = PixelCanvas();
    RectTransform* rt = Element("label", canvas, {10, 40}, {140, 40});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->text = "Hello 你好";
    text->fontSize = 24;
    text->alignment = TextAnchor::MiddleCenter;
    auto f = Frame();
    // The label spans rows 40..80 from the top of a 120-row window.
    EXPECT_GT(Lit(*f, 10, 40, 150, 80), 60);
    // Ten rows are left free on either side of the label, so the check is for stray glyphs and not
    // for a soft edge.
    EXPECT_EQ(Lit(*f, 0, 0, kWidth, 30), 0);
    EXPECT_EQ(Lit(*f, 0, 90, kWidth, kHeight), 0);
    EXPECT_LE(renderer->stats().uiDrawCalls, 1) << "one label, one glyph page";
}

// Plain rectangles draw with the glyph page, so labels on plain bars, even on two canvases, are one draw.
TEST_F(RenderTest, LabelsOnPlainBarsShareOneDrawAcrossCanvases) {
    GameObject* back = PixelCanvas(0);
    GameObject* front = PixelCanvas(1);
    Element("bar", back, {0, 0}, {kWidth, 40})->gameObject()->AddComponent<Image>()->color = kRed;
    auto* label = Element("label", back, {10, 0}, {140, 40})->gameObject()->AddComponent<Text>();
    label->text = "200";
    label->fontSize = 24;
    Element("second bar", front, {0, 80}, {kWidth, 40})->gameObject()->AddComponent<Image>()->color = kBlue;
    auto f = Frame();
    // Columns 0..8 lie left of the label, which starts at x = 10, so no glyph can tint this patch.
    EXPECT_GT(Mean(*f, 0, 82, 8, 118).x, 0.95f) << "the bar keeps its own colour";
    EXPECT_LT(Mean(*f, 0, 82, 8, 118).z, 0.05f);
    EXPECT_GT(Mean(*f, 0, 2, 8, 38).z, 0.95f);
    // The bar has no green, so the green here comes from the glyphs. Their strokes cover a small
    // part of the patch, which is why the mean need not pass more than 0.02.
    EXPECT_GT(Mean(*f, 10, 80, 150, 120).y, 0.02f) << "the label's white glyphs over the red bar";
    EXPECT_EQ(renderer->stats().uiDrawCalls, 1);
}

TEST_F(RenderTest, MasksClipImagesGroupsFadeThemAndFillsCutThem) {
    GameObject* canvas = PixelCanvas();
    RectTransform* mask = Element("mask", canvas, {0, 0}, {80, 120});
    mask->gameObject()->AddComponent<RectMask2D>();
    // Twice as wide as its mask: columns 0..80 show and 80..160 are cut. Canvas y 60..120 is rows
    // 0..60.
    RectTransform* inside = Element("inside", mask->gameObject(), {0, 60}, {160, 60});
    inside->gameObject()->AddComponent<Image>()->color = kRed;
    // Bottom half: a blue image faded by a group, and a bar filled to its half.
    RectTransform* faded = Element("faded", canvas, {0, 0}, {80, 60});
    faded->gameObject()->AddComponent<Image>()->color = kBlue;
    // The group halves the image's alpha, and over the black window full blue then reads 0.5.
    faded->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    RectTransform* bar = Element("bar", canvas, {80, 0}, {80, 60});
    auto* fill = bar->gameObject()->AddComponent<Image>();
    fill->color = kRed;
    fill->type = Image::Type::Filled;
    // Half of columns 80..160 leaves 80..120 drawn, so the patches stop at 118 and start again at
    // 122.
    fill->SetFillAmount(0.5f);
    auto f = Frame();
    EXPECT_GT(Mean(*f, 5, 5, 75, 55).x, 0.95f) << "inside the mask";
    EXPECT_EQ(Lit(*f, 82, 0, kWidth, 58), 0) << "clipped by the mask";
    EXPECT_NEAR(Mean(*f, 5, 65, 75, 115).z, 0.5f, 0.05f);
    EXPECT_GT(Mean(*f, 82, 65, 118, 115).x, 0.95f);
    EXPECT_EQ(Lit(*f, 122, 62, kWidth, kHeight), 0) << "the unfilled half";
    EXPECT_LE(renderer->stats().uiDrawCalls, 1) << "untextured images share one batch";
}

TEST_F(RenderTest, ShadowsFallAtQualityTwoUnlessTheGameSwitchesThemOff) {
    Camera* cam = MakeCamera();
    cam->transform()->SetPosition({0, 10, 0});
    cam->transform()->SetEulerAngles({90, 0, 0});
    GameObject* ground = Box("ground", {0, -1, 0}, Flat({0.5f, 0.5f, 0.5f, 1}, "Standard"));
    ground->transform()->SetLocalScale({30, 0.1f, 30});
    Box("caster", {0, 3, 0}, Flat({0.5f, 0.5f, 0.5f, 1}, "Standard"), 2.0f);
    GameObject* sun = Make("sun");
    sun->AddComponent<Light>();
    // At 45 degrees the light moves one unit along +z for each unit it falls. The caster's centre
    // is about 4 units above the ground, so its shadow is centred near z = 4, some 37 rows above
    // the middle. The caster itself covers about rows 43..77, between the two patches.
    sun->transform()->SetEulerAngles({45, 0, 0});
    RenderSettings& rs = world.Service<RenderSettings>();
    // Screen up is +z: the shadow lies above the caster, the lit patch below.
    auto contrast = [&] {
        auto f = Frame();
        return Mean(*f, 75, 88, 85, 96).x - Mean(*f, 75, 20, 85, 28).x;
    };
    rs.SetQualityLevel(2);
    EXPECT_GT(contrast(), 0.1f);
    EXPECT_TRUE(renderer->stats().shadowMap);
    rs.SetQualityLevel(1);
    EXPECT_NEAR(contrast(), 0.0f, 0.03f);
    EXPECT_FALSE(renderer->stats().shadowMap);
    // Back to the level that has just shown a shadow, so that its absence can be put down to the
    // shadow setting and not to the level.
    rs.SetQualityLevel(2);
    rs.SetShadows(ShadowQuality::Disable);
    EXPECT_NEAR(contrast(), 0.0f, 0.03f);
    rs.SetQualityLevel(0);
    // The picture is not needed, but the statistics still describe the previous level until a
    // frame is drawn.
    Frame();
    EXPECT_LT(renderer->stats().sceneSize.x, window->width()) << "quality 0 renders the 3D view smaller";
}

// Fog goes by each pixel's distance: on a huge face under the camera the near ground stays clear even
// though every corner of the face lies deep in the fog; small faces far away are fogged as a whole.
TEST_F(RenderTest, FogFollowsDistanceAcrossLargeAndSmallFaces) {
    Camera* cam = MakeCamera();
    cam->transform()->SetPosition({0, 2, 0});
    cam->transform()->SetEulerAngles({20, 0, 0});
    GameObject* ground = Box("ground", {0, -0.05f, 0}, Flat({1, 0, 0, 1}));
    // The ground's top is at y = 0, two units below the camera. The bottom rows meet it about 3
    // units away, well short of the fog's start at 15, while its corners are some 280 units off.
    ground->transform()->SetLocalScale({400, 0.1f, 400});
    Box("far", {0, 6, 90}, Flat({0, 1, 0, 1}), 6.0f);
    RenderSettings& rs = world.Service<RenderSettings>();
    rs.SetFog(true);
    // Red ground, green box, blue fog: each channel answers for one of them.
    rs.SetFogColor({0, 0, 1, 1});
    rs.SetFogStartDistance(15);
    rs.SetFogEndDistance(60);
    auto f = Frame();
    const glm::vec4 nearGround = Mean(*f, 40, kHeight - 10, kWidth - 40, kHeight - 2);
    EXPECT_GT(nearGround.x, 0.9f) << "the ground a few units away is not fogged";
    EXPECT_LT(nearGround.z, 0.1f);
    // The box's front face is 87 units away, past the end at 60, and the camera's downward tilt
    // puts it near the top of the window, around row 17.
    const glm::vec4 farBox = Mean(*f, 77, 14, 83, 19);
    EXPECT_GT(farBox.z, 0.9f) << "a box beyond the fog's end is fog colour";
    EXPECT_LT(farBox.y, 0.1f);
}

TEST_F(RenderTest, OutlinesRingTheirRenderersWhileEnabled) {
    renderer->SetEffectsCollector(&RigEffects::Collect);
    MakeCamera();
    GameObject* giant = Box("giant", {0, 0, 10}, Flat(kRed), 2.0f);
    auto* outline = giant->AddComponent<Outline>();
    outline->SetColor({1, 1, 1, 1});
    outline->SetWidth(4);
    // The box's top edge lies about 11 rows above the centre.
    auto f = Frame();
    // The front face is 9 units away, so half its height is about 11.5 pixels and a ring of 4
    // covers roughly rows 44..48. Green is checked because the red body has none. Once the outline
    // is off the same strip must be black, so the body does not reach it.
    EXPECT_GT(Mean(*f, 78, 45, 82, 47).y, 0.8f);
    EXPECT_GT(Mean(*f, 78, 58, 82, 62).x, 0.9f) << "the body stays red";
    outline->SetEnabled(false);
    EXPECT_EQ(Lit(*Frame(), 78, 45, 82, 47), 0);
}

TEST_F(RenderTest, AScopeVolumeDarkensTheEdgesAndTintsTheView) {
    renderer->SetEffectsCollector(&RigEffects::Collect);
    MakeCamera("cam", {1, 1, 1, 1});
    auto profile = std::make_shared<PostProcessProfile>();
    profile->Set("vignette.intensity", 0.8);
    profile->Set("vignette.smoothness", 0.1);
    // The filter keeps red and halves green, so green shows the tint while red in the corner shows
    // the vignette alone.
    profile->Set("colorGrading.colorFilter", nlohmann::json::array({1.0, 0.5, 0.5}));
    profile->Set("bloom.intensity", 3.0);  // not drawn: kept and ignored
    auto* volume = Make("volume")->AddComponent<PostProcessVolume>();
    volume->SetProfile(profile);
    // At quality 0 the effects apply to the smaller 3D view before it is stretched onto the window.
    for (int quality : {1, 0}) {
        SCOPED_TRACE(quality);
        world.Service<RenderSettings>().SetQualityLevel(quality);
        volume->SetEnabled(true);
        auto f = Frame();
        const glm::vec4 centre = Mean(*f, 75, 55, 85, 65), corner = Mean(*f, 0, 0, 8, 8);
        EXPECT_GT(centre.x, 0.9f);
        EXPECT_NEAR(centre.y, 0.5f, 0.1f) << "tinted";
        EXPECT_LT(corner.x, 0.3f) << "vignetted";
        volume->SetEnabled(false);
        // Green is back to full in two opposite corners, which rules out a leftover tint as well
        // as a leftover vignette. At quality 0 it also shows that the stretched view reaches both
        // ends of the window.
        EXPECT_GT(Mean(*Frame(), 0, 0, 8, 8).y, 0.95f);
        EXPECT_GT(Mean(*Frame(), 150, 110, 160, 120).y, 0.95f) << "the whole window, corner to corner";
    }
}

TEST_F(RenderTest, ParticlesAndLinesDrawFacingTheCamera) {
    MakeCamera();
    GameObject* sparks = Make("sparks");
    sparks->transform()->SetPosition({-3, 0, 10});
    auto* ps = sparks->AddComponent<ParticleSystem>();
    // Emission of its own is kept off, so the three particles emitted by hand are the whole count.
    ps->SetPlayOnAwake(false);
    ps->SetShape(ParticleShape::Point);
    // Without speed and from a single point, the particles lie on one another at the emitter, near
    // column 49, each about 21 pixels across.
    ps->SetStartSpeed(0);
    ps->SetStartSize(2);
    ps->SetStartColor({1, 1, 0, 1});
    ps->Emit(3);
    ASSERT_EQ(ps->particleCount(), 3);
    GameObject* laser = Make("laser");
    auto* line = laser->AddComponent<LineRenderer>();
    line->SetPositions({{1, -3, 10}, {1, 3, 10}});
    // 0.6 units at distance 10 is about 6 pixels, so the three-column spread around 90 stays well
    // inside the ribbon, which covers about rows 29..91.
    line->SetWidth(0.6f);
    line->SetSharedMaterial(Flat(kRed));
    auto f = Frame();
    const glm::vec4 spark = Mean(*f, 46, 58, 52, 62);
    EXPECT_GT(spark.x, 0.8f);
    EXPECT_GT(spark.y, 0.8f);
    const int lx = 90;  // x = 1 at distance 10
    EXPECT_GT(Mean(*f, lx - 1, 40, lx + 1, 80).x, 0.8f) << "the ribbon runs down the screen";
}

TEST_F(RenderTest, MeshCopiesAreUploadedOnceReuploadedWhenChangedAndFreedWithTheMesh) {
    MakeCamera();
    auto mesh = Mesh::MakeCube(2.0f);
    GameObject* box = Make("box");
    box->transform()->SetPosition({0, 0, 10});
    box->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    box->AddComponent<MeshRenderer>()->SetSharedMaterial(Flat(kRed));
    Frame();
    // Taken after the first frame, so the checks count uploads from here on, however many the
    // first frame needed.
    const auto uploads = renderer->meshUploads();
    EXPECT_EQ(renderer->cachedMeshes(), 1u);
    Frame();
    EXPECT_EQ(renderer->meshUploads(), uploads) << "unchanged: drawn from the cache";
    // The auto variable is a copy, so scaling it leaves the mesh alone until SetVertices hands the
    // new positions over.
    auto verts = mesh->vertices();
    for (auto& v : verts)
        v *= 2.0f;
    mesh->SetVertices(verts);
    Frame();
    EXPECT_EQ(renderer->meshUploads(), uploads + 1);
    world.DestroyImmediate(box);
    // The box's filter and this pointer both hold the mesh, so both must let go before it can die.
    // The cache is then looked at after one more frame.
    mesh.reset();
    Frame();
    EXPECT_EQ(renderer->cachedMeshes(), 0u) << "freed with its mesh";
}

}  // namespace

namespace {

TEST_F(RenderTest, SkinnedMeshesFollowTheirBones) {
    MakeCamera();
    auto mesh = std::make_shared<Mesh>("twoBone");
    mesh->SetVertices({{-3, -1, 0}, {-3, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {3, 1, 0}, {3, -1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
    mesh->RecalculateNormals();
    // With identity bind matrices the vertices are offsets from their bone, so a bone at (0, 0,
    // 10) shows its quad at distance 10, centred at x = -2 or x = 2.
    mesh->SetBones({{"left", -1, glm::mat4(1.0f)}, {"right", -1, glm::mat4(1.0f)}});
    std::vector<BoneWeights> w(8);
    // Vertices 0..3 follow bone 0 and 4..7 bone 1, each with its full weight in the first slot, so
    // moving one bone cannot drag the other quad.
    for (int v = 0; v < 8; ++v)
        w[static_cast<std::size_t>(v)] = {glm::ivec4(v < 4 ? 0 : 1, 0, 0, 0), glm::vec4(1, 0, 0, 0)};
    ASSERT_TRUE(mesh->SetBoneWeights(w));
    GameObject* body = Make("body");
    Transform* left = Make("left", body->transform())->transform();
    Transform* right = Make("right", body->transform())->transform();
    left->SetPosition({0, 0, 10});
    right->SetPosition({0, 0, 10});
    auto* skin = body->AddComponent<SkinnedMeshRenderer>();
    skin->SetSharedMesh(mesh);
    skin->SetSharedMaterial(Flat(kRed));
    // Binding goes by name: the two child objects carry the names given to the mesh's bones, and
    // both must be found.
    ASSERT_EQ(skin->BindBonesByName(), 2);
    // Quads centred 21 pixels either side of the middle; three units up is 31 rows.
    auto f = Frame();
    EXPECT_GT(Mean(*f, 56, 57, 62, 63).x, 0.9f);
    EXPECT_GT(Mean(*f, 98, 57, 104, 63).x, 0.9f);
    right->SetPosition({0, 3, 10});
    f = Frame();
    EXPECT_GT(Mean(*f, 56, 57, 62, 63).x, 0.9f) << "the left bone stayed";
    EXPECT_EQ(Lit(*f, 98, 57, 104, 63), 0) << "the right quad left its place";
    EXPECT_GT(Mean(*f, 98, 26, 104, 32).x, 0.9f) << "and follows its bone up";
}

}  // namespace

namespace {

TEST_F(RenderTest, SkyCamerasShowAGradientFromTheHorizonUp) {
    Camera* cam = MakeCamera();
    cam->SetClearFlags(CameraClearFlags::Skybox);
    RenderSettings& rs = world.Service<RenderSettings>();
    // Red tells the two apart: 0 at the zenith, 1 at the horizon.
    rs.SetSkyZenithColor({0, 0, 1, 1});
    rs.SetSkyHorizonColor({1, 1, 1, 1});
    auto f = Frame();
    // For a level camera the horizon is the middle row, 60. The top rows look almost 30 degrees
    // up, where the gradient must already be close to the zenith colour.
    const glm::vec4 top = Mean(*f, 0, 0, kWidth, 4), below = Mean(*f, 0, 70, kWidth, kHeight);
    EXPECT_LT(top.x, 0.2f);
    EXPECT_GT(top.z, 0.9f);
    EXPECT_GT(below.x, 0.95f) << "at and below the horizon";
    // A negative pitch turns the camera up. Even the bottom edge of the view is then about 50
    // degrees above the horizon.
    cam->transform()->SetEulerAngles({-80, 0, 0});
    EXPECT_LT(Mean(*Frame(), 0, 70, kWidth, kHeight).x, 0.2f) << "looking up: all zenith";
}

}  // namespace
