/*
 * Runs the UI content builders into a temporary folder, then loads the written templates, atlas
 * and scene in a separate world and checks the parts the game relies on. The fixture does the
 * build before each of its tests; the health bar tests run their own builder in the same two
 * steps. What is checked has therefore gone through the files and is not left over from the
 * builder's objects. The picture encoder is tested apart from the builders, by reading its output
 * back and comparing pixels.
 */
#include <fstream>
#include <set>
#include <vector>

#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "content/builders/PngWriter.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneManager.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/resources/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "game/enemies/CharacterController.h"
#include "game/enemies/HPHUD.h"
#include "game/ui/ParticleFly.h"
#include "game/ui/ParticleSystemTarget.h"
#include "game/ui/UGUIAnimationEvent.h"
#include "game/ui/UGUIAtlas.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// The UI builders run into a fresh resource folder; the game world loads what they wrote.
class UiBuildersTest : public testing_support::WorldTest {
protected:
    testing_support::TempDir dir;

    // The builder's world lives in its own block and is destroyed before the game world is pointed
    // at the folder. RunAll's result must equal the number of builders named, so a name that did
    // not run shows up here and not as a missing file later.
    void SetUp() override {
        {
            World builderWorld;
            content::BuildContext ctx(builderWorld, dir.path(), "content");
            EXPECT_EQ(content::BuilderRegistry::RunAll(
                          ctx, {"UiGameAtlas", "UiTips", "UiParticleFly", "UiTestScene"}),
                      4);
            EXPECT_TRUE(ctx.errors().empty());
        }
        world.MakeCurrent();
        world.resources().SetRoot(dir.path());
    }
    // Each call makes a new instance, so changes to one do not show in the next. A template that
    // does not load gives null.
    GameObject* Load(const std::string& path) {
        auto tmpl = world.resources().Load<Template>(path);
        return tmpl ? world.Instantiate(*tmpl) : nullptr;
    }
    static bool Has(GameObject* root, const char* child) {
        return root->transform()->FindDeep(child) != nullptr;
    }
};

TEST_F(UiBuildersTest, TipsTemplatesCarryTheirChildrenStatesAndRelayEvents) {
    for (const char* path : {"UI/Prefabs/PopupTipsPanel", "UI/Prefabs/PopupHeadShotPanel"}) {
        SCOPED_TRACE(path);
        GameObject* root = Load(path);
        ASSERT_NE(root, nullptr);
        auto* animator = root->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(animator->controller(), nullptr) << "the controller resource was written too";
        EXPECT_NE(root->GetComponent<game::UGUIAnimationEvent>(), nullptr);
        // FindState gives an index, and a negative one means that the state is missing.
        for (const char* state : {"NoState", "outtips", "popuptop"})
            EXPECT_GE(animator->controller()->FindState(state), 0) << state;
        // The clip's last event must call DoCallBackEvent with the given key exactly at the clip's
        // end. The times are compared for equality, so an event even slightly early fails; a
        // missing clip or one without events gives false before back() is reached.
        auto ends = [&](const char* clip, const char* key) {
            auto c = animator->FindClip(clip);
            return c && !c->events().empty() && c->events().back().stringParameter == key &&
                   c->events().back().functionName == "DoCallBackEvent" &&
                   c->events().back().time == c->length();
        };
        EXPECT_TRUE(ends("outtips", "DestroyTips"));
        EXPECT_TRUE(ends("popuptop", "PopupNextTop"));
    }
    GameObject* tips = Load("UI/Prefabs/PopupTipsPanel");
    EXPECT_NE(tips->transform()->Find("Text")->gameObject()->GetComponent<Text>(), nullptr);
    GameObject* shot = Load("UI/Prefabs/PopupHeadShotPanel");
    EXPECT_NE(shot->transform()->Find("icon")->gameObject()->GetComponent<Image>(), nullptr);
    EXPECT_NE(shot->transform()->Find("tx_tips")->gameObject()->GetComponent<Text>(), nullptr);
    for (const char* badge : {"head", "cirt", "man_2"}) {
        // Ends the test when a badge is missing, before the next line follows the pointer to it.
        ASSERT_TRUE(Has(shot, badge)) << badge;
        EXPECT_FALSE(shot->transform()->Find(badge)->gameObject()->activeSelf()) << "badges start hidden";
    }
}

