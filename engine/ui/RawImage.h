#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/resources/Resources.h"
#include "engine/resources/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Draws a whole texture, or the part of it `uvRect` selects, over its rectangle. `uvRect` is
// (x, y, width, height) in fractions of the texture from its top-left corner; sizes above 1 or
// offsets outside [0, 1] repeat the texture (a scrolling tiled background).
class RawImage : public Graphic {
public:
    ResourceRef<Texture> texture;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    // The texture drawn: one set at run time, else the one the field names.
    std::shared_ptr<Texture> GetTexture() const;
    // By resource path (written with the object), or a texture made at run time (not written unless
    // it came from a path).
    void SetTexture(const std::string& path);
    void SetTexture(std::shared_ptr<Texture> t);
    // Sizes the rectangle to the texture's pixels.
    void SetNativeSize();

    void PopulateMesh(UiMesh& mesh) override;
    void Fields(FieldArchive& archive) override;

private:
    std::shared_ptr<Texture> m_runtime;
};

}  // namespace engine
