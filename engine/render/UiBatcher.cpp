/*
 * Turns a world's canvases into ordered lists of batches, each holding either triangles with one
 * texture or a single 3D model, and builds loose rectangles and labels for overlays. Collect picks
 * the canvases that draw on their own and Walk descends each one's object tree, a parent before
 * its children. Text, graphics and particles pass through Append, which clips them and merges
 * neighbours with the same texture. The order in a list is the paint order, so later geometry
 * covers earlier. Text is batched under a fixed key texture, which DrawnTexture exchanges for the
 * glyph atlas.
 */
#include "engine/render/UiBatcher.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/resources/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace engine {

namespace {

// A soft white disc for canvas particles without a picture of their own (as in the 3D passes).
const std::shared_ptr<Texture>& SoftDisc() {
    // Built on the first call and then shared, so particle systems without a picture carry the
    // same texture pointer and can merge in Append.
    static const std::shared_ptr<Texture> disc = [] {
        constexpr int n = 32;
        std::vector<std::uint8_t> px(n * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // The half pixel samples at pixel centres, which keeps the disc symmetric: x = 0
                // gives -0.96875 and x = 31 gives +0.96875.
                const float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
                const float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
                // Opaque out to two thirds of the radius, then a linear fade to nothing at the
                // rim: at distance 0.8 the alpha is 0.2 * 3 = 0.6. The corners lie beyond 1 and
                // clamp to 0.
                const float a = std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) * 3.0f, 0.0f, 1.0f);
                std::uint8_t* p = &px[static_cast<std::size_t>(y * n + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<std::uint8_t>(a * 255.0f);
            }
        return Texture::FromPixels(n, n, std::move(px));
    }();
    return disc;
}

// The particles of a system below a canvas, as camera-facing quads in the canvas's pixels: positions
// from the simulation, sizes scaled with the system's object like the graphics around it.
void AppendParticles(const ParticleSystem& ps, const Rect* clip, std::vector<UiBatch>& out) {
    if (ps.particleCount() == 0) return;
    std::shared_ptr<Texture> texture;
    glm::vec4 tint(1.0f);
    if (const auto material = ps.sharedMaterial()) {
        tint = material->color();
        if (!material->mainTexture().empty()) texture = Resources::Get().Load<Texture>(material->mainTexture());
    }
    if (!texture) texture = SoftDisc();
    const glm::mat4 m = ps.transform()->localToWorldMatrix();
    // The length of the x axis stands for the whole scale, so a non-uniformly scaled object still
    // gets square particles. Its rotation moves their centres but does not turn the quads.
    const float scale = glm::length(glm::vec3(m[0]));
    std::vector<UiVertex> verts;
    std::vector<std::uint32_t> idx;
    verts.reserve(static_cast<std::size_t>(ps.particleCount()) * 4);
    idx.reserve(static_cast<std::size_t>(ps.particleCount()) * 6);
    for (const Particle& p : ps.particles()) {
        const glm::vec3 c = ps.ToWorld(p.position);
        const float h = ps.DrawnSize(p) * scale * 0.5f;
        const glm::vec4 colour = ps.DrawnColor(p) * tint;
        const auto base = static_cast<std::uint32_t>(verts.size());
        // Corners run bottom-left, top-left, top-right, bottom-right, the layout AxisAligned
        // expects, so a mask can cut particles exactly. Texture v is 0 at the top edge.
        verts.push_back({{c.x - h, c.y - h, c.z}, {0, 1}, colour});
        verts.push_back({{c.x - h, c.y + h, c.z}, {0, 0}, colour});
        verts.push_back({{c.x + h, c.y + h, c.z}, {1, 0}, colour});
        verts.push_back({{c.x + h, c.y - h, c.z}, {1, 1}, colour});
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            idx.push_back(base + i);
    }
    UiBatcher::Append(out, texture, verts, idx, clip);
}

// The screen rectangle every enabled mask above (and on) the object lets through; false when none.
bool MaskRect(const GameObject& go, Rect& out) {
    // Until a mask is found `out` is left untouched, so callers must not read it when the result
    // is false.
    bool any = false;
    for (const Transform* t = go.transform(); t; t = t->parent()) {
        const RectMask2D* mask = t->gameObject()->GetComponent<RectMask2D>();
        if (!mask || !mask->enabled()) continue;
        RectTransform* rt = RectTransform::Of(*t->gameObject());
        if (!rt) continue;
        const Rect r = rt->ScreenRect();
        if (!any) {
            out = r;
            any = true;
        } else {
            // Nested masks intersect: the larger minimum and the smaller maximum win.
            out.min = glm::max(out.min, r.min);
            out.max = glm::min(out.max, r.max);
        }
    }
    // Masks that do not overlap would leave a reversed rectangle. Spans 0..10 and 20..30 give min
    // 20 and max 10; raising max to 20 makes the width zero, whereas the reversed one would let
    // Append cut a mirrored but visible strip out of a wide quad.
    if (any) out.max = glm::max(out.max, out.min);
    return any;
}

// Position, uv and colour move by the same fraction, so a cut quad shows the same part of its
// picture and gradient as before the cut.
UiVertex Lerp(const UiVertex& a, const UiVertex& b, float t) {
    return {glm::mix(a.position, b.position, t), glm::mix(a.uv, b.uv, t), glm::mix(a.color, b.color, t)};
}

// The quad's vertices laid out as AddQuad makes them (bottom-left, top-left, top-right, bottom-right)
// and axis-aligned on screen: then it can be cut exactly.
bool AxisAligned(const UiVertex* q) {
    // Tolerance in position units for rounding in the transforms. A quarter turn fails the test
    // because corners 0 and 1 no longer share an x; a half turn or a mirrored quad passes, and
    // Append allows for its reversed edges.
    constexpr float e = 1e-3f;
    return std::abs(q[0].position.x - q[1].position.x) < e && std::abs(q[2].position.x - q[3].position.x) < e &&
           std::abs(q[1].position.y - q[2].position.y) < e && std::abs(q[0].position.y - q[3].position.y) < e;
}

}  // namespace

