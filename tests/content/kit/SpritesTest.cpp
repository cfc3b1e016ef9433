/*
 * Checks the kit's drawn pictures at two levels. The plain tests draw sights, icons, buttons and
 * atlases in memory and probe pixels, count tones or compare encoded bytes. The fixture tests run
 * the builders into a temporary directory, then point a world's resources at it and load the
 * atlases as the engine does. OpaqueColours serves both levels, on a fresh icon and on a sprite's
 * rectangle inside the built atlas.
 */
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "content/builders/PngWriter.h"
#include "content/kit/Icons.h"
#include "content/kit/Palette.h"
#include "content/kit/Sprites.h"
#include "content/kit/Textures.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Texture.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "support/Harness.h"

namespace {

namespace sp = kit::sprites;

// Encoded bytes stand for the whole picture, so they can be compared or used as a set key. A PNG
// header holds the size, so pictures of different sizes differ as well.
std::string Png(const kit::Image& img) {
    return content::PngWriter::Encode(img.width(), img.height(), img.pixels());
}

TEST(SpritesTest, SightsAreClearInTheMiddleAndBlackOutside) {
    for (const auto style : {sp::SightStyle::Common, sp::SightStyle::Unfollow}) {
        const kit::Image img = sp::Sight(style, 256);
        ASSERT_EQ(img.width(), 256);
        ASSERT_EQ(img.height(), 256);
        EXPECT_EQ(img.Get(2, 2).w, 1.0f) << "corners are black";
        EXPECT_EQ(img.Get(2, 2).x, 0.0f);
        // 40 right and 40 down from the centre lies off both axes, so the cross-hair does not
        // disturb the reading. The next probe sits on the horizontal axis, 90 from the centre.
        EXPECT_LT(img.Get(128 + 40, 128 + 40).w, 0.05f) << "the lens is clear";
        EXPECT_GT(img.Get(128 + 90, 128).w, 0.5f) << "the cross-hair post";
    }
    EXPECT_NE(Png(sp::Sight(sp::SightStyle::Common, 128)), Png(sp::Sight(sp::SightStyle::Unfollow, 128)));
}

TEST(SpritesTest, EveryIconHasAShapeAndKeysLookDifferent) {
    // Shared by the weapon and ammunition loops, so a picture may not repeat across the two groups
    // either.
    std::set<std::string> seen;
    for (const char* key : {"98k", "awm", "crossbow", "justin2", "m1garand", "barrett", "bow", "ak47", "m200",
                            "spear", "javelin", "gold98k", "tomahawk", "rpg", "det"}) {
        const kit::Image img = sp::WeaponIcon(key);
        EXPECT_EQ(img.width(), 256);
        EXPECT_EQ(img.height(), 128);
        // Of 32768 pixels, more than 1638 must be opaque and fewer than 29491 visible, which rules
        // out both an empty picture and a filled one.
        EXPECT_GT(img.OpaqueCount(), 256 * 128 / 20) << key;
        EXPECT_LT(img.VisibleCount(), 256 * 128 * 9 / 10) << key << " is a silhouette, not a block";
        EXPECT_TRUE(seen.insert(Png(img)).second) << key << " looks like another weapon";
    }
    for (int i = 0; i <= 11; ++i) {
        const kit::Image img = sp::AmmoIcon("bullet_" + std::to_string(i));
        EXPECT_GT(img.OpaqueCount(), 128 * 128 / 20) << i;
        EXPECT_TRUE(seen.insert(Png(img)).second) << "bullet_" << i;
    }
    EXPECT_GT(sp::Coin(64).OpaqueCount(), 64 * 64 / 3);
    EXPECT_EQ(sp::ForGameAtlas("icon_bullet_3", 64).width(), 64);
    EXPECT_EQ(sp::ForGameAtlas("icon_tomahawk", 64).height(), 64);
    // A zero-width picture is the answer for an unknown name; the packing test further down meets
    // the same case as an error.
    EXPECT_EQ(sp::ForGameAtlas("no_such_sprite", 64).width(), 0) << "names the kit does not draw";
}

TEST(SpritesTest, ButtonsHaveADropEdgeAndPanelsTheirBorder) {
    const kit::Image b = sp::Button(sp::ButtonStyle::Primary, 256, 160);
    // The face is read at the centre and the drop edge 6 rows above the bottom, at y 154.
    const glm::vec4 face = b.Get(128, 80), edge = b.Get(128, 160 - 6);
    EXPECT_EQ(kit::Colour::FromVec(glm::vec3(face)), kit::palette::ui::kButtonPrimary);
    EXPECT_LT(edge.x + edge.y + edge.z, face.x + face.y + face.z) << "the drop edge is darker";
    EXPECT_EQ(b.Get(1, 1).w, 0.0f) << "rounded corners are clear";
    const kit::Image p = sp::Panel(128);
    EXPECT_EQ(kit::Colour::FromVec(glm::vec3(p.Get(64, 1))), kit::palette::ui::kPanelBorder);
    EXPECT_NEAR(p.Get(64, 64).w, kit::palette::ui::kPanelOpacity, 0.01f);
}

TEST(SpritesTest, PicturesAreTheSameBytesEveryTime) {
    // Drawing twice must give identical bytes, so nothing random or left over from an earlier call
    // may enter a picture.
    EXPECT_EQ(Png(kit::CityAtlasImage()), Png(kit::CityAtlasImage()));
    EXPECT_EQ(Png(sp::WeaponIcon("awm")), Png(sp::WeaponIcon("awm")));
    const kit::Image atlas = kit::CityAtlasImage();
    EXPECT_EQ(atlas.width(), kit::kCityAtlasSize);
    EXPECT_EQ(atlas.OpaqueCount(), atlas.width() * atlas.height());
    const glm::vec4 uv = kit::CityCellUV(kit::CityCell::Road);
    // x is the left and z the right texture coordinate. Both bounds are strict: the cell spans
    // 0.25 to 0.5, and the coordinates must lie inside it so that filtering does not pick up a
    // neighbouring cell.
    EXPECT_GT(uv.x, 128.0f / 512.0f);
    EXPECT_LT(uv.z, 256.0f / 512.0f);
}

// Counts of the distinct opaque colours of a picture (a flat square has one).
std::map<std::uint32_t, int> OpaqueColours(const kit::Image& img, int x0, int y0, int w, int h) {
    // The rectangle must lie inside the picture; a width or height of zero gives an empty map.
    std::map<std::uint32_t, int> colours;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const glm::vec4 c = img.Get(x, y);
            // Soft edge pixels are skipped, since their blended colours would pass for extra
            // tones.
            if (c.w < 1.0f) continue;
            const kit::Colour rgb = kit::Colour::FromVec(glm::vec3(c));
            ++colours[rgb.hex];
        }
    return colours;
}

