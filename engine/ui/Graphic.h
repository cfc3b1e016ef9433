#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class RectTransform;
class Texture;

// One vertex of UI geometry, in world space (screen pixels for screen-space canvases).
struct UiVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

// The geometry a graphic draws: triangles over one texture (null = plain white).
struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    const Texture* texture = nullptr;

    void Clear() {
        vertices.clear();
        indices.clear();
        texture = nullptr;
    }
    // A quad from local-space corners (bottom-left, top-left, top-right, bottom-right) with their uvs.
    void AddQuad(const glm::mat4& toWorld, const glm::vec2 corners[4], const glm::vec2 uvs[4],
                 const glm::vec4& colour);
};

// Base of everything a canvas draws: a colour, and whether it takes touches. A graphic takes part in
// the event system's ray-cast only while `raycastTarget` is set, it is enabled and active, and no UI
// group above it has switched touches off; then its whole rectangle is hit, whatever it shows.
class Graphic : public Component {
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The colour with the opacity of every UI group above it multiplied in.
    glm::vec4 EffectiveColor() const;
    // Whether the screen point lies on this graphic's rectangle (within any clipping masks above it).
    virtual bool Raycast(glm::vec2 screenPoint);
    // The geometry to draw, in world space, with the effective colour.
    virtual void PopulateMesh(UiMesh& mesh);

    void Fields(FieldArchive& archive) override;

protected:
    // A graphic needs a rectangle: one is added to its object when it has none.
    void Awake() override;
};

}  // namespace engine
