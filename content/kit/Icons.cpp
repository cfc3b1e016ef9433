/*
 * Draws flat icons from signed-distance shapes and picks the drawing by name. Small makers build
 * shapes in a 128-unit design box, a Pen scales them to the requested pixel size and paints them
 * in calling order, so later shapes cover earlier ones, and Draw adds the dark outline at the end
 * unless told not to. Symbol functions just paint into the Pen they are given. The public drawing
 * functions choose symbol and background by comparing strings, with the last branch taking
 * whatever name is left, and ByName checks a name against the list from Names before passing it
 * on.
 */
#include "content/kit/Icons.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/kit/Palette.h"
#include "content/kit/Sprites.h"

namespace kit::icons {

namespace {

constexpr float kPi = 3.14159265358979f;
using glm::vec2;
// A signed distance in design units (a 128 × 128 box), negative inside.
using Shape = std::function<float(vec2)>;

// Captures by value, like the makers below: shapes are composed from temporaries, so each must
// carry its own copies.
Shape Circle(vec2 c, float r) {
    return [=](vec2 p) { return glm::length(p - c) - r; };
}
Shape Box(vec2 lo, vec2 hi, float r = 0.0f) {
    return [=](vec2 p) { return RoundedRectDistance(p, lo, hi, r); };
}
Shape Poly(std::vector<vec2> pts) {
    return [pts = std::move(pts)](vec2 p) { return PolygonDistance(p, pts); };
}
// `w` is the full width, hence the half. The round ends reach w / 2 beyond `a` and `b`, which
// counts when fitting a stroke into the box.
Shape Capsule(vec2 a, vec2 b, float w) {
    return [=](vec2 p) { return SegmentDistance(p, a, b) - w * 0.5f; };
}
// The band lies half inside and half outside `r`: radius 26 with width 6 covers 23 to 29.
Shape Ring(vec2 c, float r, float w) {
    return [=](vec2 p) { return std::fabs(glm::length(p - c) - r) - w * 0.5f; };
}
// Being inside either shape makes the smaller distance negative. Shading a union once gives one
// rim round the joint silhouette, with no seam where the parts meet.
Shape Union(Shape a, Shape b) {
    return [=](vec2 p) { return std::min(a(p), b(p)); };
}
// Negating `b` turns it inside out, so the larger distance is negative only inside `a` and outside
// `b`. The cut leaves the pixels there untouched, so what lies behind shows through.
Shape Minus(Shape a, Shape b) {
    return [=](vec2 p) { return std::max(a(p), -b(p)); };
}
// A regular star or gear outline: `points` tips alternating between radius `outer` and `inner`.
std::vector<vec2> Star(vec2 c, int points, float outer, float inner, float turn = -kPi / 2) {
    // Rows run downwards, so the default turn of -pi/2 puts the first tip at the top and growing
    // angles go clockwise. Tips and valleys are pi / points apart: with 9 points that is 20
    // degrees, giving 18 corners.
    std::vector<vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        const float a = turn + kPi * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        pts.push_back(c + vec2(std::cos(a), std::sin(a)) * r);
    }
    return pts;
}

const Colour kInk = palette::ui::kTextOutline;
const Colour kWhite = palette::ui::kWhite;

Colour Highlight(Colour c) {
    return c.Mix(kWhite, 0.4f);
}
Colour Shadow(Colour c) {
    return c.Scaled(0.7f);
}

// Draws in the 128-unit design box, scaled to the picture.
struct Pen {
    // A reference, so several pens of different scales can paint on one picture; the picture must
    // outlive the pen.
    Image& img;
    // Pixels per design unit: 2 for a 256-pixel picture.
    float k;

    // The point goes into design units and the distance comes back in pixels. Without the second
    // step the one-pixel soft edge of FillShape would grow or shrink with the icon. At k = 2,
    // pixel (128, 128) is tested at (64, 64), and a distance of 3 units returns as 6 pixels.
    float Px(const Shape& s, vec2 p) const { return s(p / k) * k; }