// The one-pixel texture serves as an identity for text batches: it is compared by pointer, and its
// pixel is not what the text is drawn with.
UiBatcher::UiBatcher(GlyphAtlas& atlas)
    : m_atlas(atlas), m_glyphKey(Texture::FromPixels(1, 1, {255, 255, 255, 255})) {}

// To be asked when a batch is drawn, since only then is the key exchanged for the atlas's current
// texture. Other batches return their own, which is null for plain colour.
std::shared_ptr<Texture> UiBatcher::DrawnTexture(const UiBatch& batch) {
    return batch.texture == m_glyphKey ? m_atlas.texture() : batch.texture;
}

// Adds geometry to the last batch if texture and kind match, otherwise opens a new one. Earlier
// batches are not searched even if their texture matches, because joining them would paint this
// geometry beneath what came in between.
void UiBatcher::Append(std::vector<UiBatch>& out, const std::shared_ptr<Texture>& texture,
                       const std::vector<UiVertex>& vertices, const std::vector<std::uint32_t>& indices,
                       const Rect* clip) {
    if (indices.empty()) return;
    // Called only once there is something to add, so a quad that is clipped away neither opens an
    // empty batch nor splits a run. A model batch is closed to vertices, so geometry after a model
    // starts afresh.
    auto target = [&]() -> UiBatch& {
        if (out.empty() || out.back().texture != texture || out.back().model) {
            out.emplace_back();
            out.back().texture = texture;
        }
        return out.back();
    };
    // Judged by counts alone: four vertices and six indices per quad. Callers must also keep each
    // group of six indices within its own four vertices, as the rebasing below relies on it. Other
    // geometry goes in whole, without clipping.
    const bool quads = vertices.size() % 4 == 0 && indices.size() == vertices.size() / 4 * 6;
    if (!clip || !quads) {
        UiBatch& b = target();
        const auto base = static_cast<std::uint32_t>(b.vertices.size());
        b.vertices.insert(b.vertices.end(), vertices.begin(), vertices.end());
        for (std::uint32_t i : indices)
            b.indices.push_back(base + i);
        return;
    }
    for (std::size_t q = 0; q < vertices.size(); q += 4) {
        UiVertex v[4] = {vertices[q], vertices[q + 1], vertices[q + 2], vertices[q + 3]};
        float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
        for (const UiVertex& x : v) {
            minX = std::min(minX, x.position.x);
            maxX = std::max(maxX, x.position.x);
            minY = std::min(minY, x.position.y);
            maxY = std::max(maxY, x.position.y);
        }
        // Quads that merely touch the clip edge count as outside. One that overlaps but is not
        // axis-aligned is kept uncut.
        if (maxX <= clip->min.x || minX >= clip->max.x || maxY <= clip->min.y || minY >= clip->max.y) continue;
        if (AxisAligned(v)) {
            // Cut left/right along the bottom and top edges, then bottom/top along the sides.
            const float x0 = v[0].position.x, x1 = v[3].position.x;
            const float y0 = v[0].position.y, y1 = v[1].position.y;
            // The fraction of the way from corner 0 to corner 3 at which x lies, clamped so that a
            // clip edge outside the quad cuts nothing. A quad without width yields 0 instead of a
            // division by zero.
            auto cutX = [&](float x) { return x1 != x0 ? std::clamp((x - x0) / (x1 - x0), 0.0f, 1.0f) : 0.0f; };
            auto cutY = [&](float y) { return y1 != y0 ? std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f) : 0.0f; };
            // For a quad over 0..100 and a clip of 25..80, ta is 0.25 and tb is 0.8, and u shrinks
            // to the same span. If the quad runs from 100 to 0 the clip sides swap, giving 0.2 and
            // 0.75, so corner 0 lands on 80 and the quad keeps its mirroring.
            const float ta = cutX(x0 < x1 ? clip->min.x : clip->max.x), tb = cutX(x0 < x1 ? clip->max.x : clip->min.x);
            const float sa = cutY(y0 < y1 ? clip->min.y : clip->max.y), sb = cutY(y0 < y1 ? clip->max.y : clip->min.y);
            // All four horizontal cuts are taken before `v` is overwritten, as each needs the
            // original corners.
            const UiVertex bottomA = Lerp(v[0], v[3], ta), bottomB = Lerp(v[0], v[3], tb);
            const UiVertex topA = Lerp(v[1], v[2], ta), topB = Lerp(v[1], v[2], tb);
            v[0] = Lerp(bottomA, topA, sa);
            v[1] = Lerp(bottomA, topA, sb);
            v[2] = Lerp(bottomB, topB, sb);
            v[3] = Lerp(bottomB, topB, sa);
        }
        UiBatch& b = target();
        const auto base = static_cast<std::uint32_t>(b.vertices.size());
        b.vertices.insert(b.vertices.end(), v, v + 4);
        // Subtracting q turns the source index into a corner 0..3, and base places it in the
        // batch: with q = 4 and base = 12, index 6 becomes 14. Quads dropped earlier thus leave no
        // gaps.
        for (std::size_t i = 0; i < 6; ++i)
            b.indices.push_back(base + (indices[q / 4 * 6 + i] - static_cast<std::uint32_t>(q)));
    }
}

