/*
 * Checks how canvas content is turned into draw batches and how glyphs are packed on their page,
 * by looking at the data and drawing nothing. Batcher tests place objects under the fixture's
 * canvas, call Collect on the world and inspect the result: one entry per canvas, each with
 * batches in drawing order. A quad is 4 vertices and 6 indices, so index counts tell how many
 * quads were joined. The atlas tests use a GlyphAtlas by itself and follow it through Find,
 * TakeChangedRows and BeginFrame.
 */
#include <cmath>

#include "engine/fx/Mesh.h"
#include "engine/fx/MeshFilter.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontLibrary.h"
#include "engine/render/UiBatcher.h"
#include "engine/resources/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"

using namespace engine;

namespace {

class UiBatcherTest : public ui_test::UiTest {
protected:
    // Must stay declared before the batcher, which is constructed from it: members are built in
    // the order of declaration.
    GlyphAtlas atlas;
    UiBatcher batcher{atlas};

    // Makes a new sprite at each call, so images that end up in one batch were joined by their
    // texture and not by a common sprite.
    static std::shared_ptr<Sprite> SpriteOf(const std::shared_ptr<Texture>& t) {
        auto s = std::make_shared<Sprite>();
        s->texture = t;
        s->pixelSize = {static_cast<float>(t->width()), static_cast<float>(t->height())};
        return s;
    }
    // The size is in pixels per side, with four bytes a pixel. Each call gives a texture of its
    // own, and the tests compare textures by pointer.
    static std::shared_ptr<Texture> Pixels(int n) {
        return Texture::FromPixels(n, n, std::vector<std::uint8_t>(static_cast<std::size_t>(n * n * 4), 200));
    }
};

TEST_F(UiBatcherTest, GraphicsSharingATextureShareABatchInHierarchyOrder) {
    auto atlasTexture = Pixels(4);
    auto other = Pixels(2);
    for (int i = 0; i < 30; ++i)
        BoxImage("icon" + std::to_string(i), canvasObject, {i * 10.0f, 0}, {50, 50})
            ->GetComponent<Image>()
            ->SetSprite(SpriteOf(atlasTexture));
    BoxImage("odd", canvasObject, {0, 300}, {50, 50})->GetComponent<Image>()->SetSprite(SpriteOf(other));
    // Same texture as the 30 icons, and it does not even overlap the odd one, yet it may not join
    // their batch: that would draw it before a graphic it follows.
    BoxImage("last", canvasObject, {0, 400}, {50, 50})->GetComponent<Image>()->SetSprite(SpriteOf(atlasTexture));
    auto draws = batcher.Collect(world);
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].batches.size(), 3u) << "30 icons, the odd one, then the last: order is kept";
    EXPECT_EQ(draws[0].batches[0].indices.size(), 30u * 6);
    EXPECT_EQ(draws[0].batches[1].texture, other);
}

TEST_F(UiBatcherTest, AMeshRendererOnACanvasIsAModelBatchInHierarchyOrderWithItsMask) {
    BoxImage("back", canvasObject, {0, 0}, {50, 50});
    GameObject* mask = BoxImage("mask", canvasObject, {0, 0}, {40, 40});
    mask->AddComponent<RectMask2D>();
    GameObject* model = Make("model", mask->transform());
    model->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::MakeCube());
    auto* renderer = model->AddComponent<MeshRenderer>();
    BoxImage("front", canvasObject, {0, 0}, {10, 10});
    auto draws = batcher.Collect(world);
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].batches.size(), 3u) << "back and mask, the model, then front";
    EXPECT_EQ(draws[0].batches[0].model, nullptr);
    // Two quads of 6 indices: the mask object has an image of its own, which is drawn along with
    // the back.
    EXPECT_EQ(draws[0].batches[0].indices.size(), 12u);
    EXPECT_EQ(draws[0].batches[1].model, renderer);
    EXPECT_TRUE(draws[0].batches[1].clipped);
    // A model batch carries a pointer to its renderer instead of quads, and the flag says that the
    // mask above it applies.
    EXPECT_TRUE(draws[0].batches[1].indices.empty());
    EXPECT_EQ(draws[0].batches[2].indices.size(), 6u) << "front starts a batch of its own after the model";
    renderer->SetEnabled(false);
    // Without the model nothing separates the front from the back and the mask, so all three fall
    // into one batch.
    EXPECT_EQ(batcher.Collect(world)[0].batches.size(), 1u);
}