    // The box passed on is the whole picture, so shapes need no bounds of their own; parts beyond
    // the edge are cut off.
    void Flat(const Shape& s, Colour c, float alpha = 1.0f) {
        img.FillShape([&](vec2 p) { return Px(s, p); },
                      glm::vec4(0, 0, static_cast<float>(img.width()), static_cast<float>(img.height())),
                      c.rgba(alpha));
    }
    // The base colour, a highlight rim up and left, a shadow rim down and right, `rim` units wide.
    void Shaded(const Shape& s, Colour base, float rim = 5.0f) {
        Flat(s, base);
        // Each rim is the part of the shape that a shifted copy of it leaves uncovered. The copy
        // moved by +o, down and right, bares the upper-left edge; the one moved by -o bares the
        // lower-right. With rim 5 the shift is (3.5, 5), so rims are thicker at top and bottom
        // than at the sides. Where a shape is thinner than the shift both rims cover it, and the
        // shadow wins because it is painted last.
        const vec2 o(rim * 0.7f, rim);
        Flat([&](vec2 p) { return std::max(s(p), -s(p - o)); }, Highlight(base));
        Flat([&](vec2 p) { return std::max(s(p), -s(p + o)); }, Shadow(base));
    }
};


// In pixels, not design units. The floor takes over below size 72: 128 gives about 2.7, while 48
// gives 1.5 instead of 1.
float OutlineWidth(int size) {
    return std::max(1.5f, static_cast<float>(size) / 48.0f);
}

// A picture of `size` drawn by `draw`, with the dark outline round it.
Image Draw(int size, const std::function<void(Pen&)>& draw, bool outline = true) {
    // The picture starts transparent, so the outline can follow the silhouette of what `draw`
    // painted. It is added after the drawing, round the finished whole and not round each shape.
    Image img(size, size);
    Pen pen{img, static_cast<float>(size) / 128.0f};
    draw(pen);
    return outline ? kit::Outlined(img, OutlineWidth(size), kInk) : img;
}

// A round badge: a darker drop below, the face, and its rims.
void Badge(Pen& p, Colour face) {
    // The drop ends at y = 126 and the face at 118, which leaves 8 units of the darker colour
    // showing below. It must be painted before the face.
    p.Flat(Circle({64, 68}, 58), Shadow(Shadow(face)));
    p.Shaded(Circle({64, 62}, 56), face, 7);
}

// Cross-hairs round `c`: a ring with four ticks.
void Reticle(Pen& p, vec2 c, float r, Colour colour) {
    p.Flat(Ring(c, r, 6), colour);
    // Ticks cross the ring from 8 units inside to 9 outside, plus 3 for the round ends. At r = 26
    // they span 15 to 38 from the centre.
    for (const vec2 d : {vec2(1, 0), vec2(-1, 0), vec2(0, 1), vec2(0, -1)})
        p.Flat(Capsule(c + d * (r - 8), c + d * (r + 9), 6), colour);
}

// A struck-out sign for the "off" faces.
void StrikeOut(Pen& p) {
    // The 16-unit ink bar under the 9-unit coloured one leaves a dark edge of 3.5 units on both
    // sides, keeping the stroke readable over a symbol.
    p.Flat(Capsule({30, 98}, {98, 30}, 16), kInk);
    p.Flat(Capsule({30, 98}, {98, 30}, 9), palette::character::kClothes[0]);
}

// The small play mark of video rewards, in a corner.
void VideoMark(Pen& p, vec2 c, float r) {
    // Brings its own dark ring, 3 units wide, because the mark is added after the icon has been
    // outlined.
    p.Flat(Circle(c, r + 3), kInk);
    p.Shaded(Circle(c, r), palette::ui::kButtonVideo, 3);
    p.Flat(Poly({c + vec2(-r * 0.35f, -r * 0.5f), c + vec2(r * 0.55f, 0), c + vec2(-r * 0.35f, r * 0.5f)}),
           kWhite);
}

// ---- symbols --------------------------------------------------------------------------------------

void Head(Pen& p, Colour c) {
    // The head ends at y = 74 and the shoulders start at 82, so the background shows between them
    // although both are one shape.
    p.Shaded(Union(Circle({64, 52}, 22), Box({30, 82}, {98, 112}, 20)), c, 5);
}

void Eye(Pen& p) {
    // The lid outline runs along the upper arc from left to right, then back along the lower one.
    // The second loop goes from 15 to 1 because the corners at x = 24 and x = 104 are already in
    // the list; repeating them would add zero-length edges. The arcs peak at y = 36 and y = 86.
    std::vector<vec2> lid;
    for (int i = 0; i <= 16; ++i) {
        const float t = static_cast<float>(i) / 16.0f;
        lid.emplace_back(24 + 80 * t, 62 - 26 * std::sin(t * kPi));
    }
    for (int i = 15; i > 0; --i) {
        const float t = static_cast<float>(i) / 16.0f;
        lid.emplace_back(24 + 80 * t, 62 + 24 * std::sin(t * kPi));
    }
    p.Shaded(Poly(lid), kWhite, 4);
    p.Shaded(Circle({64, 62}, 17), palette::character::kGlow, 4);
    p.Flat(Circle({64, 62}, 8), kInk);
    p.Flat(Circle({58, 56}, 4), kWhite);
}

void Arm(Pen& p, Colour c) {
    // A raised, bent arm: upper arm, forearm and fist.
    p.Shaded(Union(Union(Capsule({36, 96}, {70, 80}, 26), Capsule({70, 80}, {76, 42}, 22)),
                   Circle({78, 34}, 15)),
             c, 5);
    p.Flat(Capsule({56, 74}, {66, 64}, 4), Shadow(c));  // the bulge of the biceps
}

void Leg(Pen& p, Colour c) {
    // Shin and foot are one union, so the rim does not cut across the ankle.
    p.Shaded(Union(Capsule({58, 24}, {58, 86}, 26), Poly({{44, 80}, {72, 80}, {98, 96}, {98, 108}, {44, 108}})),
             c, 5);
}

void Wing(Pen& p, Colour c) {
    // Three feathers fanning from the shoulder at the left.
    for (int i = 2; i >= 0; --i) {
        // Counting down paints the lowest, shortest feather first and the top one last, over the
        // others. For i = 2, 1, 0 the angles are 0.64, 0.22 and -0.2 radians, the lengths 54, 62
        // and 70, and the widths 16, 19 and 22. The lighter middle feather keeps the three apart.
        const float a = -0.2f + 0.42f * static_cast<float>(i);
        const vec2 tip = vec2(34, 44) + vec2(std::cos(a), std::sin(a)) * (70.0f - 8.0f * i);
        p.Shaded(Capsule({34, 44}, tip, 22.0f - 3.0f * i), i == 1 ? Highlight(c) : c, 4);
    }
    // Painted last to cover the feathers' round roots, which all start at this point.
    p.Shaded(Circle({34, 44}, 16), Shadow(c), 4);
}

void PierceSymbol(Pen& p) {
    const Colour steel = palette::character::kArmourEdge;
    // The order tells the story from left to right: trail before the plate, hole in it, round
    // beyond it.
    p.Shaded(Box({50, 22}, {64, 106}, 3), steel, 4);  // the plate
    p.Flat(Circle({57, 64}, 9), kInk);                // the hole
    // The round through it, with its trail.
    p.Flat(Capsule({16, 64}, {40, 64}, 5), kWhite, 0.8f);
    p.Shaded(Union(Box({70, 56}, {96, 72}, 3), Poly({{96, 56}, {102, 56}, {114, 64}, {102, 72}, {96, 72}})),
             palette::character::kGold, 4);
}

void Gear(Pen& p, Colour c) {
    std::vector<vec2> teeth;
    for (int i = 0; i < 8; ++i) {
        const float a = kPi * 2 * static_cast<float>(i) / 8.0f;
        // Four corners a tooth, in rising angle so the outline does not cross itself: the outer
        // pair sits on the root circle of 40, the inner pair on the tip circle of 52. Teeth are
        // 0.785 radians apart and 0.44 wide at the root, leaving a valley of about 0.35.
        for (const float da : {-0.22f, -0.12f, 0.12f, 0.22f}) {
            const float r = std::fabs(da) < 0.15f ? 52.0f : 40.0f;
            teeth.push_back(vec2(64, 64) + vec2(std::cos(a + da), std::sin(a + da)) * r);
        }
    }
    // The hub is cut out, not painted over, so the hole stays open and gets a rim of its own.
    p.Shaded(Minus(Poly(teeth), Circle({64, 64}, 16)), c, 6);
}

void Speaker(Pen& p, bool on) {
    p.Shaded(Poly({{22, 50}, {44, 50}, {70, 26}, {70, 102}, {44, 78}, {22, 78}}), kWhite, 4);
    if (!on) return;
    for (const float r : {20.0f, 34.0f}) {
        p.Flat([r](vec2 q) {
            // Each wave is a ring 8 units wide, cut to a wedge opening to the right of the
            // speaker's mouth. For r = 20, the point (90, 64) gives max(-4, -22) = -4, inside; its
            // mirror (50, 64) gives max(-4, 22) = 22, outside.
            const vec2 d = q - vec2(70, 64);
            const float ring = std::fabs(glm::length(d) - r) - 4.0f;
            return std::max(ring, std::fabs(d.y) - d.x * 1.1f);
        },
               kWhite);
    }
}

void Note(Pen& p) {
    // Heads, stems and the slanted beam are merged before shading, so the note reads as one piece.
    p.Shaded(Union(Union(Circle({40, 92}, 15), Circle({88, 82}, 15)),
                   Union(Union(Box({48, 30}, {56, 92}), Box({96, 20}, {104, 82})),
                         Poly({{48, 30}, {104, 20}, {104, 36}, {48, 46}}))),
             kWhite, 4);
}

void Phone(Pen& p, bool on) {
    p.Shaded(Box({42, 20}, {86, 108}, 10), kWhite, 4);
    p.Flat(Box({49, 30}, {79, 90}, 3), palette::ui::kButtonSecondary.Scaled(0.8f));
    p.Flat(Circle({64, 99}, 4), palette::ui::kButtonSecondary.Scaled(0.8f));
    if (!on) return;
    for (const float sx : {-1.0f, 1.0f})
        for (const float y : {44.0f, 64.0f, 84.0f}) {
            // `sx` mirrors the marks so that they point away from the phone: x runs from 98 to 106
            // on the right and from 30 to 22 on the left, clear of the body at 42 to 86.
            const float x = 64 + sx * 34;
            p.Flat(Poly({{x, y - 10}, {x + sx * 8, y - 4}, {x, y + 2}, {x + sx * 8, y + 8}}), kWhite);
        }
}

void Shield(Pen& p, Colour c, bool lock) {
    p.Shaded(Poly({{64, 14}, {104, 28}, {100, 70}, {64, 114}, {28, 70}, {24, 28}}), c, 6);
    if (lock) {
        // The shackle is a full ring; the lock body painted next hides its lower half.
        p.Flat(Ring({64, 56}, 12, 7), kWhite);
        p.Shaded(Box({46, 58}, {82, 86}, 4), kWhite, 3);
        // The keyhole takes the shield's colour, so it looks like a hole through the white lock.
        p.Flat(Circle({64, 70}, 4), c);
    } else {
        // Both strokes share the point (58, 80), where their round ends make a clean corner for
        // the tick.
        p.Flat(Capsule({44, 64}, {58, 80}, 10), kWhite);
        p.Flat(Capsule({58, 80}, {86, 44}, 10), kWhite);
    }
}

void Headset(Pen& p) {
    // The box removes the ring below y = 66, leaving the head band. The ear pieces, painted
    // afterwards from y = 58 to 92, cover its cut ends.
    p.Flat(Minus(Ring({64, 64}, 38, 9), Box({0, 66}, {128, 128})), kWhite);
    p.Shaded(Box({18, 58}, {38, 92}, 8), kWhite, 4);
    p.Shaded(Box({90, 58}, {110, 92}, 8), kWhite, 4);
    p.Flat(Capsule({100, 92}, {78, 106}, 5), kWhite);
    p.Shaded(Circle({72, 106}, 7), kWhite, 2);
}

void Bubble(Pen& p) {
    p.Shaded(Union(Box({16, 22}, {112, 88}, 18), Poly({{34, 80}, {60, 80}, {30, 110}})), kWhite, 5);
    for (const float x : {42.0f, 64.0f, 86.0f})
        p.Flat(Circle({x, 55}, 7), palette::ui::kButtonSecondary.Scaled(0.8f));
}

void Gamepad(Pen& p) {
    p.Shaded(Union(Box({18, 40}, {110, 88}, 22), Union(Circle({34, 84}, 18), Circle({94, 84}, 18))), kWhite, 5);
    const Colour key = palette::ui::kButtonSecondary.Scaled(0.8f);
    p.Flat(Box({30, 60}, {54, 68}, 2), key);
    p.Flat(Box({38, 52}, {46, 76}, 2), key);
    p.Flat(Circle({84, 56}, 6), palette::character::kClothes[0]);
    p.Flat(Circle({96, 68}, 6), palette::character::kClothes[1]);
}

// A whole toggle face: the secondary button, its symbol, struck out when off.
Image ToggleFace(int size, const std::function<void(Pen&)>& symbol, bool on) {
    return Draw(size, [&](Pen& p) {
        const Colour face = on ? palette::ui::kButtonSecondary : palette::ui::kButtonDisabled;
        p.Flat(Box({6, 12}, {122, 124}, 28), Shadow(face));
        p.Shaded(Box({6, 4}, {122, 116}, 28), face, 6);
        // The symbol drawn at three quarters, centred on the face.
        Image sym(p.img.width(), p.img.height());
        // A separate transparent picture lets the symbol get its own outline before it lands on
        // the button, whose opaque pixels would otherwise hide its silhouette.
        Pen sp{sym, p.k * 0.72f};
        symbol(sp);
        const Image outlined = kit::Outlined(sym, OutlineWidth(p.img.width()) * 0.8f, kInk);
        // `off` is an offset and has nothing to do with the switch being off. It is the margin (1
        // - 0.72) / 2 = 0.14 of the picture, so it must change together with the pen's 0.72. At
        // size 128 it is 18 pixels. The symbol then moves up 4 units because the face spans y = 4
        // to 116, with its middle at 60 and not 64.
        const int off = static_cast<int>(std::lround(p.k * 128.0f * 0.14f));
        p.img.Draw(outlined, off, off - static_cast<int>(std::lround(p.k * 4.0f)));
        // Last, so that the stroke lies over the symbol, and at the full scale of the button.
        if (!on) StrikeOut(p);
    });
}

// ---- workshop and attributes ---------------------------------------------------------------------

void Muffler(Pen& p) {
    const Colour metal{0x4A505A};
    p.Shaded(Box({10, 56}, {40, 72}, 3), metal, 3);  // the barrel it screws onto
    // Starts at x = 36, over the end of the barrel at 40, so no gap shows at the joint.
    p.Shaded(Box({36, 42}, {116, 86}, 14), Colour{0x5C6470}, 6);
    for (const float x : {56.0f, 76.0f, 96.0f})
        p.Flat(Box({x - 2, 46}, {x + 2, 82}), Colour{0x3A3F47});
}

void Damage(Pen& p) {
    p.Shaded(Poly(Star({64, 64}, 9, 56, 30)), palette::effects::kSparkCool, 6);
    // The extra 0.35 radians is half the 40-degree spacing of nine tips, so the inner tips point
    // between the outer ones.
    p.Shaded(Poly(Star({64, 64}, 9, 36, 20, -kPi / 2 + 0.35f)), palette::effects::kSparkHot, 4);
    // A round driving into it.
    p.Shaded(Union(Box({30, 56}, {62, 72}, 3), Poly({{62, 56}, {70, 56}, {84, 64}, {70, 72}, {62, 72}})),
             palette::character::kGold, 3);
}

void Stability(Pen& p) {
    // A rifle on its bipod, level.
    const Colour metal{0x4A505A};
    p.Shaded(Box({12, 44}, {116, 58}, 4), metal, 3);
    p.Shaded(Box({28, 30}, {70, 44}, 6), Colour{0x5C6470}, 3);
    // Both legs start from (86, 58), on the lower edge of the rifle, and spread 16 units to either
    // side.
    p.Shaded(Capsule({86, 58}, {70, 104}, 8), palette::character::kArmourEdge, 3);
    p.Shaded(Capsule({86, 58}, {102, 104}, 8), palette::character::kArmourEdge, 3);
    p.Flat(Box({14, 110}, {114, 116}, 3), palette::city::kPavement);
}

void Crit(Pen& p) {
    p.Shaded(Circle({64, 64}, 50), palette::character::kClothes[0], 6);
    Reticle(p, {64, 64}, 30, kWhite);
    // The tips reach 18 units from the centre and the reticle's ticks begin at 19, so the star
    // just fits between them.
    p.Shaded(Poly(Star({64, 64}, 4, 18, 6, 0)), palette::character::kGold, 3);
}

void Reload(Pen& p) {
    const Colour metal{0x4A505A};
    p.Shaded(Poly({{40, 22}, {74, 22}, {80, 106}, {48, 106}}), metal, 5);  // the magazine
    for (const float y : {34.0f, 50.0f})
        p.Shaded(Box({46, y - 5}, {68, y + 5}, 4), palette::character::kGold, 2);
    // The turning arrow: three quarters of a ring, its head at the top.
    p.Shaded(
        [](vec2 q) {
            // The second term is positive where the point is both left of and above the centre,
            // which removes that quarter of the ring. Straight below, d = (0, 28) gives max(-6,
            // -28) = -6, inside; d = (-20, -20) lies on the ring too but gives 20, outside.
            const vec2 d = q - vec2(84, 72);
            const float ring = std::fabs(glm::length(d) - 28) - 6.0f;
            return std::max(ring, -std::max(d.x, d.y));
        },
        palette::ui::kButtonVideo, 3);
    // The head points left from the open end of the ring, whose middle line tops out at y = 44,
    // the height of the tip.
    p.Shaded(Poly({{88, 28}, {70, 44}, {88, 60}}), palette::ui::kButtonVideo, 3);
}

void Range(Pen& p) {
    // A target far off and the distance arrow to it.
    p.Shaded(Circle({88, 46}, 32), kWhite, 5);
    p.Flat(Ring({88, 46}, 20, 8), palette::character::kClothes[0]);
    p.Flat(Circle({88, 46}, 7), palette::character::kClothes[0]);
    p.Shaded(Capsule({20, 104}, {62, 76}, 10), palette::ui::kButtonSecondary, 3);
    // Painted after the target, because the tip at (78, 66) lies within the disc and has to stay
    // visible.
    p.Shaded(Poly({{56, 64}, {78, 66}, {66, 86}}), palette::ui::kButtonSecondary, 3);
}

void View(Pen& p) {
    // A telescopic sight.
    const Colour metal{0x4A505A};
    p.Shaded(Box({20, 52}, {108, 76}, 10), metal, 5);
    p.Shaded(Box({10, 44}, {36, 84}, 8), Colour{0x5C6470}, 4);
    p.Shaded(Box({92, 46}, {118, 82}, 8), Colour{0x5C6470}, 4);
    p.Flat(Box({48, 76}, {58, 92}), metal);
    p.Flat(Box({72, 76}, {82, 92}), metal);
    p.Flat(Circle({105, 64}, 9), palette::ui::kButtonSecondary.Mix(kWhite, 0.3f));
}

void Profit(Pen& p) {
    const Colour gold = palette::character::kGold;
    for (int i = 0; i < 4; ++i) {
        // Coins are 16 units high but 14 apart, so each overlaps the one under it by 2. Going from
        // y = 98 up to 56 paints the upper coin over the lower.
        const float y = 98.0f - 14.0f * static_cast<float>(i);
        p.Shaded(Box({18, y - 8}, {74, y + 8}, 8), gold, 3);
    }
    p.Shaded(Circle({86, 56}, 30), gold, 6);
    p.Flat(Poly(Star({86, 56}, 5, 14, 6)), gold.Scaled(0.8f));
    // The shaft starts at y = 106, 2 units under the base of the arrow head, which is painted over
    // it to close the joint.
    p.Flat(Box({90, 106}, {102, 120}), palette::ui::kButtonVideo);  // up arrow
    p.Shaded(Poly({{76, 108}, {96, 84}, {116, 108}}), palette::ui::kButtonVideo, 3);
}

// ---- scene styles ---------------------------------------------------------------------------------

void Sky(Pen& p, Colour top, Colour bottom) {
    // The rounded upper band would leave notches at its lower corners. The square box from y = 40,
    // above where the 22-unit corners begin, fills them and makes the horizon at 64 a straight
    // line.
    p.Flat(Box({6, 6}, {122, 122}, 22), bottom);
    p.Flat(Box({6, 6}, {122, 64}, 22), top);
    p.Flat(Box({6, 40}, {122, 64}), top);
}

void City(Pen& p) {
    namespace c = palette::city;
    Sky(p, c::kSkyTop, c::kSkyHorizon);
    const float tops[] = {54, 30, 46, 66};
    // Buildings are 24 units wide on a 26-unit step, and the index also picks the wall colour, so
    // `kWalls` needs an entry for each one.
    for (int i = 0; i < 4; ++i) {
        const float x = 14.0f + 26.0f * static_cast<float>(i);
        p.Shaded(Box({x, tops[i]}, {x + 24, 104}), c::kWalls[i], 4);
        // Window rows start 8 units under the roof and stop before y = 96, above the road. The
        // tallest building, at i = 1, has rows at 38, 50, 62, 74 and 86, and the last three are
        // lit.
        for (float y = tops[i] + 8; y < 96; y += 12)
            p.Flat(Box({x + 5, y}, {x + 19, y + 5}), i == 1 && y > 60 ? c::kWindowLit : c::kWindow);
    }
    // The road begins at y = 102 and covers the feet of the buildings, which reach 104.
    p.Flat(Box({6, 102}, {122, 122}, 0), c::kRoad);
    p.Flat(Box({6, 110}, {122, 122}, 14), c::kRoad);
    for (const float x : {20.0f, 52.0f, 84.0f})
        p.Flat(Box({x, 110}, {x + 18, 114}), c::kRoadMarking);
}

void Harbour(Pen& p) {
    namespace h = palette::harbour;
    Sky(p, palette::city::kSkyTop, h::kFog);
    // A crane and containers on the pier, the sea in front.
    p.Shaded(Box({78, 24}, {88, 90}), h::kCrane, 3);
    p.Shaded(Box({40, 24}, {114, 32}), h::kCrane, 3);
    p.Flat(Capsule({50, 32}, {50, 58}, 2), kInk);
    p.Shaded(Box({18, 66}, {52, 84}, 2), h::kContainerRed, 3);
    p.Shaded(Box({54, 66}, {90, 84}, 2), h::kContainerBlue, 3);
    // Rests on the two containers below, whose tops are at y = 66, and hides the lower end of the
    // crane's cable, so it has to come after both.
    p.Shaded(Box({30, 50}, {64, 66}, 2), h::kContainerGreen, 3);
    // The pier starts at y = 84, where the lower containers end, and covers the foot of the crane.
    p.Flat(Box({6, 84}, {122, 92}), h::kPlanks);
    p.Flat(Box({6, 92}, {122, 122}, 0), h::kSeaDeep);
    p.Flat(Box({6, 100}, {122, 122}, 14), h::kSeaDeep);
    for (const float x : {20.0f, 60.0f, 96.0f})
        p.Flat(Capsule({x, 102}, {x + 14, 102}, 4), h::kFoam);
}

void Desert(Pen& p) {
    namespace d = palette::desert;
    Sky(p, d::kSkyTop, d::kSkyHorizon);
    p.Flat(Circle({92, 36}, 14), palette::ui::kRewardAmount);
    p.Shaded(Poly({{6, 96}, {40, 58}, {70, 84}, {96, 62}, {122, 90}, {122, 122}, {6, 122}}), d::kCanyonWall, 5);
    // The sand hides the canyon's lower part, so just its ridge stands above y = 96.
    p.Flat(Box({6, 96}, {122, 122}, 0), d::kSand);
    p.Flat(Box({6, 100}, {122, 122}, 14), d::kSand);
    p.Flat(Poly({{6, 96}, {60, 104}, {122, 96}, {122, 100}, {6, 104}}), d::kDuneShade);
    // A cactus.
    p.Shaded(Union(Capsule({34, 100}, {34, 60}, 12), Union(Capsule({34, 84}, {22, 84}, 8), Capsule({22, 84}, {22, 70}, 8))),
             d::kPalm, 3);
}

}  // namespace