// A null texture marks plain colour, so consecutive rectangles of different colours share one
// batch, the colour being held per vertex.
void UiBatcher::AppendRect(const Rect& r, const glm::vec4& colour, std::vector<UiBatch>& out) {
    const std::vector<UiVertex> v = {{{r.min.x, r.min.y, 0}, {0, 1}, colour},
                                     {{r.min.x, r.max.y, 0}, {0, 0}, colour},
                                     {{r.max.x, r.max.y, 0}, {1, 0}, colour},
                                     {{r.max.x, r.min.y, 0}, {1, 1}, colour}};
    Append(out, nullptr, v, {0, 1, 2, 0, 2, 3}, nullptr);
}

// Works in the text's local units and transforms corners at the end. Glyph bitmaps come at screen
// size, so their pixel measures are divided by `scale` to get back to local units.
void UiBatcher::AppendText(Text& text, const Rect* clip, std::vector<UiBatch>& out) {
    RectTransform* rt = text.rectTransform();
    if (!rt || text.text.empty()) return;
    const glm::vec4 colour = text.EffectiveColor();
    if (colour.w <= 0.0f) return;
    rt->SyncChain();
    const TextLayout& layout = text.Layout();
    if (layout.empty()) return;
    const glm::mat4& toWorld = text.transform()->localToWorldMatrix();
    // Glyphs are rasterised at the pixels they cover on screen, whatever the canvas scale.
    const float scale = std::max(1e-4f, glm::length(glm::vec3(toWorld[1])));
    // A font size of 20 under a scale of 1.5 asks the atlas for 30-pixel glyphs. The lower bounds
    // here and on `scale` keep tiny or collapsed text from a zero size and a division by zero.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(layout.fontSize() * scale)));
    const Rect r = rt->rect();
    const bool truncate = text.verticalOverflow == Text::VerticalWrap::Truncate;
    // The rim goes first, so every glyph lies on top of every rim (neighbouring letters included).
    const float baseAlpha = std::max(text.color.w, 1e-4f);
    // The rim fades along with the text: colour.w / baseAlpha is what EffectiveColor left of the
    // text's own alpha. With 0.8 reduced to 0.4, an opaque outline is drawn at 0.5.
    const glm::vec4 rimColour{glm::vec3(text.outlineColor),
                              std::clamp(text.outlineColor.w * colour.w / baseAlpha, 0.0f, 1.0f)};
    const bool rim = text.outlineColor.w > 0.0f && rimColour.w > 0.0f;
    // At least one screen pixel wide: at a scale of 0.5 that is 2 local units, so the rim survives
    // on small canvases.
    const float rimWidth = std::max(text.outlineWidth, 1.0f / scale);
    // One drawing of the whole text, shifted in local units and in a single colour.
    struct Pass {
        glm::vec2 offset;
        glm::vec4 colour;
    };
    std::vector<Pass> passes;
    if (rim) {
        // About 1/√2, so the diagonal copies lie as far out as the straight ones. An outlined text
        // costs nine quads per glyph: eight for the rim and one for the face.
        constexpr float d = 0.7071f;
        for (const glm::vec2 dir : {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1),
                                    glm::vec2(d, d), glm::vec2(-d, d), glm::vec2(d, -d), glm::vec2(-d, -d)})
            passes.push_back({dir * rimWidth, rimColour});
    }
    passes.push_back({glm::vec2(0.0f), colour});
    std::vector<UiVertex> verts;
    std::vector<std::uint32_t> idx;
    for (const Pass& pass : passes)
    for (const TextLayout::Line& line : layout.lines()) {
        if (line.glyphCount == 0) continue;
        const TextLayout::Glyph& first = layout.glyphs()[line.firstGlyph];
        if (truncate && first.font) {
            const Font::VerticalMetrics m = first.font->Metrics(layout.fontSize());
            constexpr float slack = 0.5f;
            // Truncation drops whole lines instead of cutting letters. With the rectangle's bottom
            // at 0 and a descent of -4, a baseline at 3 reaches -1 and is dropped, while 3.6
            // reaches -0.4 and stays within the slack.
            if (line.baseline + m.descent < r.min.y - slack || line.baseline + m.ascent > r.max.y + slack) continue;
        }
        for (std::size_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            const TextLayout::Glyph& glyph = layout.glyphs()[g];
            if (!glyph.font) continue;
            const GlyphAtlas::Entry* e = m_atlas.Find(*glyph.font, glyph.glyph, pixelSize);
            if (!e) continue;
            // The atlas offsets count y downwards while the layout counts it upwards, hence the
            // minus on yOffset. At scale 2 with the pen at y = 10, a yOffset of -16 and a height
            // of 16 give a quad from 10 up to 18.
            const float x0 = glyph.pen.x + pass.offset.x + static_cast<float>(e->xOffset) / scale;
            const float y1 = glyph.pen.y + pass.offset.y - static_cast<float>(e->yOffset) / scale;
            const float x1 = x0 + static_cast<float>(e->width) / scale;
            const float y0 = y1 - static_cast<float>(e->height) / scale;
            const glm::vec2 corners[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
            const glm::vec2 uvs[4] = {{e->uvTopLeft.x, e->uvBottomRight.y},
                                      e->uvTopLeft,
                                      {e->uvBottomRight.x, e->uvTopLeft.y},
                                      e->uvBottomRight};
            const auto base = static_cast<std::uint32_t>(verts.size());
            for (int i = 0; i < 4; ++i)
                verts.push_back({glm::vec3(toWorld * glm::vec4(corners[i], 0.0f, 1.0f)), uvs[i], pass.colour});
            for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
                idx.push_back(base + i);
        }
    }
    Append(out, m_glyphKey, verts, idx, clip);
}

