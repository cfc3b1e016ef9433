#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Camera;
class Canvas;
class GlyphAtlas;
class MeshRenderer;
class Text;
class Texture;
class World;

// Triangles over one texture (null = plain white), drawn in one call. Or, with `model` set, a 3D
// model shown on the canvas (a showcase): that renderer's mesh, lit, placed by its transform in the
// canvas's pixels, depth-tested against itself only and cut to `clip` when `clipped`; it has no
// triangles of its own and is only valid for the frame it was collected in.
struct UiBatch {
    std::shared_ptr<Texture> texture;
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    const MeshRenderer* model = nullptr;
    Rect clip;
    bool clipped = false;
};

// One canvas ready to draw: its batches in drawing order, in screen pixels (y up, origin at the
// bottom-left corner).
struct UiCanvasDraw {
    const Canvas* canvas = nullptr;
    // The camera a camera canvas is drawn after; null for an overlay (drawn above every camera).
    const Camera* camera = nullptr;
    int sortingOrder = 0;
    std::vector<UiBatch> batches;
};

// Turns the world's canvases into textured triangles on the CPU: every active graphic below each
// root canvas (and each nested canvas that overrides sorting) in hierarchy order, with group opacity,
// clipped by the RectMask2D rectangles above it, texts as glyph quads from the atlas. Consecutive
// graphics sharing a texture share a batch, so a screen costs a few draw calls. An enabled mesh
// renderer below a canvas becomes a model batch at its place in that order, and a particle system's
// particles become quads there (3D passes leave both out).
class UiBatcher {
public:
    explicit UiBatcher(GlyphAtlas& atlas);

    // Glyph quads are batched under this stand-in texture, so texts share batches while glyphs are
    // still being added; the renderer draws them with the atlas page as it stands (DrawnTexture).
    const std::shared_ptr<Texture>& glyphKey() const { return m_glyphKey; }
    // The texture a batch is drawn with: its own, or the glyph page for glyph batches.
    std::shared_ptr<Texture> DrawnTexture(const UiBatch& batch);
    // Whether a batch is drawn with the glyph page.
    bool DrawsGlyphPage(const UiBatch& batch) const { return !batch.texture || batch.texture == m_glyphKey; }

    // The canvases by sorting order (scene order among equals).
    std::vector<UiCanvasDraw> Collect(World& world);

    // A text's glyph quads in world space (its canvas's pixels), with its effective colour.
    void AppendText(Text& text, const Rect* clip, std::vector<UiBatch>& out);
    // A label at a screen position (its baseline's left end), for the host's own overlays. Returns how
    // far it reaches: the pen's x after the last character.
    float AppendLabel(const std::string& utf8, glm::vec2 baselineLeft, float pixelSize, const glm::vec4& colour,
                      std::vector<UiBatch>& out);
    // The advance of such a label, without drawing it.
    static float LabelWidth(const std::string& utf8, float pixelSize);
    // A plain rectangle.
    static void AppendRect(const Rect& r, const glm::vec4& colour, std::vector<UiBatch>& out);
    // Adds geometry to the last batch when it uses the same texture, else starts a new one. Quads
    // (groups of four vertices) outside `clip` are dropped and those across it are cut, texture
    // coordinates and colours following.
    static void Append(std::vector<UiBatch>& out, const std::shared_ptr<Texture>& texture,
                       const std::vector<UiVertex>& vertices, const std::vector<std::uint32_t>& indices,
                       const Rect* clip);

private:
    void Walk(GameObject& go, const Canvas& owner, std::vector<UiBatch>& out, bool root);
    GlyphAtlas& m_atlas;
    UiMesh m_mesh;
    std::shared_ptr<Texture> m_glyphKey;
};

}  // namespace engine