Image ShotBadge(const std::string& key, int size) {
    return Draw(size, [&](Pen& p) {
        // Keys are compared exactly, including case. Anything unmatched gets the piercing badge,
        // which is how "@Penetrate" is drawn.
        if (key == "@HeadShot") {
            Badge(p, palette::character::kClothes[0]);
            Head(p, kWhite);
            // Centred on the head, not on the badge; the ring's inner edge at 23 just clears the
            // head's radius of 22.
            Reticle(p, {64, 52}, 26, palette::character::kGold);
        } else if (key == "@EyeShot") {
            Badge(p, palette::character::kSkinViolet);
            Eye(p);
            Reticle(p, {64, 62}, 38, palette::character::kGold);
        } else if (key == "@armshot") {
            Badge(p, palette::ui::kButtonPrimary);
            Arm(p, kWhite);
        } else if (key == "@legshot") {
            Badge(p, palette::ui::kButtonSecondary);
            Leg(p, kWhite);
        } else if (key == "@wingshot") {
            Badge(p, palette::harbour::kContainerGreen);
            Wing(p, kWhite);
        } else {
            Badge(p, palette::ui::kTextOutline.Mix(palette::ui::kPanelBorder, 0.8f));
            PierceSymbol(p);
        }
    });
}

Image TipMark(const std::string& name, int size) {
    return Draw(size, [&](Pen& p) {
        if (name == "tip_crit") {
            p.Shaded(Poly(Star({64, 64}, 10, 60, 40)), palette::effects::kSparkCool, 6);
            // An exclamation mark: with its round end the bar stops at y = 80, and the dot starts
            // at 85.
            p.Shaded(Union(Capsule({64, 30}, {64, 72}, 16), Circle({64, 94}, 9)), kWhite, 3);
        } else if (name == "tip_double") {
            Badge(p, palette::ui::kButtonSecondary);
            // Paints on the same picture at a smaller scale, so the offsets in the loop are in
            // this pen's units and not in the badge's.
            Pen small{p.img, p.k * 0.62f};
            for (const float dx : {26.0f, 70.0f}) {
                const vec2 o(dx, 38.0f);
                small.Shaded(Union(Circle(o + vec2(20, 18), 13), Box(o + vec2(0, 36), o + vec2(40, 58), 12)), kWhite, 3);
            }
        } else {
            // The turn of pi / 8 is half a tip spacing, which puts a valley at the top instead of
            // a tip.
            p.Shaded(Poly(Star({64, 64}, 8, 60, 44, -kPi / 2 + kPi / 8)), palette::character::kGold, 6);
            Head(p, palette::ui::kTextOutline.Mix(palette::ui::kPanelBorder, 0.5f));
        }
    });
}