TEST_F(UiBuildersTest, TheGoldFlightHasItsTargetAndAHomingCoinSystem) {
    GameObject* root = Load("UI/Prefabs/ParticleFly");
    ASSERT_NE(root, nullptr);
    auto* fly = root->GetComponent<game::ParticleFly>();
    ASSERT_NE(fly, nullptr);
    EXPECT_TRUE(fly->tran_target);
    // Asserted, unlike the target above, because the lines below go through this reference.
    ASSERT_TRUE(fly->particle);
    EXPECT_TRUE(fly->particle->needFinishSound);
    auto* ps = fly->particle->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_FALSE(ps->playOnAwake()) << "the flight starts it";
    EXPECT_FALSE(ps->loop()) << "so that it dies out and the flight ends";
}

TEST_F(UiBuildersTest, TheGameAtlasHoldsTheNamedSpritesOnAReadablePicture) {
    auto atlas = world.resources().Load<SpriteAtlas>("UI/Game");
    ASSERT_NE(atlas, nullptr);
    for (const char* name : {"@HeadShot", "@EyeShot", "@armshot", "@legshot", "@wingshot", "@Penetrate",
                             "btn_PrivacySetting", "btn_PrivacySetting_cn", "jinbi", "icon_ads_RangeLevel"})
        EXPECT_NE(atlas->GetSprite(name), nullptr) << name;
    ASSERT_NE(atlas->texture(), nullptr);
    // The remainder must be zero: a width of 256 passes, 300 leaves 44 and fails.
    EXPECT_EQ(atlas->texture()->width() % 64, 0);
    auto sprite = game::UGUIAtlas::GetSprite(game::AtlasType::Game, "@HeadShot");
    ASSERT_NE(sprite, nullptr);
    // Both lookups must give the very same sprite, not merely an equal one.
    EXPECT_EQ(game::UGUIAtlas::GetSprite(game::AtlasType::Game, "@HeadShot"), sprite) << "cached by name";
    EXPECT_EQ(game::UGUIAtlas::GetSprite(game::AtlasType::Game, "nothing"), nullptr);
    // The name was just found in the Game atlas, so this also shows that a cached sprite is not
    // handed out for another atlas type.
    EXPECT_EQ(game::UGUIAtlas::GetSprite(game::AtlasType::Weapon, "@HeadShot"), nullptr)
        << "no weapon atlas yet";
}

TEST_F(UiBuildersTest, TheTestSceneHasTheUiRoot) {
    ASSERT_TRUE(world.scenes().LoadScene("UITestScene"));
    for (const char* path : {"UICanva/Canvas", "UICanva/Canvas_Top", "UICanva/Canvas_Top/TipsParent",
                             "UICanva/Canvas_Top/TopParent", "UICanva/2DHUDCanvas"})
        EXPECT_NE(world.Find(path), nullptr) << path;
    GameObject* root = world.Find("UICanva");
    ASSERT_NE(root, nullptr);
    // The mask starts inactive, so the deep search has to reach inactive objects too.
    Transform* mask = root->transform()->FindDeep("ScreenMask");
    ASSERT_NE(mask, nullptr);
    EXPECT_FALSE(mask->gameObject()->activeSelf());
    Transform* cut = world.Find("UICanva/Canvas")->transform()->FindDeep("CutScreen");
    ASSERT_NE(cut, nullptr);
    EXPECT_NE(cut->gameObject()->GetComponent<CanvasGroup>(), nullptr);
    // The layers must be strictly ordered: Canvas, then Canvas_Top, then the mask. Sorting orders
    // 0, 10 and 20 would pass; 10, 10 and 20 would not, since equal orders do not say which is in
    // front.
    const int top = world.Find("UICanva/Canvas_Top")->GetComponent<Canvas>()->sortingOrder;
    EXPECT_GT(top, world.Find("UICanva/Canvas")->GetComponent<Canvas>()->sortingOrder);
    EXPECT_GT(mask->gameObject()->GetComponent<Canvas>()->sortingOrder, top) << "the mask covers every layer";
}

