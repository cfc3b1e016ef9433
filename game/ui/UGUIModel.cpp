/*
 * Builds one flat UI mesh from the 3D meshes below the graphic. PopulateMesh first collects the
 * front faces of the meshes as lit 2D triangles with a depth, then sorts them all together, and
 * only then clips and writes them, since the painting order must hold across meshes. VisibleRect
 * gives the clip rectangle and ClipEdge cuts one side at a time. Nothing is kept between calls,
 * except that the models' renderers stay switched off.
 */
#include "game/ui/UGUIModel.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/Material.h"
#include "engine/fx/Mesh.h"
#include "engine/fx/MeshFilter.h"
#include "engine/fx/RendererComponent.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace game {

COLOSSUS_COMPONENT(UGUIModel);

namespace {

// The screen rectangle every enabled RectMask2D above `go` leaves visible; false without a mask.
bool VisibleRect(const engine::GameObject& go, engine::Rect& out) {
    bool any = false;
    for (const engine::Transform* t = go.transform(); t; t = t->parent()) {
        const auto* mask = t->gameObject()->GetComponent<engine::RectMask2D>();
        if (!mask || !mask->enabled()) continue;
        engine::RectTransform* rt = engine::RectTransform::Of(*t->gameObject());
        if (!rt) continue;
        const engine::Rect r = rt->ScreenRect();
        if (!any) {
            out = r;
            any = true;
        } else {
            // Intersects the masks: x from 0 to 100 and from 60 to 200 leaves 60 to 100.
            out.min = glm::max(out.min, r.min);
            out.max = glm::min(out.max, r.max);
        }
    }
    // Masks that do not overlap would leave max below min; this makes it an empty rectangle
    // instead.
    if (any) out.max = glm::max(out.max, out.min);
    return any;
}

// The part of a convex polygon on the inner side of one edge of the rectangle (Sutherland-Hodgman).
std::vector<glm::vec2> ClipEdge(const std::vector<glm::vec2>& in, int axis, float bound, bool keepBelow) {
    std::vector<glm::vec2> out;
    const auto inside = [&](const glm::vec2& p) { return keepBelow ? p[axis] <= bound : p[axis] >= bound; };
    for (std::size_t i = 0; i < in.size(); ++i) {
        const glm::vec2& a = in[i];
        const glm::vec2& b = in[(i + 1) % in.size()];
        if (inside(a)) out.push_back(a);
        if (inside(a) != inside(b)) {
            // One end is inside and the other is not, so the divisor cannot be 0. With a at 10, b
            // at 30 and bound 15, t is 0.25.
            const float t = (bound - a[axis]) / (b[axis] - a[axis]);
            out.push_back(a + (b - a) * t);
        }
    }
    return out;
}

}  // namespace

void UGUIModel::Fields(engine::FieldArchive& archive) {
    Graphic::Fields(archive);
    archive.Field("v3_LightDir", v3_LightDir);
    archive.Field("f_Ambient", f_Ambient);
}

