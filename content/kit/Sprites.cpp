/*
 * Draws the game's interface pictures in code and packs named ones into a single atlas texture
 * with a JSON list of their places. Weapon and ammo icons are laid out in a fixed design box
 * through Canvas, then given a dark rim by Outlined; buttons, panels and ribbons are drawn
 * straight in pixels. PackGameAtlas turns names into pictures with ForGameAtlas and hands them to
 * AtlasPacker::Add, which settles a position at once. Texture and Write only read those entries,
 * so they come after the last Add. Within a picture, later shapes cover earlier ones, so the order
 * of drawing calls matters.
 */
#include "content/kit/Sprites.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "content/builders/BuildContext.h"
#include "content/kit/Icons.h"
#include "content/kit/Palette.h"

namespace kit {

namespace {

constexpr float kPi = 3.14159265358979f;
namespace ui = palette::ui;

glm::vec4 C(Colour c, float a = 1.0f) {
    return c.rgba(a);
}

// Draws in a 256 × 128 design box scaled to the picture.
struct Canvas {
    // Borrowed, not owned: the image must outlive the canvas.
    Image& img;
    // Pixels per design unit on each axis. A 256 × 128 icon gives (1, 1) and a 128 × 64 one (0.5,
    // 0.5). AmmoIcon passes size / 128 for both, so its design box is 128 × 128 instead.
    glm::vec2 k;
    glm::vec2 P(float x, float y) const { return {x * k.x, y * k.y}; }
    // Corner radii, line widths and circle radii scale by k.y alone, so circles stay round even if
    // the picture is stretched; only positions follow both axes.
    void Rect(float x0, float y0, float x1, float y1, Colour c, float r = 0) {
        img.FillRoundedRect(P(x0, y0), P(x1, y1), r * k.y, C(c));
    }
    // Takes the points by value because they are scaled to pixels in place.
    void Poly(std::vector<glm::vec2> pts, Colour c) {
        for (auto& p : pts)
            p = P(p.x, p.y);
        img.FillPolygon(pts, C(c));
    }
    void Line(float x0, float y0, float x1, float y1, float w, Colour c) {
        img.Line(P(x0, y0), P(x1, y1), w * k.y, C(c));
    }
    void Circle(float x, float y, float r, Colour c) { img.FillCircle(P(x, y), r * k.y, C(c)); }
};


const Colour kMetal{0x3A3F47}, kMetalHi{0x6B7380}, kWood{0x8B5A3C}, kWoodHi{0xB07A52}, kOlive{0x5E6B3E};

// The caller picks the wood and metal, so one drawing serves the plain rifle, the gold one and the
// one without a scope. The highlight on the scope stays kMetalHi whatever metal is passed.
void BoltRifle(Canvas& c, Colour wood, Colour woodHi, Colour metal, bool scope) {
    c.Poly({{20, 70}, {100, 62}, {150, 62}, {150, 74}, {92, 78}, {60, 96}, {22, 92}}, wood);  // stock
    c.Poly({{24, 72}, {100, 64}, {148, 64}, {148, 67}, {100, 68}, {26, 76}}, woodHi);
    c.Rect(100, 58, 246, 65, metal, 2);  // barrel
    c.Rect(110, 66, 118, 76, metal);     // trigger guard
    c.Rect(128, 52, 136, 58, metal);     // bolt
    if (scope) {
        c.Rect(96, 38, 170, 50, metal, 6);
        c.Rect(90, 36, 102, 52, metal, 4);
        c.Rect(166, 36, 178, 52, metal, 4);
        c.Rect(100, 40, 168, 43, kMetalHi, 2);
        c.Rect(118, 50, 124, 58, metal);
        c.Rect(148, 50, 154, 58, metal);
    }
}

void SniperRifle(Canvas& c, bool heavy) {
    const Colour body = heavy ? kMetal : kOlive;
    c.Poly({{14, 66}, {60, 60}, {150, 60}, {150, 76}, {96, 80}, {72, 100}, {50, 100}, {56, 80}, {16, 84}},
           body);
    c.Poly({{16, 68}, {60, 62}, {148, 62}, {148, 65}, {60, 66}, {18, 72}}, kMetalHi);
    // The heavy barrel is thicker but stops at 232, and the muzzle brake, from 228 to 250,
    // overlaps its end so no gap shows. The light barrel runs on to 248.
    c.Rect(150, 58, heavy ? 232 : 248, heavy ? 68 : 65, kMetal, 2);
    if (heavy) c.Rect(228, 55, 250, 71, kMetal, 3);  // muzzle brake
    c.Rect(92, 32, 178, 48, kMetal, 7);
    c.Rect(96, 35, 174, 39, kMetalHi, 2);
    c.Rect(112, 48, 118, 60, kMetal);
    c.Rect(150, 48, 156, 60, kMetal);
    c.Rect(104, 76, 112, 104, kMetal, 2);  // magazine / grip
    c.Line(196, 68, 184, 104, 3, kMetal);  // bipod
    c.Line(200, 68, 212, 104, 3, kMetal);
}

void AssaultRifle(Canvas& c, bool curvedMag) {
    c.Poly({{16, 62}, {70, 58}, {70, 76}, {20, 86}}, kWood);  // stock
    c.Rect(68, 54, 170, 72, kMetal, 3);
    c.Rect(70, 56, 168, 59, kMetalHi, 2);
    c.Rect(170, 58, 236, 64, kMetal, 2);
    // Drawn after the receiver and barrel so that it hides their joint at x = 170.
    c.Rect(150, 56, 200, 68, kWood, 4);  // handguard
    c.Rect(196, 48, 202, 58, kMetal);    // front sight
    if (curvedMag)
        c.Poly({{112, 72}, {128, 72}, {134, 104}, {118, 108}}, kMetal);
    else
        c.Rect(112, 72, 126, 100, kMetal, 2);
    c.Poly({{86, 72}, {98, 72}, {94, 96}, {82, 96}}, kWood);  // grip
}

void Crossbow(Canvas& c) {
    c.Poly({{20, 66}, {200, 60}, {200, 70}, {20, 82}}, kWood);
    c.Poly({{22, 68}, {198, 62}, {198, 64}, {22, 72}}, kWoodHi);
    c.Line(196, 20, 206, 108, 7, kMetal);  // limbs (seen from the side, a bar)
    c.Line(196, 20, 110, 64, 1.5f, palette::ui::kWhite);
    c.Line(206, 108, 110, 66, 1.5f, palette::ui::kWhite);
    c.Rect(100, 56, 240, 60, kMetal, 1);  // bolt
    c.Poly({{240, 52}, {252, 58}, {240, 64}}, kMetalHi);
    c.Rect(70, 78, 80, 98, kMetal, 2);
}

void Bow(Canvas& c) {
    std::vector<glm::vec2> arc;
    // 21 points over -1.2 to 1.2 radians make 20 straight limb pieces. The middle point is (170,
    // 64) and the tips lie near (125, 12) and (125, 116), where the string is tied.
    for (int i = 0; i <= 20; ++i) {
        const float a = -1.2f + 2.4f * static_cast<float>(i) / 20.0f;
        arc.emplace_back(100 + 70 * std::cos(a), 64 + 56 * std::sin(a));
    }
    for (std::size_t i = 0; i + 1 < arc.size(); ++i)
        c.Line(arc[i].x, arc[i].y, arc[i + 1].x, arc[i + 1].y, 7, kWood);
    c.Line(arc.front().x, arc.front().y, arc.back().x, arc.back().y, 1.5f, palette::ui::kWhite);
    c.Rect(60, 62, 230, 66, kWoodHi, 1);
    c.Poly({{230, 57}, {248, 64}, {230, 71}}, kMetal);
    c.Poly({{60, 64}, {48, 56}, {52, 64}, {48, 72}}, palette::character::kClothes[0]);
}

void Shotgun(Canvas& c) {
    c.Poly({{14, 64}, {84, 58}, {84, 74}, {52, 78}, {18, 90}}, kWood);
    c.Poly({{16, 66}, {84, 60}, {84, 63}, {18, 70}}, kWoodHi);
    c.Rect(84, 54, 236, 61, kMetal, 3);
    // One design unit is left between this barrel, starting at 62, and the upper one, ending at
    // 61, so the two read as separate tubes.
    c.Rect(84, 62, 236, 69, kMetal, 3);
    c.Rect(86, 56, 234, 58, kMetalHi, 1);
    c.Rect(120, 68, 170, 76, kWood, 3);
    c.Rect(92, 70, 100, 80, kMetal);
}

void Spear(Canvas& c, bool javelinHead) {
    c.Rect(10, 61, 210, 67, kWood, 3);
    c.Rect(12, 62, 208, 63, kWoodHi, 1);
    if (javelinHead)
        c.Poly({{206, 56}, {250, 64}, {206, 72}}, kMetal);
    else
        c.Poly({{204, 54}, {224, 52}, {252, 64}, {224, 76}, {204, 74}}, kMetal);
    // The binding goes on last and covers the place where the head starts on the shaft.
    c.Rect(196, 58, 206, 70, palette::character::kClothes[0], 2);
}

void Launcher(Canvas& c, bool rocket) {
    c.Rect(30, 50, 200, 74, kOlive, 10);
    c.Rect(34, 53, 196, 58, kMetalHi, 3);
    c.Rect(80, 74, 92, 100, kMetal, 2);
    c.Rect(120, 74, 132, 96, kMetal, 2);
    c.Rect(90, 38, 130, 50, kMetal, 4);
    // With a rocket, the warhead begins exactly at the tube's front end, x = 200, and the fins
    // stick out behind its rear end at x = 30. Without one, a wider ring closes the front.
    if (rocket) {
        c.Poly({{200, 48}, {226, 52}, {250, 62}, {226, 72}, {200, 76}}, palette::harbour::kContainerRed);
        c.Poly({{24, 48}, {30, 50}, {30, 74}, {24, 76}, {12, 82}, {12, 42}}, kMetal);
    } else {
        c.Rect(200, 46, 214, 78, kMetal, 4);
    }
}

void Tomahawk(Canvas& c) {
    c.Line(40, 100, 190, 40, 9, kWood);
    c.Line(42, 98, 188, 40, 2, kWoodHi);
    // Painted over the handle, whose upper end at (190, 40) lies inside the head, so the blade
    // looks fixed to it.
    c.Poly({{170, 28}, {214, 14}, {230, 40}, {196, 64}}, kMetal);
    c.Poly({{176, 30}, {212, 18}, {218, 28}, {186, 40}}, kMetalHi);
}

void Detonator(Canvas& c) {
    c.Rect(80, 50, 180, 110, palette::harbour::kContainerOchre, 10);
    c.Rect(86, 56, 174, 64, palette::ui::kRewardAmount, 4);
    c.Circle(130, 86, 14, palette::harbour::kContainerRed);
    c.Line(160, 50, 196, 10, 4, kMetal);
    c.Circle(197, 10, 5, palette::harbour::kContainerRed);
}

}  // namespace

// A dark outline: the picture's alpha grown by `width` pixels, drawn under it.
Image Outlined(const Image& src, float width, Colour colour) {
    // The result has the same size as the source, so a shape that touches the picture's border
    // gets no outline on that side. It is a separate image because the search below must read the
    // original alpha, not pixels already grown.
    Image out(src.width(), src.height());
    const int r = static_cast<int>(std::ceil(width));
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            float a = 0.0f;
            // Stops early once a fully opaque neighbour is found, since no higher alpha can
            // follow. The work per pixel grows with the square of the width, so this suits thin
            // outlines.
            for (int dy = -r; dy <= r && a < 1.0f; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    // The extra 0.5 rounds the disc outwards. With width 1.5 the limit is 2.75:
                    // the diagonal neighbour (1 + 1 = 2) counts, one two pixels away (4) does not.
                    if (static_cast<float>(dx * dx + dy * dy) > width * width + 0.5f) continue;
                    // Taking the largest alpha rather than a yes or no keeps soft edges soft in
                    // the outline. Near the border these coordinates leave the picture, so this
                    // relies on Get accepting them.
                    a = std::max(a, src.Get(x + dx, y + dy).w);
                }
            if (a > 0.0f) out.Set(x, y, C(colour, a));
        }
    // The picture itself goes on top, so the outline shows only where the source is transparent or
    // partly so.
    out.Draw(src, 0, 0);
    return out;
}