// Sums the advances with the same rounded size and font choice as AppendLabel, so the result
// matches how far that moves the pen. The two must change together, or aligned labels drift.
float UiBatcher::LabelWidth(const std::string& utf8, float pixelSize) {
    const auto chain = FontLibrary::Instance().FallbackChain(FontLibrary::kDefaultFamily);
    if (chain.empty()) return 0;
    const float px = static_cast<float>(std::max(1, static_cast<int>(std::lround(pixelSize))));
    float width = 0;
    for (std::uint32_t cp : TextLayout::DecodeUtf8(utf8)) {
        // The first font in the chain that has the character wins; if none has it, the head of the
        // chain supplies whatever GlyphIndex returns.
        const Font* font = chain.front().get();
        for (const auto& f : chain)
            if (f->HasGlyph(cp)) {
                font = f.get();
                break;
            }
        width += font->Advance(font->GlyphIndex(cp), px);
    }
    return width;
}

// Places glyphs directly in the caller's pixel coordinates, without scale, clip or line breaks.
// Returns the pen's x after the last advance, so another label can continue from there; without
// fonts that is the starting x.
float UiBatcher::AppendLabel(const std::string& utf8, glm::vec2 baselineLeft, float pixelSize,
                             const glm::vec4& colour, std::vector<UiBatch>& out) {
    const auto chain = FontLibrary::Instance().FallbackChain(FontLibrary::kDefaultFamily);
    if (chain.empty()) return baselineLeft.x;
    const int px = std::max(1, static_cast<int>(std::lround(pixelSize)));
    std::vector<UiVertex> verts;
    std::vector<std::uint32_t> idx;
    glm::vec2 pen = baselineLeft;
    for (std::uint32_t cp : TextLayout::DecodeUtf8(utf8)) {
        const Font* font = chain.front().get();
        for (const auto& f : chain)
            if (f->HasGlyph(cp)) {
                font = f.get();
                break;
            }
        const int glyph = font->GlyphIndex(cp);
        if (const GlyphAtlas::Entry* e = m_atlas.Find(*font, glyph, px)) {
            const float x0 = pen.x + static_cast<float>(e->xOffset);
            const float y1 = pen.y - static_cast<float>(e->yOffset);
            const float x1 = x0 + static_cast<float>(e->width), y0 = y1 - static_cast<float>(e->height);
            const auto base = static_cast<std::uint32_t>(verts.size());
            verts.push_back({{x0, y0, 0}, {e->uvTopLeft.x, e->uvBottomRight.y}, colour});
            verts.push_back({{x0, y1, 0}, e->uvTopLeft, colour});
            verts.push_back({{x1, y1, 0}, {e->uvBottomRight.x, e->uvTopLeft.y}, colour});
            verts.push_back({{x1, y0, 0}, e->uvBottomRight, colour});
            for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
                idx.push_back(base + i);
        }
        // Outside the atlas test, so a character with no bitmap still takes up its width.
        pen.x += font->Advance(glyph, static_cast<float>(px));
    }
    Append(out, m_glyphKey, verts, idx, nullptr);
    return pen.x;
}