// Each icon is a drawn shape: a base colour with a lighter and a darker tone of its own, not one
// filled block, and no two names share a picture.
TEST(SpritesTest, EveryScreenIconIsAShadedShapeOfItsOwn) {
    // Keyed by the encoded picture with the icon's name as value, so a duplicate can be reported
    // with the name that drew it first.
    std::map<std::string, std::string> seen;
    for (const std::string& name : kit::icons::Names()) {
        const kit::Image img = sp::ForGameAtlas(name, 128);
        // Stops at a name without a picture, which comes back zero wide, before any pixel is read.
        ASSERT_EQ(img.width(), 128) << name;
        const auto colours = OpaqueColours(img, 0, 0, 128, 128);
        int large = 0;  // tones covering a visible part of the picture
        // Tones under 60 pixels are ignored. Counts of 5000, 900, 300 and 12 give three large
        // tones and pass; without the limit a few stray blends could make up the number.
        for (const auto& [hex, count] : colours)
            large += count >= 60 ? 1 : 0;
        EXPECT_GE(large, 3) << name << " needs a base, a highlight and a shadow tone";
        EXPECT_GT(img.OpaqueCount(), 128 * 128 / 10) << name;
        const std::string png = Png(img);
        const auto [it, fresh] = seen.emplace(png, name);
        EXPECT_TRUE(fresh) << name << " looks like " << it->second;
    }
    // Badges and symbols are shapes with clear corners; sign-in cards fill their cell.
    for (const char* name : {"@HeadShot", "@Penetrate", "icon_setting", "level_Reload", "icon_ProfitLevel"})
        EXPECT_EQ(sp::ForGameAtlas(name, 128).Get(1, 1).w, 0.0f) << name;
    EXPECT_GT(sp::ForGameAtlas("bg_icon1", 128).Get(64, 64).w, 0.99f);
    // The video versions carry the green play mark in their lower right corner.
    const glm::vec4 mark = sp::ForGameAtlas("icon_ads_RangeLevel", 128).Get(100, 82);
    EXPECT_GT(mark.y, mark.x) << "green";
}