void UGUIModel::PopulateMesh(engine::UiMesh& mesh) {
    mesh.Clear();
    struct Face {
        float depth;
        std::array<glm::vec2, 3> p;
        glm::vec4 colour;
    };
    std::vector<Face> faces;
    const glm::vec4 tint = EffectiveColor();
    // All vertices get this z; the models' own depth serves only for dropping, lighting and
    // ordering faces.
    const float plane = transform()->position().z;
    // A zero vector cannot be normalized, so it falls back to light from the viewer's side.
    const glm::vec3 light = glm::length(v3_LightDir) > 0 ? glm::normalize(v3_LightDir) : glm::vec3(0, 0, -1);
    const float ambient = std::clamp(f_Ambient, 0.0f, 1.0f);

    for (engine::MeshFilter* filter : gameObject()->GetComponentsInChildren<engine::MeshFilter>(false)) {
        const std::shared_ptr<engine::Mesh> m = filter->sharedMesh();
        if (!m) continue;
        std::vector<std::shared_ptr<engine::Material>> materials;
        if (auto* renderer = filter->gameObject()->GetComponent<engine::RendererComponent>()) {
            materials = renderer->sharedMaterials();
            if (renderer->enabled()) renderer->SetEnabled(false);
        }
        const glm::mat4& toWorld = filter->transform()->localToWorldMatrix();
        // A mirroring transform turns the winding round.
        const float facing = glm::determinant(glm::mat3(toWorld)) < 0 ? -1.0f : 1.0f;
        const auto& vertices = m->vertices();
        const auto& colours = m->colors();
        for (int sub = 0; sub < m->subMeshCount(); ++sub) {
            const auto slot = static_cast<std::size_t>(sub);
            const glm::vec4 base =
                slot < materials.size() && materials[slot] ? materials[slot]->color() : glm::vec4(1.0f);
            const std::vector<std::uint32_t>& indices = m->GetTriangles(sub);
            for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
                std::array<glm::vec3, 3> p;
                bool valid = true;
                for (std::size_t k = 0; k < 3; ++k) {
                    const std::uint32_t index = indices[i + k];
                    if (index >= vertices.size()) {
                        valid = false;
                        break;
                    }
                    p[k] = glm::vec3(toWorld * glm::vec4(vertices[index], 1.0f));
                }
                if (!valid) continue;
                const glm::vec3 cross = glm::cross(p[1] - p[0], p[2] - p[0]) * facing;
                const float area = glm::length(cross);
                // A triangle without area has no normal, and dividing by its zero length would
                // give NaN.
                if (area <= 0) continue;
                const glm::vec3 normal = cross / area;
                // The viewer looks along +z: a face whose normal points away is behind the model.
                if (normal.z >= 0) continue;
                // With ambient 0.5 and a dot product of 0.6 this is 0.8; a face turned from the
                // light stays at 0.5.
                const float lit = ambient + (1.0f - ambient) * std::max(0.0f, glm::dot(normal, light));
                // Flat shading: one colour per face, the mean of its corners'.
                glm::vec4 c(0.0f);
                for (std::size_t k = 0; k < 3; ++k) {
                    const std::uint32_t index = indices[i + k];
                    c += index < colours.size() ? colours[index] : glm::vec4(1.0f);
                }
                c = c / 3.0f * base * tint;
                // Light scales the colour but not the alpha in c.w, so shading does not make a
                // face more transparent.
                faces.push_back({(p[0].z + p[1].z + p[2].z) / 3.0f,
                                 {glm::vec2(p[0]), glm::vec2(p[1]), glm::vec2(p[2])},
                                 glm::vec4(glm::vec3(c) * lit, c.w)});
            }
        }
    }
    // Larger z is farther away and must be painted first. The stable sort keeps faces of equal
    // depth in the order they were collected, so they do not swap between builds.
    std::stable_sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.depth > b.depth; });
    engine::Rect clip;
    const bool clipped = VisibleRect(*gameObject(), clip);
    for (const Face& face : faces) {
        std::vector<glm::vec2> polygon(face.p.begin(), face.p.end());
        if (clipped) {
            // Each cut works on the result of the one before; a triangle may end with up to seven
            // corners, or none when it lies outside.
            polygon = ClipEdge(polygon, 0, clip.min.x, false);
            polygon = ClipEdge(polygon, 0, clip.max.x, true);
            polygon = ClipEdge(polygon, 1, clip.min.y, false);
            polygon = ClipEdge(polygon, 1, clip.max.y, true);
            if (polygon.size() < 3) continue;
        }
        // Taken before the corners are added, so the indices point at this polygon's own vertices.
        const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
        for (const glm::vec2& q : polygon) mesh.vertices.push_back({{q.x, q.y, plane}, {0.5f, 0.5f}, face.colour});
        // A fan from the first corner, valid because the polygon is convex: four corners give the
        // triangles 0 1 2 and 0 2 3.
        for (std::uint32_t k = 1; k + 1 < polygon.size(); ++k) {
            mesh.indices.push_back(first);
            mesh.indices.push_back(first + k);
            mesh.indices.push_back(first + k + 1);
        }
    }
}

}  // namespace game