Image Settings(const std::string& name, int size) {
    // The speaker keeps its waves in both states and the stroke alone marks it as off, whereas the
    // phone below also loses its vibration marks.
    if (name == "icon_sound_on" || name == "icon_sound_off")
        return ToggleFace(size, [](Pen& p) { Speaker(p, true); }, name == "icon_sound_on");
    if (name == "icon_music_on" || name == "icon_music_off")
        return ToggleFace(size, [](Pen& p) { Note(p); }, name == "icon_music_on");
    if (name == "icon_vibrate_on" || name == "icon_vibrate_off") {
        const bool on = name == "icon_vibrate_on";
        return ToggleFace(size, [on](Pen& p) { Phone(p, on); }, on);
    }
    // A name that matches nothing here gets the gamepad, the drawing for "icon_moregame". Callers
    // that need unknown names refused should go through ByName.
    return Draw(size, [&](Pen& p) {
        if (name == "icon_setting")
            Gear(p, palette::character::kArmourEdge.Mix(kWhite, 0.4f));
        else if (name == "btn_PrivacySetting")
            Shield(p, palette::ui::kButtonVideo, false);
        else if (name == "btn_PrivacySetting_cn")
            Shield(p, palette::ui::kButtonVideo, true);
        else if (name == "icon_service")
            Headset(p);
        else if (name == "icon_feedback")
            Bubble(p);
        else
            Gamepad(p);
    });
}

