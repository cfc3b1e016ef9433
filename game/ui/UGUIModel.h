#pragma once

#include <glm/vec3.hpp>

#include "engine/ui/Graphic.h"

namespace game {

// Draws the models below it flat into its canvas, where a screen shows a turning 3D object (the
// canvases are drawn over the 3D view, so a model's own renderer could never show there). Every
// active MeshFilter below the graphic gives its triangles, placed by its object's transform (screen
// pixels on a screen-space canvas); faces turned away from the viewer are dropped, the rest are lit by
// one fixed light and painted far to near, so the model reads as solid. A face's colour is its vertex
// colour times its material's main colour times the graphic's colour. The models' own renderers are
// switched off when first drawn here.
class UGUIModel : public engine::Graphic {
public:
    // Towards the light, in canvas space (x right, y up, z into the screen).
    glm::vec3 v3_LightDir{-0.45f, 0.7f, -0.55f};
    // The share of the colour a face keeps when turned away from the light.
    float f_Ambient = 0.5f;

    // Clipped, like every graphic, to the RectMask2D rectangles above it.
    void PopulateMesh(engine::UiMesh& mesh) override;
    void Fields(engine::FieldArchive& archive) override;
};

}  // namespace game