// Batches one canvas's tree depth first, so children paint over their parent and later siblings
// over earlier ones. An inactive object ends the descent for its whole subtree.
void UiBatcher::Walk(GameObject& go, const Canvas& owner, std::vector<UiBatch>& out, bool root) {
    if (!go.activeInHierarchy()) return;
    // The starting object is exempt, because Collect also begins at canvases that override sorting
    // and they would otherwise skip themselves.
    if (!root) {
        // A nested canvas that sorts itself is drawn on its own.
        if (const Canvas* c = go.GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting) return;
    }
    if (Graphic* g = go.GetComponent<Graphic>(); g && g->enabled()) {
        Rect clip;
        const bool clipped = MaskRect(go, clip);
        if (auto* text = dynamic_cast<Text*>(g)) {
            AppendText(*text, clipped ? &clip : nullptr, out);
        } else if (g->EffectiveColor().w > 0.0f) {
            // m_mesh is a buffer reused by the whole walk. Append copies its contents out before
            // the next graphic refills it.
            g->PopulateMesh(m_mesh);
            std::shared_ptr<Texture> tex;
            if (auto* image = dynamic_cast<Image*>(g)) {
                if (auto s = image->GetSprite()) tex = s->texture;
            } else if (auto* raw = dynamic_cast<RawImage*>(g)) {
                tex = raw->GetTexture();
            }
            // A mesh that names no texture is batched as plain colour even if its component has a
            // picture.
            if (!m_mesh.texture) tex.reset();
            Append(out, tex, m_mesh.vertices, m_mesh.indices, clipped ? &clip : nullptr);
        }
    }
    // Tested after the graphic and before the model, so on an object with several of these the
    // particles lie over the graphic and the model over both.
    if (const ParticleSystem* ps = go.GetComponent<ParticleSystem>(); ps && ps->enabled()) {
        Rect clip;
        const bool clipped = MaskRect(go, clip);
        AppendParticles(*ps, clipped ? &clip : nullptr, out);
    }
    if (const MeshRenderer* r = go.GetComponent<MeshRenderer>(); r && r->enabled()) {
        UiBatch model;
        // The batch borrows the renderer by pointer, so the component must outlive the drawing of
        // the batches.
        model.model = r;
        model.clipped = MaskRect(go, model.clip);
        out.push_back(std::move(model));
    }
    (void)owner;
    Transform* t = go.transform();
    for (int i = 0; i < t->childCount(); ++i)
        Walk(*t->GetChild(i)->gameObject(), owner, out, false);
}