namespace sprites {

Image Sight(SightStyle style, int size) {
    Image img(size, size);
    const float s = static_cast<float>(size);
    const glm::vec2 c(s / 2);
    const float r = s * 0.47f;
    // Black outside the lens, with a soft inner vignette.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d =
                glm::length(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - c);
            // Goes from 0 to 1 over the one pixel around the rim, from d = r - 0.5 to r + 0.5,
            // which smooths the edge of the lens.
            const float outside = std::clamp(d - r + 0.5f, 0.0f, 1.0f);
            // Zero until 0.72 of the radius, then up to 0.45 at the rim. Squared and doubled in
            // the next line this makes about 0.4 alpha at most, darkening gently towards the black
            // surround.
            const float vignette = std::clamp((d - r * 0.72f) / (r * 0.28f), 0.0f, 1.0f) * 0.45f;
            img.Set(x, y, glm::vec4(0, 0, 0, std::max(outside, vignette * vignette * 2.0f)));
        }
    const glm::vec4 ink(0.05f, 0.05f, 0.05f, 0.95f);
    // The thin lines are a 340th of the size but at least 1.5 pixels: a 680 pixel sight gets 2,
    // and anything under 510 gets 1.5.
    const float thin = std::max(1.5f, s / 340.0f), thick = s / 60.0f;
    // Thick posts from the rim, thin lines to the centre.
    for (const glm::vec2 dir : {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)}) {
        img.Line(c + dir * (r * 0.35f), c + dir * r, thick, ink);
        // Ends at 0.36 of the radius, a little past where the post starts at 0.35, so the two join
        // without a gap. It begins at 0.02 to leave the very centre open.
        img.Line(c + dir * (r * 0.02f), c + dir * (r * 0.36f), thin, ink);
    }
    if (style == SightStyle::Common) {
        // The four dots per arm lie at 0.075, 0.15, 0.225 and 0.3 of the radius, all on the thin
        // line and short of the thick post.
        for (int k = 1; k <= 4; ++k)
            for (const glm::vec2 dir : {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)})
                img.FillCircle(c + dir * (r * 0.075f * static_cast<float>(k)), thin * 1.6f, ink);
        img.FillCircle(c, thin * 1.4f, C(palette::character::kGlow));
    } else {
        // A range bracket and a lead chevron for rockets.
        const float b = r * 0.18f;
        for (const float sx : {-1.0f, 1.0f})
            for (const float sy : {-1.0f, 1.0f}) {
                // Two strokes run inwards from each corner, each 0.45 of b. As a side is 2b long,
                // its middle 1.1b stays open and the target remains visible.
                const glm::vec2 corner = c + glm::vec2(sx, sy) * b;
                img.Line(corner, corner - glm::vec2(sx * b * 0.45f, 0), thin * 1.5f, ink);
                img.Line(corner, corner - glm::vec2(0, sy * b * 0.45f), thin * 1.5f, ink);
            }
        // Image y grows downwards, so the chevron sits below the centre with its tip pointing up
        // at it.
        img.Line(c + glm::vec2(-b * 0.3f, b * 0.55f), c + glm::vec2(0, b * 0.3f), thin * 1.5f,
                 C(palette::character::kGlow));
        img.Line(c + glm::vec2(b * 0.3f, b * 0.55f), c + glm::vec2(0, b * 0.3f), thin * 1.5f,
                 C(palette::character::kGlow));
    }
    return img;
}