TEST(PngWriterTest, EncodedPicturesReadBackPixelForPixel) {
    testing_support::TempDir dir;
    // The smallest picture, one whose width and height differ so that a swap shows, and one of
    // 96,000 bytes, more than the 65,535 a single stored deflate block can hold.
    for (const glm::ivec2 size : {glm::ivec2(1, 1), glm::ivec2(3, 2), glm::ivec2(200, 120)}) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size.x * size.y * 4));
        // Varies all four channels, alpha included, and wraps at 256: byte 5 is 35 + 1 = 36, byte
        // 37 is 259 + 7 = 266, stored as 10. Lost or shifted bytes then show up in the comparison.
        for (std::size_t i = 0; i < rgba.size(); ++i)
            rgba[i] = static_cast<std::uint8_t>(i * 7 + i / 5);
        const std::string png = content::PngWriter::Encode(size.x, size.y, rgba);
        ASSERT_FALSE(png.empty());
        const auto file = dir.path() / "p.png";
        // The temporary stream closes here, so the file is complete before it is loaded.
        std::ofstream(file, std::ios::binary) << png;
        std::string error;
        auto tex = Texture::LoadFile(file, "p", error);
        ASSERT_NE(tex, nullptr) << error;
        EXPECT_EQ(tex->width(), size.x);
        EXPECT_EQ(tex->height(), size.y);
        EXPECT_EQ(tex->pixels(), rgba);
    }
    // Bad input gives an empty result: a 2 by 2 picture needs 16 bytes, not 3, and a width of zero
    // is refused too.
    EXPECT_TRUE(content::PngWriter::Encode(2, 2, std::vector<std::uint8_t>(3)).empty());
    EXPECT_TRUE(content::PngWriter::Encode(0, 2, {}).empty());
    // These nine digits are the customary check input for CRC-32, and the expected number is its
    // published result.
    const std::string check = "123456789";
    EXPECT_EQ(content::PngWriter::Crc32(reinterpret_cast<const std::uint8_t*>(check.data()), check.size()),
              0xCBF43926u);
}

}  // namespace

namespace {

// The giants' health bar: the template the characters take from the pool, with every part bound.
TEST(UiHudBuilderTest, TheHealthBarTemplateBindsItsBarArrowAndAimMarker) {
    testing_support::TempDir dir;
    {
        World builderWorld;
        content::BuildContext ctx(builderWorld, dir.path(), "content");
        EXPECT_EQ(content::BuilderRegistry::RunAll(ctx, {"UiHud"}), 1);
        EXPECT_TRUE(ctx.errors().empty());
    }
    World world;
    world.resources().SetRoot(dir.path());
    auto tmpl = world.resources().Load<Template>(game::CharacterController::kHudTemplate);
    ASSERT_NE(tmpl, nullptr);
    GameObject* hud = world.Instantiate(*tmpl);
    ASSERT_NE(hud, nullptr);
    auto* bar = hud->GetComponent<game::HPHUD>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->slider_hp);
    EXPECT_TRUE(bar->rect_pointing);
    EXPECT_TRUE(bar->rect_aim);
    // The bar must be bound to the rect of the template's own root, not to that of a child.
    EXPECT_EQ(bar->Rect_HUDUI.Get(), hud->GetComponent<RectTransform>());
    // The arrow's state before this call is not checked; only that the call leaves it active.
    bar->SetPointctive(true);
    EXPECT_TRUE(bar->rect_pointing->gameObject()->activeSelf());
}