// A particle effect under a canvas (a level-up burst) is drawn with the canvas at its place in the
// hierarchy, as soft quads of its particles' drawn size and colour in the canvas's pixels; the 3D
// passes leave it out.
TEST_F(UiBatcherTest, ParticlesUnderACanvasAreDrawnWithIt) {
    BoxImage("back", canvasObject, {0, 0}, {50, 50});
    GameObject* fx = Make("levelup", canvasObject->transform());
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->Stop(true, true);
    // In world space the particle's position is used as it stands, whatever the transform of its
    // object, so the quad can be checked against plain numbers.
    ps->SetSimulationSpace(ParticleSimulationSpace::World);
    ps->SetEndAlpha(0.5f);
    Particle p;
    p.position = {300, 200, 0};
    p.startSize = 40;
    p.startLifetime = 2;
    // One of two seconds is left, so the particle is half-way from alpha 1 to the end alpha of
    // 0.5: 0.75.
    p.remainingLifetime = 1;
    p.startColor = {1, 0.8f, 0.2f, 1};
    ps->SetParticles({p});
    BoxImage("front", canvasObject, {0, 0}, {10, 10});
    auto draws = batcher.Collect(world);
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].batches.size(), 3u) << "back, the particles, front";
    const UiBatch& quads = draws[0].batches[1];
    ASSERT_EQ(quads.vertices.size(), 4u);
    ASSERT_NE(quads.texture, nullptr) << "a soft disc, not a square";
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const UiVertex& v : quads.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_FLOAT_EQ(v.color.w, 0.75f) << "half-way faded";
    }
    // A size of 40 reaches 20 pixels either way from (300, 200): x 280..320 and y 180..220.
    EXPECT_EQ(glm::vec2(lo), glm::vec2(280, 180));
    EXPECT_EQ(glm::vec2(hi), glm::vec2(320, 220));

    auto* cam = Make("cam")->AddComponent<Camera>();
    DrawList list;
    list.Collect(world, *cam, 1.0f, nullptr);
    EXPECT_TRUE(list.transparent.empty()) << "not drawn a second time by the camera";
    fx->SetActive(false);
    // With the effect inactive the back and the front become neighbours and share a batch again.
    EXPECT_EQ(batcher.Collect(world)[0].batches.size(), 1u);
}

TEST_F(UiBatcherTest, CanvasesComeBySortingOrderAndHiddenThingsAddNothing) {
    GameObject* top = MakeCanvas("Top", 5);
    BoxImage("a", top, {0, 0}, {10, 10});
    BoxImage("b", canvasObject, {0, 0}, {10, 10});
    GameObject* hidden = BoxImage("hidden", canvasObject, {0, 0}, {10, 10});
    hidden->SetActive(false);
    // An image with zero alpha would not be seen, so it adds no quad; the inactive object above is
    // left out as well.
    BoxImage("clear", canvasObject, {0, 0}, {10, 10})->GetComponent<Image>()->color.w = 0;
    auto draws = batcher.Collect(world);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].canvas, canvas);
    EXPECT_EQ(draws[1].sortingOrder, 5);
    ASSERT_EQ(draws[0].batches.size(), 1u);
    EXPECT_EQ(draws[0].batches[0].indices.size(), 6u) << "only 'b'";
}

TEST_F(UiBatcherTest, MasksCutQuadsAndTheirTextureCoordinates) {
    // The mask covers the left half of a 200-pixel-wide image.
    auto* mask = Element("mask", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {-50, 0}, {100, 100});
    // Measured from the canvas centre the mask spans x -100..0. The image is its child at +50, so
    // it is centred on 0 and spans -100..100. The outside box, centred at 350, does not touch the
    // mask.
    mask->gameObject()->AddComponent<RectMask2D>();
    GameObject* image = BoxImage("wide", mask->gameObject(), {50, 0}, {200, 100});
    image->GetComponent<Image>()->SetSprite(SpriteOf(Pixels(4)));
    GameObject* outside = BoxImage("outside", mask->gameObject(), {400, 0}, {50, 50});
    (void)outside;
    auto draws = batcher.Collect(world);
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].batches.size(), 1u);
    const UiBatch& b = draws[0].batches[0];
    // Cutting moves the quad's edges inwards, so it remains four vertices. The texture coordinates
    // must move with them, or the whole picture would be squeezed into the visible half.
    ASSERT_EQ(b.vertices.size(), 4u) << "the quad outside the mask is dropped";
    const Rect r = mask->ScreenRect();
    float minU = 1, maxU = 0;
    for (const UiVertex& v : b.vertices) {
        EXPECT_GE(v.position.x, r.min.x - 0.01f);
        EXPECT_LE(v.position.x, r.max.x + 0.01f);
        minU = std::min(minU, v.uv.x);
        maxU = std::max(maxU, v.uv.x);
    }
    EXPECT_NEAR(minU, 0.0f, 1e-3f);
    EXPECT_NEAR(maxU, 0.5f, 1e-3f) << "half the image shows, half the texture";
}