Image WeaponIcon(const std::string& key, int width, int height) {
    Image img(width, height);
    // Maps the 256 × 128 design box onto the requested size; a width of twice the height keeps the
    // drawings in proportion.
    Canvas c{img, {static_cast<float>(width) / 256.0f, static_cast<float>(height) / 128.0f}};
    const Colour gold = palette::character::kGold, goldHi = palette::character::kGoldHighlight;
    // Keys must match exactly. An unknown one does not fail but ends at the last branch, a rifle
    // with a straight magazine, so a misspelt key shows as a wrong picture rather than an error.
    // Note that "javelin" draws the launcher without a rocket, not the spear.
    if (key == "98k")
        BoltRifle(c, kWood, kWoodHi, kMetal, true);
    else if (key == "gold98k")
        BoltRifle(c, gold, goldHi, gold.Scaled(0.75f), true);
    else if (key == "awm")
        SniperRifle(c, false);
    else if (key == "m200") {
        // Reuses the light rifle and lays the suppressor over the barrel's last part, hiding its
        // end at 248 since the suppressor reaches 252.
        SniperRifle(c, false);
        c.Rect(200, 55, 252, 68, kMetal, 5);  // the long suppressor
        c.Rect(204, 57, 248, 60, kMetalHi, 2);
    } else if (key == "barrett")
        SniperRifle(c, true);
    else if (key == "crossbow")
        Crossbow(c);
    else if (key == "bow")
        Bow(c);
    else if (key == "justin2")
        Shotgun(c);
    else if (key == "m1garand")
        BoltRifle(c, kWood, kWoodHi, kMetal, false);
    else if (key == "ak47")
        AssaultRifle(c, true);
    else if (key == "spear")
        Spear(c, false);
    else if (key == "javelin")
        Launcher(c, false);
    else if (key == "rpg")
        Launcher(c, true);
    else if (key == "tomahawk")
        Tomahawk(c);
    else if (key == "det")
        Detonator(c);
    else
        AssaultRifle(c, false);
    // The outline follows the icon's height: 2 pixels at 128, and never under 1.5, which applies
    // below a height of 96.
    return Outlined(img, std::max(1.5f, static_cast<float>(height) / 64.0f), ui::kTextOutline);
}

