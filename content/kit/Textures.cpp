/*
 * Paints the kit's surface textures in code: one atlas of sixteen tiling city surfaces, a water
 * tile and three sky gradients, which WriteKitTextures hands to the build as PNGs. A cell's enum
 * value fixes its place in a four-column grid, and DrawCell and CityCellUV both derive the
 * position from it, so the two must change together. Most surfaces are near-white greys meant to
 * be multiplied by a mesh's vertex colour; glass, road markings, awnings and doors carry palette
 * colours. All grain comes from a fixed hash, so repeated builds give the same pixels.
 */
#include "content/kit/Textures.h"

#include <cmath>
#include <string>

#include "content/builders/BuildContext.h"
#include "content/kit/Palette.h"

namespace kit {

namespace {

// A fixed hash of integer coordinates to 0..1: the grain of surfaces, the same on every run.
float Hash(int x, int y, int salt) {
    // Unsigned arithmetic wraps on overflow by definition; the same products in signed int would
    // be undefined behaviour.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Multiplying only carries bits upwards, so the high half is folded back into the low bits,
    // the ones kept below.
    h ^= h >> 16;
    // 24 bits fit a float exactly, so both 0 and 1 can be returned.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

glm::vec4 Grey(float v, float a = 1.0f) {
    return {v, v, v, a};
}

// Fills a cell with a neutral base plus fine grain of `amount`.
void Base(Image& img, int cx, int cy, float level, float amount, int salt) {
    // The hash is centred on zero, so the grain stays within half of `amount` either side of
    // `level`: 0.72 with 0.18 gives 0.63 to 0.81.
    for (int y = 0; y < kCityCellSize; ++y)
        for (int x = 0; x < kCityCellSize; ++x)
            img.Set(cx + x, cy + y, Grey(level + (Hash(x, y, salt) - 0.5f) * amount));
}

// Draws a grid of windows over a cell already filled by Base. Sizes are fractions of a bay and a
// storey, and storey 0 is the top one because y grows downwards. A `litSalt` of 0 turns lit
// windows off; another value picks which ones glow.
void Windows(Image& img, int cx, int cy, int bays, int storeys, float widthFraction, float heightFraction,
             bool sills, int litSalt, int fromStorey = 0) {
    const float bw = static_cast<float>(kCityCellSize) / static_cast<float>(bays);
    const float sh = static_cast<float>(kCityCellSize) / static_cast<float>(storeys);
    for (int s = fromStorey; s < storeys; ++s)
        for (int b = 0; b < bays; ++b) {
            // Centres the pane in its bay: a width fraction of 0.7 leaves 15 % of the bay on each
            // side.
            const float x0 =
                static_cast<float>(cx) + bw * static_cast<float>(b) + bw * (1 - widthFraction) * 0.5f;
            const float y0 = static_cast<float>(cy) + sh * static_cast<float>(s) + sh * 0.22f;
            const glm::vec2 lo(x0, y0), hi(x0 + bw * widthFraction, y0 + sh * heightFraction);
            // About 38 % of the windows pass the threshold, chosen by bay and storey alone, so the
            // pattern is fixed for a given salt.
            const bool lit = litSalt != 0 && Hash(b, s, litSalt) > 0.62f;
            const Colour pane = lit ? palette::city::kWindowLit : palette::city::kWindow;
            // Painted larger than the pane and before it, so only a 1.5 px rim stays visible.
            img.FillRect(lo - glm::vec2(1.5f), hi + glm::vec2(1.5f), Grey(0.62f));  // frame
            img.FillRect(lo, hi, pane.rgba());
            // A light reflection across the upper pane.
            if (!lit) img.FillRect(lo, {hi.x, lo.y + (hi.y - lo.y) * 0.3f}, pane.Scaled(1.25f).rgba());
            if (sills) img.FillRect({lo.x - 2, hi.y + 1}, {hi.x + 2, hi.y + 4}, Grey(0.97f));
        }
}

void DrawCell(Image& img, CityCell cell) {
    // The index is also the grain salt in most cells, so reordering the enum moves the cells and
    // changes their grain too.
    const int index = static_cast<int>(cell);
    const int cx = (index % 4) * kCityCellSize, cy = (index / 4) * kCityCellSize;
    const float S = static_cast<float>(kCityCellSize);
    const glm::vec2 o(static_cast<float>(cx), static_cast<float>(cy));
    switch (cell) {
        case CityCell::FacadeOffice:
        case CityCell::FacadeLit:
            Base(img, cx, cy, 0.93f, 0.05f, index);
            // The bands below step by a quarter of the cell while the windows follow
            // kFacadeCellStoreys, so the two line up only while that constant is 4.
            Windows(img, cx, cy, kFacadeCellBays, kFacadeCellStoreys, 0.7f, 0.62f, false,
                    cell == CityCell::FacadeLit ? 17 : 0);
            // Storey bands.
            for (int s = 0; s < kFacadeCellStoreys; ++s)
                img.FillRect(o + glm::vec2(0, S / 4 * static_cast<float>(s)), o + glm::vec2(S, S / 4 * s + 3),
                             Grey(0.8f));
            break;
        case CityCell::FacadeFlats:
            Base(img, cx, cy, 0.95f, 0.06f, index);
            Windows(img, cx, cy, kFacadeCellBays, kFacadeCellStoreys, 0.46f, 0.5f, true, 0);
            break;
        case CityCell::FacadeShops: {
            Base(img, cx, cy, 0.94f, 0.05f, index);
            Windows(img, cx, cy, kFacadeCellBays, kFacadeCellStoreys, 0.55f, 0.55f, true, 0, 0);
            // The bottom storey: a dark shop window band under a coloured awning.
            const float top = S * 0.75f;
            // Covers the windows just drawn in the bottom quarter, so this must come after
            // Windows.
            img.FillRect(o + glm::vec2(0, top), o + glm::vec2(S, S), Grey(0.85f));
            img.FillRect(o + glm::vec2(6, top + 10), o + glm::vec2(S - 6, S - 4),
                         palette::city::kWindow.Scaled(0.8f).rgba());
            // Each stripe fills half of its eighth, leaving wall between stripes; the awning ends
            // 2 px above the shop window.
            for (int k = 0; k < 8; ++k)
                img.FillRect(o + glm::vec2(S / 8 * k, top), o + glm::vec2(S / 8 * (k + 0.5f), top + 8),
                             palette::character::kClothes[0].rgba());
            break;
        }
        case CityCell::Roof:
            Base(img, cx, cy, 0.72f, 0.18f, index);
            img.StrokeRoundedRect(o, o + glm::vec2(S), 0, 5, Grey(0.9f));
            break;
        case CityCell::Road:
            Base(img, cx, cy, 0.36f, 0.08f, index);
            for (float x : {4.0f, S - 8.0f})
                img.FillRect(o + glm::vec2(x, 0), o + glm::vec2(x + 4, S),
                             palette::city::kRoadMarking.rgba());
            // The dashes repeat every half cell, so the rhythm carries on unbroken when the cell
            // is repeated lengthwise.
            for (int k = 0; k < 2; ++k)
                img.FillRect(o + glm::vec2(S / 2 - 2, S / 2 * k + 8),
                             o + glm::vec2(S / 2 + 2, S / 2 * k + 40), palette::city::kRoadMarking.rgba());
            break;
        case CityCell::Crossing:
            Base(img, cx, cy, 0.36f, 0.08f, index);
            // Bars 12 px wide at a 20 px pitch: the first spans 8 to 20, the last 108 to 120.
            // These are fixed pixels and do not follow the cell size.
            for (int k = 0; k < 6; ++k)
                img.FillRect(o + glm::vec2(8 + k * 20.0f, 10), o + glm::vec2(20 + k * 20.0f, S - 10),
                             palette::city::kRoadMarking.rgba());
            break;
        case CityCell::Pavement:
            Base(img, cx, cy, 0.8f, 0.06f, index);
            for (int k = 0; k <= 4; ++k) {
                img.FillRect(o + glm::vec2(0, S / 4 * k - 1), o + glm::vec2(S, S / 4 * k + 1), Grey(0.62f));
                img.FillRect(o + glm::vec2(S / 4 * k - 1, 0), o + glm::vec2(S / 4 * k + 1, S), Grey(0.62f));
            }
            break;
        // Dividing y by 3 gives three rows the same hash, which turns the grain into upright
        // strokes 3 px tall, from 0.75 to 0.97.
        case CityCell::Grass:
            // Neutral blades: the ground's vertex colour makes it green.
            for (int y = 0; y < kCityCellSize; ++y)
                for (int x = 0; x < kCityCellSize; ++x)
                    img.Set(cx + x, cy + y, Grey(0.86f + (Hash(x, y / 3, 5) - 0.5f) * 0.22f));
            break;
        case CityCell::Sand:
        case CityCell::Dune:
            for (int y = 0; y < kCityCellSize; ++y)
                for (int x = 0; x < kCityCellSize; ++x) {
                    // Grain runs from 0.90 to 0.98; on dunes, ripples about 16 px apart, bent
                    // sideways by the inner sine, darken it by up to 0.07 more.
                    float v = 0.94f + (Hash(x, y, index) - 0.5f) * 0.08f;
                    if (cell == CityCell::Dune)
                        v -=
                            0.07f *
                            (0.5f + 0.5f * std::sin((static_cast<float>(y) + 6 * std::sin(x * 0.1f)) * 0.4f));
                    img.Set(cx + x, cy + y, Grey(v));
                }
            // The plain spot CityPieces::PlainUV samples: pure white, so plain faces show their
            // vertex colour as the palette gives it.
            if (cell == CityCell::Sand) img.FillRect(o + glm::vec2(S * 0.4f), o + glm::vec2(S * 0.6f), Grey(1.0f));
            break;
        case CityCell::Rock:
            for (int y = 0; y < kCityCellSize; ++y)
                for (int x = 0; x < kCityCellSize; ++x) {
                    // Strata about 21 px apart; the inner sine shifts the phase by up to 2
                    // radians, which moves a layer up or down by nearly 7 px.
                    const float band = std::sin(static_cast<float>(y) * 0.3f + std::sin(x * 0.05f) * 2.0f);
                    img.Set(cx + x, cy + y, Grey(0.85f + 0.08f * band + (Hash(x, y, 9) - 0.5f) * 0.08f));
                }
            break;
        case CityCell::Adobe:
            Base(img, cx, cy, 0.95f, 0.07f, index);
            img.FillRoundedRect(o + glm::vec2(S * 0.36f, S * 0.45f), o + glm::vec2(S * 0.64f, S), 10,
                                palette::desert::kDoor.Mix(palette::ui::kWhite, 0.1f).rgba());
            img.FillRect(o + glm::vec2(S * 0.1f, S * 0.15f), o + glm::vec2(S * 0.26f, S * 0.32f), Grey(0.3f));
            img.FillRect(o + glm::vec2(S * 0.74f, S * 0.15f), o + glm::vec2(S * 0.9f, S * 0.32f), Grey(0.3f));
            break;
        case CityCell::Warehouse:
        case CityCell::Container:
            for (int y = 0; y < kCityCellSize; ++y)
                for (int x = 0; x < kCityCellSize; ++x) {
                    const float period = cell == CityCell::Warehouse ? 8.0f : 12.0f;
                    // Brightest at x = 0 and each full period, darkest halfway: a warehouse rib
                    // goes from 0.95 at x = 0 to 0.80 at x = 4, before grain.
                    const float rib = 0.5f + 0.5f * std::cos(static_cast<float>(x) / period * 6.2831853f);
                    img.Set(cx + x, cy + y, Grey(0.8f + 0.15f * rib + (Hash(x, y, index) - 0.5f) * 0.04f));
                }
            break;
        case CityCell::Planks:
            for (int y = 0; y < kCityCellSize; ++y)
                for (int x = 0; x < kCityCellSize; ++x) {
                    const int plank = x / 16;
                    // The first hash sees only the plank number, so a whole 16 px board shares one
                    // tone; the second adds grain per pixel.
                    float v = 0.85f + (Hash(plank, 0, 31) - 0.5f) * 0.15f + (Hash(x, y, 32) - 0.5f) * 0.06f;
                    // Replaces the tone instead of darkening it, so every seam is equally dark.
                    if (x % 16 == 0) v = 0.45f;
                    img.Set(cx + x, cy + y, Grey(v));
                }
            break;
    }
}

}  // namespace

glm::vec4 CityCellUV(CityCell cell) {
    return CityCellUV(cell, {0, 0, 1, 1});
}

// Maps `f`, a rectangle (x0, y0, x1, y1) in fractions of the cell, to atlas coordinates. Fractions
// are not clamped, so values outside 0..1 land in neighbouring cells.
glm::vec4 CityCellUV(CityCell cell, const glm::vec4& f) {
    const int index = static_cast<int>(cell);
    const float size = static_cast<float>(kCityAtlasSize);
    // Fractions 0 and 1 land on the centres of the cell's first and last texels, half a texel
    // inside its edge, so bilinear filtering at full resolution does not blend in the next cell.
    const float cell0x = static_cast<float>((index % 4) * kCityCellSize) + 0.5f;
    const float cell0y = static_cast<float>((index / 4) * kCityCellSize) + 0.5f;
    const float span = static_cast<float>(kCityCellSize) - 1.0f;
    return {(cell0x + f.x * span) / size, (cell0y + f.y * span) / size, (cell0x + f.z * span) / size,
            (cell0y + f.w * span) / size};
}

Image CityAtlasImage() {
    Image img(kCityAtlasSize, kCityAtlasSize, glm::vec4(1.0f));
    // Relies on CityCell's values being exactly 0 to 15; a value without a case in DrawCell would
    // leave its cell white.
    for (int c = 0; c < 16; ++c)
        DrawCell(img, static_cast<CityCell>(c));
    return img;
}

Image WaterImage() {
    constexpr int n = 256;
    Image img(n, n);
    const float tau = 6.2831853f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float u = static_cast<float>(x) / n, v = static_cast<float>(y) / n;
            // Whole periods across the tile, so it repeats without a seam.
            const float wave =
                0.5f + 0.25f * std::sin((u * 3 + v * 2) * tau) + 0.25f * std::sin((u * -2 + v * 5) * tau);
            Colour c = palette::harbour::kSeaDeep.Mix(palette::harbour::kSeaShore, wave * 0.6f);
            // Foam needs a crest and a hash shared by a 3 by 3 block, so it breaks into flecks
            // instead of outlining whole waves.
            if (wave > 0.93f && Hash(x / 3, y / 3, 77) > 0.55f) c = palette::harbour::kFoam;
            img.Set(x, y, c.rgba());
        }
    return img;
}

Image SkyImage(Colour top, Colour horizon) {
    Image img(64, 256);
    img.VerticalGradient(top.rgba(), horizon.rgba());
    return img;
}

void WriteKitTextures(content::BuildContext& ctx) {
    ctx.WritePng(std::string(textures::kCityAtlas), CityAtlasImage());
    ctx.WritePng(std::string(textures::kWater), WaterImage());
    ctx.WritePng(std::string(textures::kSkyCity),
                 SkyImage(palette::city::kSkyTop, palette::city::kSkyHorizon));
    // The harbour takes the city's top colour but ends in its own fog colour, the one StyleLook
    // fades distant things to.
    ctx.WritePng(std::string(textures::kSkyHarbour),
                 SkyImage(palette::city::kSkyTop, palette::harbour::kFog));
    ctx.WritePng(std::string(textures::kSkyDesert),
                 SkyImage(palette::desert::kSkyTop, palette::desert::kSkyHorizon));
}

}  // namespace kit