TEST_F(UiBatcherTest, TextsBecomeGlyphQuadsOnOnePage) {
    auto* rt = Element("label", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 200});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->text = "Gold 123 金币";
    text->fontSize = 60;
    auto draws = batcher.Collect(world);
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].batches.size(), 1u);
    const UiBatch& b = draws[0].batches[0];
    // The batch holds a key that stands for the glyph page, and DrawnTexture turns that key into
    // the page's texture.
    EXPECT_EQ(b.texture, batcher.glyphKey());
    EXPECT_EQ(batcher.DrawnTexture(b), atlas.texture()) << "drawn with the glyph page";
    // "Gold", "123" and the two Chinese characters make 4 + 3 + 2 = 9 quads.
    EXPECT_EQ(b.indices.size(), 9u * 6) << "one quad per visible character, none for spaces";
    const Rect r = rt->ScreenRect();
    for (const UiVertex& v : b.vertices) {
        EXPECT_GE(v.position.x, r.min.x - 2);
        EXPECT_LE(v.position.y, r.max.y + 2);
    }
    const std::size_t glyphs = atlas.glyphCount();
    batcher.Collect(world);
    EXPECT_EQ(atlas.glyphCount(), glyphs) << "glyphs are rasterised once";
}

TEST(GlyphAtlasTest, StartsOverWhenThePageIsFull) {
    GlyphAtlas atlas;
    auto font = FontLibrary::Instance().Family(FontLibrary::kChineseFamily);
    ASSERT_TRUE(font);
    int added = 0;
    // If each glyph took a full 64-pixel cell, a 1024 page would hold 16 * 16 = 256, so 4000
    // different characters are sure to overflow it. Find then returns null instead of an entry.
    for (std::uint32_t cp = 0x4E00; cp < 0x4E00 + 4000; ++cp)
        if (atlas.Find(*font, font->GlyphIndex(cp), 64)) ++added;
    EXPECT_LT(added, 4000) << "a 1024 page holds fewer than 4000 glyphs of 64 px";
    const int generation = atlas.generation();
    // It is BeginFrame that empties the full page and raises the generation. The glyph asked for
    // afterwards must find room again.
    atlas.BeginFrame();
    EXPECT_EQ(atlas.generation(), generation + 1);
    EXPECT_EQ(atlas.glyphCount(), 0u);
    EXPECT_TRUE(atlas.Find(*font, font->GlyphIndex(0x4E00), 64));
}

TEST(GlyphAtlasTest, ReportsOnlyTheRowsThatChangedSinceTheRendererLastSentThem) {
    // The renderer keeps one copy of the page and sends the reported rows: a glyph whose rows were not
    // reported would be drawn from stale texels, a report of unchanged rows costs an upload a frame.
    GlyphAtlas atlas;
    auto font = FontLibrary::Instance().Family(FontLibrary::kChineseFamily);
    ASSERT_TRUE(font);
    int top = -1, bottom = -1;
    ASSERT_TRUE(atlas.TakeChangedRows(top, bottom)) << "a new page has never been sent";
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, GlyphAtlas::kSize);
    // Taking the rows also clears them, so a second call without new glyphs has nothing to report.
    // The range runs from top up to but not including bottom, which is why a whole page is 0 to
    // kSize.
    EXPECT_FALSE(atlas.TakeChangedRows(top, bottom));

    const GlyphAtlas::Entry* a = atlas.Find(*font, font->GlyphIndex(0x4E00), 40);
    // The first entry is still read after this call, so adding a glyph must not move or drop the
    // entries already handed out.
    const GlyphAtlas::Entry* b = atlas.Find(*font, font->GlyphIndex(0x4E01), 24);
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(atlas.TakeChangedRows(top, bottom));
    for (const GlyphAtlas::Entry* e : {a, b}) {
        // Texture coordinates are fractions of the page. Multiplying by its size and rounding
        // gives back the whole row, even if the float falls a little short.
        const int first = static_cast<int>(std::lround(e->uvTopLeft.y * GlyphAtlas::kSize));
        EXPECT_LE(top, first);
        EXPECT_GE(bottom, first + e->height);
        const std::vector<std::uint8_t>& page = atlas.coverage();
        int inked = 0;
        // The page holds one byte per texel, row after row, so a texel is found at y * kSize + x.
        // Some must be non-zero, or the entry would point at an empty place.
        for (int y = first; y < first + e->height; ++y)
            for (int x = 0; x < e->width; ++x)
                inked += page[static_cast<std::size_t>(y) * GlyphAtlas::kSize +
                              static_cast<std::size_t>(std::lround(e->uvTopLeft.x * GlyphAtlas::kSize)) + x] > 0;
        EXPECT_GT(inked, 0) << "the reported rows hold the glyph";
    }
    EXPECT_LT(bottom - top, GlyphAtlas::kSize / 4) << "two glyphs are not the whole page";
    atlas.Find(*font, font->GlyphIndex(0x4E00), 40);
    EXPECT_FALSE(atlas.TakeChangedRows(top, bottom)) << "a glyph found again changes nothing";
}

}  // namespace