Image AmmoIcon(const std::string& key, int size) {
    Image img(size, size);
    Canvas c{img, {static_cast<float>(size) / 128.0f, static_cast<float>(size) / 128.0f}};
    int n = 0;
    // Reads the number after the seven characters of the prefix: "bullet_4" gives 4. Without the
    // prefix or without digits n is 0, which lands in the default round, as does a number with no
    // case of its own.
    if (key.rfind("bullet_", 0) == 0) n = std::atoi(key.c_str() + 7);
    const Colour brass{0xD9A13B}, brassHi{0xF2D27A};
    // The shared cartridge: the case is the same brass for all and only the tip's two tones
    // change. The tip starts at y = 60, just below the case's top at 58, so the parts overlap.
    auto round = [&](Colour tip, Colour tipHi) {
        c.Rect(44, 58, 84, 116, brass, 6);
        c.Rect(48, 60, 56, 112, brassHi, 3);
        c.Poly({{44, 60}, {50, 30}, {64, 10}, {78, 30}, {84, 60}}, tip);
        c.Poly({{50, 56}, {54, 32}, {62, 18}, {58, 40}, {56, 56}}, tipHi);
    };
    switch (n) {
        case 1:  // rocket
            c.Rect(50, 30, 78, 100, palette::city::kWallBlueGrey, 6);
            c.Poly({{50, 32}, {64, 6}, {78, 32}}, palette::harbour::kContainerRed);
            c.Poly({{50, 80}, {34, 112}, {50, 104}}, kMetal);
            c.Poly({{78, 80}, {94, 112}, {78, 104}}, kMetal);
            c.Poly({{56, 100}, {64, 124}, {72, 100}}, palette::effects::kFlame);
            break;
        case 2:  // grenade
            c.Circle(64, 72, 36, kOlive);
            c.Circle(52, 60, 10, kOlive.Scaled(1.4f));
            c.Rect(54, 26, 74, 40, kMetal, 3);
            c.Line(74, 30, 96, 20, 5, kMetal);
            break;
        case 3:  // laser
            c.Rect(40, 20, 88, 108, kMetal, 10);
            c.Rect(52, 30, 76, 98, palette::effects::kLaserCore, 8);
            c.Rect(58, 34, 64, 94, palette::effects::kLaserGlow, 3);
            break;
        case 4:  // arrow
            c.Line(28, 110, 100, 26, 5, kWood);
            c.Poly({{92, 20}, {112, 12}, {106, 34}}, kMetal);
            c.Poly({{30, 108}, {16, 106}, {26, 96}, {36, 100}}, palette::character::kClothes[0]);
            break;
        case 5:
            round(palette::effects::kFlame, palette::effects::kExplosionCore);
            break;
        case 6:
            round(Colour{0x7FD3F5}, palette::ui::kWhite);
            break;
        case 7:  // cluster
            for (const glm::vec2 p : {glm::vec2(44, 50), glm::vec2(84, 50), glm::vec2(64, 84)}) {
                c.Circle(p.x, p.y, 22, kOlive);
                c.Circle(p.x - 7, p.y - 7, 6, kOlive.Scaled(1.4f));
            }
            break;
        case 8:  // piercing
            round(kMetalHi, palette::ui::kWhite);
            c.Poly({{64, 2}, {58, 22}, {70, 22}}, palette::ui::kWhite);
            break;
        case 9:  // delay bomb
            c.Circle(64, 76, 38, kMetal);
            c.Circle(50, 62, 10, kMetalHi);
            c.Line(64, 38, 84, 16, 4, kWood);
            c.Circle(86, 14, 6, palette::effects::kSparkHot);
            break;
        case 10:
            round(palette::character::kGold, palette::character::kGoldHighlight);
            break;
        case 11:  // thunder
            c.Poly({{72, 6}, {36, 70}, {60, 70}, {48, 122}, {94, 50}, {68, 50}, {86, 6}},
                   palette::ui::kRewardAmount);
            break;
        default:
            round(Colour{0xB87333}, Colour{0xE0A070});
            break;
    }
    return Outlined(img, std::max(1.5f, static_cast<float>(size) / 64.0f), ui::kTextOutline);
}