TEST(SpritesTest, TheAtlasRefusesANameWithoutAPictureAndKeepsEdgesSolid) {
    testing_support::TempDir dir;
    engine::World world;
    content::BuildContext ctx(world, dir.path(), dir.path());
    kit::AtlasPacker packer(256);
    // Four requests pack two sprites: the unknown name and the second "white" each leave an error
    // instead. The errors come in request order, which the checks below rely on.
    EXPECT_EQ(kit::PackGameAtlas(ctx, packer, {"white", "icon_gold", "no_such_sprite", "white"}, 64), 2);
    EXPECT_TRUE(packer.Contains("white"));
    EXPECT_TRUE(packer.Contains("icon_gold"));
    EXPECT_FALSE(packer.Contains("no_such_sprite")) << "no filler square";
    // Must stop the test on a mismatch, because both entries are indexed next.
    ASSERT_EQ(ctx.errors().size(), 2u);
    EXPECT_NE(ctx.errors()[0].find("\"no_such_sprite\""), std::string::npos) << ctx.errors()[0];
    EXPECT_NE(ctx.errors()[1].find("twice"), std::string::npos) << ctx.errors()[1];
    EXPECT_FALSE(packer.Add("empty", kit::Image()));
    // The white block's gutter repeats its edge: a stretched panel filters to solid white at its rim.
    const kit::Image texture = packer.Texture();
    // Filtering at a sprite's rim mixes in the texels beyond it, so a clear gutter would fade the
    // edge.
    EXPECT_EQ(texture.Get(0, 0), glm::vec4(1.0f));
    EXPECT_EQ(texture.Get(16 + 3, 8), glm::vec4(1.0f));
}

// GoogleTest makes a new fixture object for each test, so each one builds into its own empty
// directory.
class KitSpritesBuildTest : public testing_support::WorldTest {
protected:
    testing_support::TempDir dir;
};

// The built atlases load through the engine: every weapon of the table has its icon, nine-sliced
// sprites keep their borders, sprites never overlap.
TEST_F(KitSpritesBuildTest, AtlasesLoadWithEveryWeaponAndBorders) {
    {
        // The builders work in a world of their own that ends with this block; the test's world is
        // made current after it and sees the results just through the files written to the
        // directory.
        engine::World builderWorld;
        content::BuildContext ctx(builderWorld, dir.path(),
                                  std::filesystem::path(COLOSSUS_TEST_FIXTURES) / ".." / ".." / "content");
        // The return value must match the two builders asked for, and loading makes no sense
        // without them.
        ASSERT_EQ(content::BuilderRegistry::RunAll(ctx, {"KitSprites", "KitMaterials"}), 2);
        EXPECT_TRUE(ctx.errors().empty());
    }
    world.MakeCurrent();
    world.resources().SetRoot(dir.path());
    auto weapons = world.resources().Load<engine::SpriteAtlas>("UI/Weapon");
    ASSERT_NE(weapons, nullptr);
    for (const char* key : {"98k", "awm", "rpg", "det", "tomahawk"})
        EXPECT_NE(weapons->GetSprite(key), nullptr) << key;
    auto panels = world.resources().Load<engine::SpriteAtlas>("UI/Kit");
    ASSERT_NE(panels, nullptr);
    auto button = panels->GetSprite("btn_primary");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->border, sp::kButtonBorder);
    EXPECT_EQ(button->pixelSize, glm::vec2(256, 160));
    const auto names = weapons->names();
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            const auto a = weapons->GetSprite(names[i]), b = weapons->GetSprite(names[j]);
            // Two rectangles are apart when one ends at or before the start of the other on at
            // least one axis. Sprites 128 wide at x 0 and 128 touch but pass, as 128 <= 128.
            const bool apart =
                a->offset.x + a->pixelSize.x <= b->offset.x || b->offset.x + b->pixelSize.x <= a->offset.x ||
                a->offset.y + a->pixelSize.y <= b->offset.y || b->offset.y + b->pixelSize.y <= a->offset.y;
            EXPECT_TRUE(apart) << names[i] << " overlaps " << names[j];
        }
    auto signin = world.resources().Load<engine::Texture>("UI/Sprite/Icon/icon_bullet_10");
    ASSERT_NE(signin, nullptr);
    EXPECT_EQ(signin->width(), 128);
    EXPECT_TRUE(world.resources().Exists<engine::Texture>(std::string(kit::textures::kCityAtlas)));
}