// Gives one draw per canvas that sorts on its own, lowest order first. The atlas frame has to
// begin before the first Walk, which already looks up glyphs.
std::vector<UiCanvasDraw> UiBatcher::Collect(World& world) {
    m_atlas.BeginFrame();
    std::vector<UiCanvasDraw> out;
    for (Canvas* c : world.FindObjectsOfType<Canvas>(false)) {
        if (!c->enabled()) continue;
        const bool root = c->isRootCanvas();
        // Such a nested canvas is drawn within its parent's walk. Together with the matching test
        // in Walk this keeps content from being drawn twice; a disabled nested canvas is skipped
        // here and its objects stay with the parent.
        if (!root && !c->overrideSorting) continue;
        Canvas* top = c->rootCanvas();
        top->PlaceRoot();
        UiCanvasDraw draw;
        draw.canvas = c;
        draw.sortingOrder = c->effectiveSortingOrder();
        // Without an enabled camera on an active object the draw keeps its default camera value,
        // although the canvas asked for one.
        if (top->renderMode == Canvas::RenderMode::ScreenSpaceCamera && top->worldCamera) {
            const Camera* cam = top->worldCamera->GetComponent<Camera>();
            if (cam && cam->enabled() && top->worldCamera->activeInHierarchy()) draw.camera = cam;
        }
        // Opened after PlaceRoot and closed at the end of each pass, so the scope does not span
        // the placing of the next canvas.
        RectTransform::CacheScope scope;
        Walk(*c->gameObject(), *c, draw.batches, true);
        out.push_back(std::move(draw));
    }
    // Stability matters for ties: orders 5, 0, 5 become 0, 5, 5 with the two fives still in the
    // order they were found, so equal canvases do not swap through sorting.
    std::stable_sort(out.begin(), out.end(),
                     [](const UiCanvasDraw& a, const UiCanvasDraw& b) { return a.sortingOrder < b.sortingOrder; });
    return out;
}

}  // namespace engine