Image Coin(int size) {
    Image img(size, size);
    const float s = static_cast<float>(size);
    const glm::vec2 c(s / 2);
    // The darker disc, lowered by 0.03 of the size, shows as the coin's thickness. It ends at 0.5
    // + 0.03 + 0.44 = 0.97 of the height; at 128 pixels that leaves 3.8 for the 2 pixel outline.
    img.FillCircle(c + glm::vec2(0, s * 0.03f), s * 0.44f, C(palette::character::kGold.Scaled(0.7f)));
    img.FillCircle(c, s * 0.44f, C(palette::character::kGold));
    img.StrokeCircle(c, s * 0.33f, s * 0.04f, C(palette::character::kGold.Scaled(0.8f)));
    img.FillCircle(c + glm::vec2(-s * 0.14f, -s * 0.14f), s * 0.1f, C(palette::character::kGoldHighlight));
    // A star in the middle.
    std::vector<glm::vec2> star;
    for (int i = 0; i < 10; ++i) {
        // Steps of 36 degrees from straight up, with even points at the outer radius and odd ones
        // at the inner, give a five-pointed star.
        const float a = -kPi / 2 + kPi * static_cast<float>(i) / 5.0f;
        const float r = (i % 2 == 0 ? 0.2f : 0.09f) * s;
        star.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
    img.FillPolygon(star, C(palette::character::kGold.Scaled(0.8f)));
    return Outlined(img, std::max(1.5f, s / 64.0f), ui::kTextOutline);
}

Image RewardIcon(const std::string& key, int size) {
    // Ammo is tested first, then the names of money, where an empty key also counts as gold.
    // Everything else is taken for a weapon key, so an unknown one gets WeaponIcon's fallback.
    if (key.rfind("bullet_", 0) == 0) return AmmoIcon(key, size);
    if (key.empty() || key == "Gold" || key == "gold" || key == "jinbi") return Coin(size);
    // Weapons: the side silhouette centred in a square.
    Image img(size, size);
    const Image w = WeaponIcon(key, size, size / 2);
    // The silhouette is half as high as the square, so a quarter above centres it: at 256 the 128
    // rows start at y = 64.
    img.Draw(w, 0, size / 4);
    return img;
}

Image Button(ButtonStyle style, int width, int height) {
    // Primary is the starting choice, so a style without a line below keeps its colour.
    Colour face = ui::kButtonPrimary;
    if (style == ButtonStyle::Video) face = ui::kButtonVideo;
    if (style == ButtonStyle::Secondary) face = ui::kButtonSecondary;
    if (style == ButtonStyle::Disabled) face = ui::kButtonDisabled;
    Image img(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Fixed pixels that do not grow with the button. The radius and drop equal
    // scale::kButtonRadius and scale::kButtonDropEdge but are written out here, so a change there
    // has to be repeated.
    const float r = 28.0f, drop = 6.0f, pad = 4.0f;
    // A soft shadow, the darker drop edge, the face, and a highlight band on its top.
    img.FillRoundedRect({pad, pad + drop + 2}, {w - pad, h - pad + 2}, r, glm::vec4(0, 0, 0, 0.25f), 5.0f);
    // Reaches 6 pixels lower than the face drawn next; that strip is the visible drop edge.
    img.FillRoundedRect({pad, pad + drop}, {w - pad, h - pad}, r, C(face.Scaled(0.72f)));
    img.FillRoundedRect({pad, pad}, {w - pad, h - pad - drop}, r, C(face));
    img.FillRoundedRect({pad + 10, pad + 6}, {w - pad - 10, pad + (h - drop) * 0.32f}, r * 0.6f,
                        C(face.Mix(ui::kWhite, 0.35f), 0.7f));
    return img;
}

Image Panel(int size) {
    Image img(size, size);
    const float s = static_cast<float>(size);
    // The fill is inset by 2 and its radius is 2 smaller than the border's, so both corners curve
    // around the same centre at 24 and the border keeps an even look.
    img.FillRoundedRect({2, 2}, {s - 2, s - 2}, 22, C(ui::kPanel, ui::kPanelOpacity));
    img.StrokeRoundedRect({0, 0}, {s, s}, 24, 4, C(ui::kPanelBorder));
    return img;
}

Image Ribbon(int width, int height) {
    Image img(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const Colour dark = ui::kRibbon.Scaled(0.7f);
    // A tail is 40 wide, but the band starts at 24 and covers its inner part, so the tail seems to
    // pass behind. The point at 16 cuts the notch in its outer end.
    img.FillPolygon({{0, h * 0.25f}, {40, h * 0.25f}, {40, h}, {0, h}, {16, h * 0.62f}}, C(dark));
    img.FillPolygon({{w, h * 0.25f}, {w - 40, h * 0.25f}, {w - 40, h}, {w, h}, {w - 16, h * 0.62f}}, C(dark));
    img.FillRoundedRect({24, 0}, {w - 24, h * 0.82f}, 10, C(ui::kRibbon));
    img.FillRect({30, 6}, {w - 30, h * 0.28f}, C(ui::kRibbon.Mix(ui::kWhite, 0.3f), 0.8f));
    return img;
}

Image PlayIcon(int size) {
    Image img(size, size);
    const float s = static_cast<float>(size);
    img.FillCircle({s / 2, s / 2}, s * 0.46f, C(ui::kWhite));
    // The triangle's corners average to x = 0.507, so it looks centred in the disc although its
    // box sits to the right.
    img.FillPolygon({{s * 0.4f, s * 0.28f}, {s * 0.72f, s * 0.5f}, {s * 0.4f, s * 0.72f}},
                    C(ui::kButtonVideo));
    return img;
}

Image ForGameAtlas(const std::string& name, int size) {
    if (name == "jinbi" || name == "gold_coin" || name == "icon_gold") return Coin(size);
    if (name == "icon_video") return PlayIcon(size);
    // Small: images stretch it, and its gutter repeats its edge.
    if (name == "white") return Image(16, 16, glm::vec4(1.0f));
    // Drops "icon_" only, so "icon_bullet_3" arrives as "bullet_3", the form AmmoIcon parses.
    if (name.rfind("icon_bullet_", 0) == 0) return AmmoIcon(name.substr(5), size);
    // The weapon keys that get drawn here, matching the branches of WeaponIcon. A weapon added
    // there also needs an entry here, or its name goes on to icons::ByName.
    static const char* const kWeapons[] = {"98k",     "awm",     "crossbow", "justin2", "m1garand",
                                           "barrett", "bow",     "ak47",     "m200",    "spear",
                                           "javelin", "gold98k", "tomahawk", "rpg",     "det"};
    for (const char* w : kWeapons)
        if (name == std::string("icon_") + w) return RewardIcon(w, size);
    // Last resort for the remaining names. PackGameAtlas treats a result of zero width as "no such
    // picture".
    return icons::ByName(name, size);
}

glm::vec4 GameAtlasBorder(const std::string& name, int size) {
    // Tiles that are stretched keep a quarter of their size fixed on all four sides, 32 pixels at
    // 128. Other sprites get zero, which Write leaves out of the JSON.
    if (name == "bg_icon1" || name == "bg_icon2" || name == "icon_tile") return glm::vec4(static_cast<float>(size) * 0.25f);
    return glm::vec4(0.0f);
}

}  // namespace sprites

// Pictures are placed on shelves, left to right in the order they are added, and never moved
// again. The width is fixed here; the height is worked out when the texture is made.
AtlasPacker::AtlasPacker(int width) : m_width(width) {}

bool AtlasPacker::Add(std::string name, Image picture, const glm::vec4& border) {
    // Empty pictures and names already present are refused with false, and the packer is left as
    // it was.
    if (picture.width() <= 0 || picture.height() <= 0) return false;
    for (const Entry& e : m_entries)
        if (e.name == name) return false;
    // Must equal the gutter in Texture, which paints the border this leaves free.
    constexpr int gutter = 2;
    const int w = picture.width() + gutter * 2, h = picture.height() + gutter * 2;
    // Starts a new shelf below the tallest picture of the current one. With width 256, 64 pixel
    // pictures take 68 each: three fill 204, the fourth would end at 272, so it moves to y = 68
    // and its pixels start at (2, 70).
    if (m_cursorX + w > m_width) {
        m_cursorX = 0;
        m_cursorY += m_shelf;
        m_shelf = 0;
    }
    // The stored position skips the gutter, so it points at the picture's own first pixel. Name
    // and picture are moved from here on; the size was read above for that reason.
    Entry e{std::move(name), std::move(picture), border, m_cursorX + gutter, m_cursorY + gutter};
    m_cursorX += w;
    m_shelf = std::max(m_shelf, h);
    m_entries.push_back(std::move(e));
    return true;
}

Image AtlasPacker::Texture() const {
    int height = 1;
    // Doubles until the shelves fit: 136 used rows give a 256 high texture. An empty packer gives
    // the minimum height of 4.
    while (height < m_cursorY + m_shelf)
        height *= 2;
    Image out(m_width, std::max(height, 4));
    constexpr int gutter = 2;
    for (const Entry& e : m_entries) {
        const int w = e.picture.width(), h = e.picture.height();
        // Runs past the picture on all sides, and the clamping repeats its edge pixels into the
        // gutter. Filtered sampling at a sprite's edge then blends with its own colour and not
        // with a neighbour's.
        for (int y = -gutter; y < h + gutter; ++y)
            for (int x = -gutter; x < w + gutter; ++x)
                out.Set(e.x + x, e.y + y, e.picture.Get(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1)));
    }
    return out;
}

bool AtlasPacker::Contains(const std::string& name) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.name == name; });
}