// The bar follows a giant's health within 0.3 s of a hit, whatever the hit took and however fast
// hits follow each other.
TEST(UiHudBuilderTest, TheHealthBarShowsTheHealthLeftWithinAThirdOfASecond) {
    testing_support::TempDir dir;
    {
        World builderWorld;
        content::BuildContext ctx(builderWorld, dir.path(), "content");
        EXPECT_EQ(content::BuilderRegistry::RunAll(ctx, {"UiHud"}), 1);
        EXPECT_TRUE(ctx.errors().empty());
    }
    struct Case {
        const char* what;
        float max;
        // The last entry is what the bar must show in the end: after 80, 45 and 9 it has to stand
        // at 9, whatever it was still moving towards.
        std::vector<float> healthAfterEachHit;  // one hit a frame
    };
    const Case cases[] = {
        {"a body hit on a fresh giant", 110, {71}},
        {"a head shot leaving one point", 110, {1}},
        {"three hits in three frames", 110, {80, 45, 9}},
        {"a boss losing most of its health", 480, {20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh world and bar, while the template built above is shared.
        World world;
        world.MakeCurrent();
        world.resources().SetRoot(dir.path());
        auto tmpl = world.resources().Load<Template>(game::CharacterController::kHudTemplate);
        ASSERT_NE(tmpl, nullptr);
        auto* bar = world.Instantiate(*tmpl)->GetComponent<game::HPHUD>();
        ASSERT_NE(bar, nullptr);
        world.Step(1.0 / 60);
        // Both arguments are the maximum, so the bar starts full.
        bar->LoadHp(c.max, c.max);
        int done = 0;
        // One step follows each hit, so with several hits the next arrives after 1/60 s, far less
        // than the time the bar is allowed for settling.
        for (float hp : c.healthAfterEachHit) {
            engine::ED_Void callback;
            callback.Add([&done] { ++done; });
            bar->UpdateHp(hp, callback);
            world.Step(1.0 / 60);
        }
        // 18 steps of 1/60 s make 0.3 s. They come on top of the step already taken after the last
        // hit.
        for (int i = 0; i < 18; ++i) world.Step(1.0 / 60);  // 0.3 s after the last hit
        // The slider's value is compared with the health itself, so it runs in health points and
        // not from 0 to 1.
        EXPECT_FLOAT_EQ(bar->slider_hp->Value(), c.healthAfterEachHit.back());
        // At least one and not one per hit: the test leaves open whether a change overtaken by the
        // next hit still reports its end.
        EXPECT_GE(done, 1) << "the last change reached its end";
    }
}

// Pictures are stored compressed (a drawn picture is mostly flat areas and gradients), the same
// pixels give the same bytes, and screenshots the engine saves go through the same encoder.
TEST(PngWriterTest, PicturesAreCompressedAndRepeatable) {
    // The raw picture has 512 * 256 * 4 = 524,288 bytes, so the bound below, a twentieth, allows
    // at most 26,214. The height of 256 also lets the gradient use each byte value once, without
    // wrapping.
    const int w = 512, h = 256;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgba[static_cast<std::size_t>((y * w + x) * 4)];
            p[0] = static_cast<std::uint8_t>(y);           // a gradient
            p[1] = static_cast<std::uint8_t>(x < 200 ? 40 : 220);  // two flat areas
            // A checkerboard of 16-pixel squares: at (16, 0) the sum is 1 and gives 255, at (16,
            // 16) it is 2 and gives 0.
            p[2] = static_cast<std::uint8_t>((x / 16 + y / 16) % 2 ? 255 : 0);
            p[3] = 255;
        }
    const std::string png = content::PngWriter::Encode(w, h, rgba);
    ASSERT_FALSE(png.empty());
    EXPECT_LT(png.size(), rgba.size() / 20) << "stored uncompressed";
    EXPECT_EQ(png, content::PngWriter::Encode(w, h, rgba));

    testing_support::TempDir dir;
    auto shot = Texture::FromPixels(w, h, rgba);
    std::string error;
    ASSERT_TRUE(shot->SavePng(dir.path() / "shot.png", &error)) << error;
    // Equal size points to the same encoder; the pixels themselves are compared after loading the
    // file again.
    EXPECT_EQ(std::filesystem::file_size(dir.path() / "shot.png"), png.size());
    auto back = Texture::LoadFile(dir.path() / "shot.png", "shot", error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(back->pixels(), rgba);
    // Saving into a folder that does not exist must report failure, and must not create the
    // missing folders to make it work.
    EXPECT_FALSE(shot->SavePng(dir.path() / "no" / "such" / "dir" / "shot.png", &error));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "no" / "such" / "dir" / "shot.png"));
}

}  // namespace
