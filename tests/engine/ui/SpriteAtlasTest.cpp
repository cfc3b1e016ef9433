/*
 * Writes a small PNG and a JSON atlas to a temporary folder, then loads them back through the
 * world's resources. The first test follows one picture from its pixels through the cached texture
 * and the atlas's named sprites to the images that draw it. The second feeds in broken files and
 * expects a null result plus a logged reason. SetUp must have written the files and set the
 * resource root before a test loads by path.
 */
#include <fstream>

#include "engine/resources/Resources.h"
#include "engine/resources/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiFixture.h"

using namespace engine;
using ui_test::UiTest;

namespace {

// An 8 × 4 image whose left half is red and right half blue, saved as "UI/GameAtlas.png", and an
// atlas "UI/Game" naming both halves.
class SpriteAtlasTest : public UiTest {
protected:
    testing_support::TempDir dir;

    void SetUp() override {
        UiTest::SetUp();
        std::filesystem::create_directories(dir.path() / "UI");
        std::vector<std::uint8_t> px;
        // Pixels go in row by row from the top, four bytes each in the order red, green, blue,
        // alpha. Only the top row has alpha 128, so an image loaded upside down would be noticed.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool left = x < 4;
                px.insert(px.end(), {static_cast<std::uint8_t>(left ? 255 : 0), 0,
                                     static_cast<std::uint8_t>(left ? 0 : 255),
                                     static_cast<std::uint8_t>(y == 0 ? 128 : 255)});
            }
        auto texture = Texture::FromPixels(8, 4, px);
        ASSERT_NE(texture, nullptr);
        ASSERT_TRUE(texture->SavePng(dir.path() / "UI/GameAtlas.png"));
        Write("UI/Game.atlas", R"({"texture": "UI/GameAtlas", "sprites": [
            {"name": "icon_gold", "rect": [0, 0, 4, 4]},
            {"name": "icon_gem", "rect": [4, 0, 4, 4], "pivot": [0, 1], "border": [1, 1, 1, 1]}]})");
        // Load paths are relative to this root and carry no extension: as a Texture "UI/GameAtlas"
        // finds the .png, as a SpriteAtlas "UI/Game" finds the .atlas.
        world.resources().SetRoot(dir.path());
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the caller loads it. The folder must already exist.
    void Write(const std::string& path, const std::string& text) { std::ofstream(dir.path() / path) << text; }
};

TEST_F(SpriteAtlasTest, AtlasesNameTheirSpritesAndImagesFindThemByPath) {
    auto tex = world.resources().Load<Texture>("UI/GameAtlas");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 8);
    // Red sits in the highest byte and alpha in the lowest: 255, 0, 0, 128 reads as 0xFF000080.
    EXPECT_EQ(tex->PixelAt(0, 0), 0xFF000080u) << "the first row is the image's top row";
    EXPECT_EQ(tex->PixelAt(7, 3), 0x0000FFFFu);
    // Column 8 is one past the last, and reads as 0 instead of failing.
    EXPECT_EQ(tex->PixelAt(8, 0), 0u);

    auto atlas = world.resources().Load<SpriteAtlas>("UI/Game");
    ASSERT_NE(atlas, nullptr);
    // The names come back sorted, although the file lists icon_gold first.
    EXPECT_EQ(atlas->names(), (std::vector<std::string>{"icon_gem", "icon_gold"}));
    auto gem = atlas->GetSprite("icon_gem");
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->texture, tex) << "the atlas shares the texture with the cache";
    // The gem starts at x 4 of 8, so u runs from 4/8 = 0.5 to 8/8 = 1, and v covers the full
    // height.
    EXPECT_EQ(gem->uvTopLeft(), glm::vec2(0.5f, 0));
    EXPECT_EQ(gem->uvBottomRight(), glm::vec2(1, 1));
    EXPECT_EQ(gem->pivot, glm::vec2(0, 1));
    EXPECT_EQ(atlas->GetSprite("icon_none"), nullptr);
    // The part before the colon names the atlas, the part after it the sprite. Without a colon, as
    // below, the path names a texture and the sprite covers the whole of it.
    EXPECT_EQ(Sprite::Find("UI/Game:icon_gem"), gem);
    EXPECT_EQ(Sprite::Find("UI/Game:icon_none"), nullptr);
    auto whole = Sprite::Find("UI/GameAtlas");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->pixelSize, glm::vec2(8, 4));

    // An image holding a sprite by path: native size and fill.
    GameObject* go = BoxImage("sp_icon", canvasObject, {0, 0}, {100, 100});
    auto* image = go->GetComponent<Image>();
    image->sprite = SpriteRef("UI/Game:icon_gold");
    image->SetNativeSize();
    EXPECT_EQ(go->GetComponent<RectTransform>()->size(), glm::vec2(4, 4));
    image->type = Image::Type::Filled;
    image->SetFillAmount(0.5f);
    glm::vec2 uv0, uv1;
    // Half of the 4-wide sprite is 2 wide. Its u range of 0 to 0.5 is cut by the same half, so the
    // right edge lands on 0.25 and the picture is cropped, not squeezed.
    const Rect filled = image->FilledRect(&uv0, &uv1);
    EXPECT_EQ(filled.size(), glm::vec2(2, 4));
    EXPECT_EQ(uv1.x, 0.25f);
    UiMesh mesh;
    image->PopulateMesh(mesh);
    EXPECT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.texture, tex.get());

    auto* raw = BoxImage("raw", canvasObject, {0, 0}, {10, 10})->AddComponent<RawImage>();
    raw->SetTexture("UI/GameAtlas");
    EXPECT_EQ(raw->GetTexture(), tex);
}

TEST_F(SpriteAtlasTest, BadAtlasesAreRefusedWithTheReason) {
    // Each row pairs a faulty atlas with a word its log message must contain. The first rectangle
    // starts at x 6 and is 4 wide, reaching 10 in an 8-wide texture.
    struct Case {
        const char* file;
        const char* text;
        const char* reason;
    };
    for (
        const Case& c :
        {Case{"UI/Outside",
              R"({"texture": "UI/GameAtlas", "sprites": [{"name": "x", "rect": [6, 0, 4, 4]}]})", "outside"},
         Case{
             "UI/Twice",
             R"({"texture": "UI/GameAtlas", "sprites": [{"name": "x", "rect": [0, 0, 1, 1]}, {"name": "x", "rect": [1, 0, 1, 1]}]})",
             "twice"},
         Case{"UI/NoTexture", R"({"texture": "UI/Missing", "sprites": []})", "UI/Missing"},
         Case{"UI/Broken", R"({"texture": )", "UI/Broken"}}) {
        Write(std::string(c.file) + ".atlas", c.text);
        // Captured anew for each row, so a message from an earlier row cannot satisfy this one.
        testing_support::LogCapture log;
        EXPECT_EQ(world.resources().Load<SpriteAtlas>(c.file), nullptr) << c.file;
        EXPECT_TRUE(log.Contains(c.reason)) << c.file;
    }
    Write("UI/NotAnImage.png", "definitely not a png");
    testing_support::LogCapture log;
    EXPECT_EQ(world.resources().Load<Texture>("UI/NotAnImage"), nullptr);
    EXPECT_TRUE(log.Contains("PNG"));
}

}  // namespace