int PackGameAtlas(content::BuildContext& ctx, AtlasPacker& packer, const std::vector<std::string>& names,
                  int size) {
    // Counts the names that did not get in. A refused name is reported and skipped while the rest
    // are still packed, so one run lists all the bad names; zero means the whole list went in.
    int refused = 0;
    for (const std::string& name : names) {
        Image picture = sprites::ForGameAtlas(name, size);
        if (picture.width() == 0) {
            ctx.Error("the game atlas has no picture for the sprite \"" + name + "\"");
            ++refused;
            continue;
        }
        if (!packer.Add(name, std::move(picture), sprites::GameAtlasBorder(name, size))) {
            ctx.Error("the game atlas lists the sprite \"" + name + "\" twice");
            ++refused;
        }
    }
    return refused;
}

bool AtlasPacker::Write(content::BuildContext& ctx, const std::string& atlasPath,
                        const std::string& texturePath) const {
    // Rectangles are x, y, width, height in texture pixels, counted from the image's first row and
    // without the gutter.
    nlohmann::json sprites = nlohmann::json::array();
    for (const Entry& e : m_entries) {
        nlohmann::json s = {{"name", e.name}, {"rect", {e.x, e.y, e.picture.width(), e.picture.height()}}};
        if (e.border != glm::vec4(0.0f)) s["border"] = {e.border.x, e.border.y, e.border.z, e.border.w};
        sprites.push_back(std::move(s));
    }
    // The result is kept and tested last, so the JSON is still written when the PNG fails; true
    // means both succeeded. The packer is unchanged, and the atlas path is given without its
    // extension.
    const bool png = ctx.WritePng(texturePath, Texture());
    return ctx.WriteJson(atlasPath + ".atlas", {{"texture", texturePath}, {"sprites", sprites}}) && png;
}

}  // namespace kit