// The game atlas the build writes: every sprite is a picture, none a single-colour block (the white
// tint block aside), and the names the screens ask for are there.
TEST_F(KitSpritesBuildTest, TheGameAtlasHoldsNoFlatSquare) {
    {
        engine::World builderWorld;
        content::BuildContext ctx(builderWorld, dir.path(),
                                  std::filesystem::path(COLOSSUS_TEST_FIXTURES) / ".." / ".." / "content");
        ASSERT_EQ(content::BuilderRegistry::RunAll(ctx, {"UiGameAtlas"}), 1);
        // The message is evaluated just when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(ctx.errors().empty()) << ctx.errors().front();
    }
    world.MakeCurrent();
    world.resources().SetRoot(dir.path());
    auto atlas = world.resources().Load<engine::SpriteAtlas>("UI/Game");
    ASSERT_NE(atlas, nullptr);
    std::string error;
    // Read straight from the PNG, because the tone count needs the atlas pixels and not just the
    // sprite rectangles.
    auto texture = engine::Texture::LoadFile(dir.path() / "UI/GameAtlas.png", "UI/GameAtlas", error);
    ASSERT_NE(texture, nullptr) << error;
    kit::Image pixels(texture->width(), texture->height());
    for (int y = 0; y < texture->height(); ++y)
        for (int x = 0; x < texture->width(); ++x) {
            // Rows follow each other with four bytes a pixel: in a 256 wide texture, (3, 2) starts
            // at byte (2 * 256 + 3) * 4 = 2060. The cast makes the product std::size_t instead of
            // int.
            const std::size_t i = (static_cast<std::size_t>(y) * texture->width() + x) * 4;
            const auto& px = texture->pixels();
            // Dividing by 255 maps a full alpha byte to exactly 1, which OpaqueColours needs to
            // count the pixel; 254 would already be skipped.
            pixels.Set(x, y, glm::vec4(px[i], px[i + 1], px[i + 2], px[i + 3]) / 255.0f);
        }
    for (const std::string& name : atlas->names()) {
        // The tint block is meant to be a single colour and would fail the tone count.
        if (name == "white") continue;
        const auto sprite = atlas->GetSprite(name);
        const auto colours = OpaqueColours(pixels, static_cast<int>(sprite->offset.x), static_cast<int>(sprite->offset.y),
                                           static_cast<int>(sprite->pixelSize.x), static_cast<int>(sprite->pixelSize.y));
        // Any three distinct opaque colours are enough here, however few pixels each covers; the
        // stricter limit per tone is applied to the icons drawn in memory.
        EXPECT_GE(colours.size(), 3u) << name;
        EXPECT_GE(sprite->pixelSize.x, 128.0f) << name;
    }
    EXPECT_EQ(atlas->GetSprite("bg_icon1")->border, glm::vec4(32.0f)) << "sign-in cards stretch by nine slices";
    EXPECT_EQ(atlas->GetSprite("@HeadShot")->border, glm::vec4(0.0f));
    for (const char* name : {"@HeadShot", "icon_setting", "icon_sound_off", "bg_icon2", "level_Damage",
                             "icon_ads_ProfitLevel", "icon_style_desert", "icon_gold", "icon_rpg", "icon_det"})
        EXPECT_NE(atlas->GetSprite(name), nullptr) << name;
}

}  // namespace