Image SignInCard(const std::string& name, int size) {
    if (name == "icon_tile")
        return Draw(size,
                    [](Pen& p) {
                        p.Flat(Box({4, 10}, {124, 124}, 22), Colour{0xB8BEC6});
                        p.Shaded(Box({4, 4}, {124, 118}, 22), Colour{0xF2F4F7}, 6);
                    },
                    false);
    // Any name other than "bg_icon1" and "icon_tile" gets the plain card. Both kinds of card pass
    // false to Draw and so have no dark outline.
    const bool gold = name == "bg_icon1";
    return Draw(size,
                [&](Pen& p) {
                    const Colour face = gold ? Colour{0xFFF3D6} : Colour{0xE4EEF8};
                    p.Flat(Box({2, 8}, {126, 126}, 20), Shadow(face));
                    p.Shaded(Box({2, 2}, {126, 120}, 20), face, 6);
                    // A soft sun-burst behind the reward on gold days, a quiet band on the others.
                    if (gold)
                        p.Flat(Poly(Star({64, 58}, 12, 50, 30)), palette::character::kGoldHighlight, 0.6f);
                    else
                        p.Flat(Box({10, 80}, {118, 112}, 14), Shadow(face), 0.35f);
                },
                false);
}

Image WeaponLevel(const std::string& name, int size) {
    return Draw(size, [&](Pen& p) {
        // "level_Reload" has no test of its own: it is the fallback, as is any unknown name.
        if (name == "level_Muffler")
            Muffler(p);
        else if (name == "level_Damage")
            Damage(p);
        else if (name == "level_Stability")
            Stability(p);
        else if (name == "level_Crit")
            Crit(p);
        else
            Reload(p);
    });
}

Image Attribute(const std::string& attribute, bool video, int size) {
    Image img = Draw(size, [&](Pen& p) {
        // Expects the bare attribute name. "icon_RangeLevel" passed whole would match neither test
        // and draw the profit icon, so ByName cuts the prefix off first.
        if (attribute == "RangeLevel")
            Range(p);
        else if (attribute == "ViewLevel")
            View(p);
        else
            Profit(p);
    });
    if (video) {
        // The mark goes on after Draw has outlined the icon, so that outline does not run round
        // it. Centred at 100 with a radius of 22 plus its 3-unit ring, it ends at 125, inside the
        // box.
        Image mark(size, size);
        Pen p{mark, static_cast<float>(size) / 128.0f};
        VideoMark(p, {100, 100}, 22);
        img.Draw(mark, 0, 0);
    }
    return img;
}

Image SceneStyle(const std::string& name, int size) {
    return Draw(size, [&](Pen& p) {
        // "icon_style_city" and any unknown name fall through to the city.
        if (name == "icon_style_harbor")
            Harbour(p);
        else if (name == "icon_style_desert")
            Desert(p);
        else
            City(p);
    });
}

const std::vector<std::string>& Names() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid. A
    // new icon needs an entry here as well as a branch in its drawing function: without the entry
    // ByName returns an empty picture, without the branch it draws that function's fallback.
    static const std::vector<std::string> names = {
        "@HeadShot",        "@EyeShot",          "@armshot",          "@legshot",
        "@wingshot",        "@Penetrate",        "icon_setting",      "icon_sound_on",
        "icon_sound_off",   "icon_music_on",     "icon_music_off",    "icon_vibrate_on",
        "icon_vibrate_off", "btn_PrivacySetting", "btn_PrivacySetting_cn", "icon_service",
        "icon_feedback",    "icon_moregame",     "bg_icon1",          "bg_icon2",
        "level_Muffler",    "level_Damage",      "level_Stability",   "level_Crit",
        "level_Reload",     "icon_RangeLevel",   "icon_ViewLevel",    "icon_ProfitLevel",
        "icon_ads_RangeLevel", "icon_ads_ViewLevel", "icon_ads_ProfitLevel", "icon_style_city",
        "icon_style_harbor", "icon_style_desert", "tip_head", "tip_crit", "tip_double", "icon_tile",
    };
    return names;
}

Image ByName(const std::string& name, int size) {
    // This check also guards the rest: the drawing functions would answer an unknown name with
    // their fallback, and `name[0]` below relies on the name not being empty.
    if (std::find(Names().begin(), Names().end(), name) == Names().end()) return Image();
    if (name[0] == '@') return ShotBadge(name, size);
    if (name.rfind("tip_", 0) == 0) return TipMark(name, size);
    // `rfind` with position 0 tests just the start of the string. "icon_tile" is named here
    // because it shares no prefix with the cards and would otherwise reach Settings.
    if (name.rfind("bg_icon", 0) == 0 || name == "icon_tile") return SignInCard(name, size);
    if (name.rfind("level_", 0) == 0) return WeaponLevel(name, size);
    // 9 is the length of "icon_ads_", so "icon_ads_ViewLevel" becomes "ViewLevel"; the 5 further
    // down does the same for "icon_".
    if (name.rfind("icon_ads_", 0) == 0) return Attribute(name.substr(9), true, size);
    if (name.rfind("icon_style_", 0) == 0) return SceneStyle(name, size);
    if (name == "icon_RangeLevel" || name == "icon_ViewLevel" || name == "icon_ProfitLevel")
        return Attribute(name.substr(5), false, size);
    // What remains are the gear, the symbols and the toggles, which have no common prefix. A
    // listed name with a new prefix would also end up here.
    return Settings(name, size);
}

}  // namespace kit::icons
