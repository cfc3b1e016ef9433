/*
 * Turns the renderers of a world into lists of draw items for one camera or for a shadow map.
 * Collect empties the lists, culls against the camera's frustum, adds meshes, then builds lines,
 * trails and particles as dynamic batches, and finally sorts opaque items near to far and blended
 * ones far to near. ShadowCasters returns a list of its own, culled by a light matrix such as
 * ShadowMatrix makes. Both place skinned meshes through PlaceSkinned, which bakes a mesh at most
 * once until EndFrame, so EndFrame belongs after all the passes of a frame.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/Material.h"
#include "engine/fx/Mesh.h"
#include "engine/fx/MeshFilter.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/SkinnedMeshRenderer.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameEffects.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// The search is case-sensitive, so the name must be lowered first, as MaterialState::From does,
// and the word must be given in lower case.
bool Has(const std::string& lowerName, const char* word) {
    return lowerName.find(word) != std::string::npos;
}

bool InMask(int mask, const GameObject& go) {
    // Layer numbers wrap at 32 to keep the shift in range, and the unsigned cast lets the top bit
    // of a mask such as -1 shift down cleanly. Mask 5 takes layers 0 and 2.
    return (static_cast<unsigned>(mask) >> static_cast<unsigned>(go.layer() & 31)) & 1u;
}

// A model shown on a canvas is drawn with the canvas (UiBatcher), not by the cameras.
bool OnCanvas(const GameObject& go) {
    // The object itself counts as well as its ancestors. A disabled canvas does not stop the walk,
    // so an enabled one further up still claims the object.
    for (const Transform* t = go.transform(); t; t = t->parent())
        if (const Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return true;
    return false;
}

// The six planes of a view-projection matrix (inward normals), for sphere tests.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        // glm stores columns, so m[column][row] is read across the columns to gather each row.
        const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        // A point is inside when -w <= x <= w, and likewise for y and z. Moving everything to one
        // side gives row 3 plus or minus another row. The near plane as r3 + r2 relies on clip
        // depth starting at -1, which the _NO projections here provide.
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
        for (glm::vec4& p : planes) {
            // Dividing by the normal's length makes the plane test a distance in world units,
            // comparable with a radius. A plane without a normal is left alone to avoid dividing
            // by zero.
            const float len = glm::length(glm::vec3(p));
            if (len > 0.0f) p /= len;
        }
    }
    bool Sees(const glm::vec3& centre, float radius) const {
        // A sphere is refused when it lies wholly outside one plane: with radius 2, a centre 1.5
        // outside is kept and one 2.5 outside is dropped. Spheres near a corner of the frustum may
        // pass without being visible, which costs a draw but loses nothing.
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

// The bounding sphere of a mesh placed by a matrix.
void WorldSphere(const Mesh& mesh, const glm::mat4& model, glm::vec3& centre, float& radius) {
    const Bounds& b = mesh.bounds();
    centre = glm::vec3(model * glm::vec4(b.center, 1.0f));
    // The length of each matrix column is the scale along that axis. The radius is then the half
    // diagonal of the scaled box: extents (1, 1, 1) under scale (2, 1, 1) give the square root of
    // 6, about 2.45.
    const float sx = glm::length(glm::vec3(model[0]));
    const float sy = glm::length(glm::vec3(model[1]));
    const float sz = glm::length(glm::vec3(model[2]));
    radius = glm::length(b.extents * glm::vec3(sx, sy, sz));
}

// Outline roots by object, so each renderer finds its style by walking up.
class OutlineLookup {
public:
    explicit OutlineLookup(const FrameEffects* effects) {
        if (!effects) return;
        // emplace keeps the first entry, so when a root is listed twice its earlier outline is
        // used. The stored number is an index into effects->outlines.
        for (std::size_t i = 0; i < effects->outlines.size(); ++i)
            m_roots.emplace(effects->outlines[i].root, static_cast<int>(i));
    }
    int For(const GameObject& go) const {
        if (m_roots.empty()) return -1;
        // The nearest outlined object on the way up wins, so a child's own outline overrides its
        // parent's; -1 means no outline.
        for (const Transform* t = go.transform(); t; t = t->parent())
            if (auto it = m_roots.find(t->gameObject()); it != m_roots.end()) return it->second;
        return -1;
    }

private:
    std::unordered_map<const GameObject*, int> m_roots;
};

// Adds one item for each sub-mesh and files it by its material's blend mode, so one renderer can
// feed both lists. The distance is what the lists are sorted by, while nearest and farthest bound
// how far the mesh's sphere lies from the eye. Both lists may be the same vector, as in
// ModelItems.
void AddMeshItems(std::vector<DrawItem>& opaque, std::vector<DrawItem>& transparent,
                  const std::shared_ptr<Mesh>& mesh, const RendererComponent& renderer,
                  const glm::mat4& model, float distance, int outline, float nearest = 0.0f,
                  float farthest = 0.0f) {
    const auto materials = renderer.sharedMaterials();
    // A mesh that declares no sub-meshes still gets one item, and the empty-triangles test below
    // is skipped for it.
    const int subs = std::max(1, mesh->subMeshCount());
    for (int s = 0; s < subs; ++s) {
        if (mesh->subMeshCount() > 0 && mesh->GetTriangles(s).empty()) continue;
        DrawItem item;
        item.mesh = mesh;
        item.subMesh = s;
        // Extra sub-meshes without a slot of their own take the last material.
        if (!materials.empty())
            item.material = materials[static_cast<std::size_t>(std::min<int>(s, static_cast<int>(materials.size()) - 1))];
        item.state = MaterialState::From(item.material.get());
        item.model = model;
        item.distance = distance;
        item.nearest = nearest;
        item.farthest = farthest;
        item.castsShadow = renderer.shadowCastingMode() != ShadowCastingMode::Off;
        item.receivesShadow = renderer.receiveShadows();
        item.outline = outline;
        // A renderer that shows just its shadow adds nothing to the view; ShadowCasters still
        // picks it up.
        if (renderer.shadowCastingMode() == ShadowCastingMode::ShadowsOnly) continue;
        (item.state.blend == BlendMode::Opaque ? opaque : transparent).push_back(std::move(item));
    }
}

glm::vec3 CameraPosition(const Camera& c) {
    return c.transform()->position();
}

// A strip facing the camera through world points, with a width and colour per point.
void AddRibbon(DynamicBatch& batch, const std::vector<glm::vec3>& points, const std::vector<float>& widths,
               const std::vector<glm::vec4>& colours, const glm::vec3& eye, bool loop) {
    // The three arrays run in parallel, so widths and colours need an entry for each point.
    const std::size_t n = points.size();
    if (n < 2) return;
    const auto base = static_cast<std::uint32_t>(batch.vertices.size());
    // A loop emits its first point a second time instead of sharing vertices, so the texture can
    // reach u = 1 where it closes. Four looped points make five pairs with u at 0, 0.25, 0.5, 0.75
    // and 1.
    const std::size_t count = loop ? n + 1 : n;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t i = k % n;
        const glm::vec3& p = points[i];
        // The direction runs from the previous point to the next one, which smooths the bends. An
        // open strip uses its single neighbour at each end, and a loop wraps around.
        glm::vec3 tangent;
        if (loop)
            tangent = points[(i + 1) % n] - points[(i + n - 1) % n];
        else
            tangent = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
        // Perpendicular to both the strip and the line to the eye, so the flat side turns towards
        // the camera.
        glm::vec3 side = glm::cross(tangent, eye - p);
        const float len = glm::length(side);
        // The cross product vanishes when the strip points straight at the eye or neighbouring
        // points coincide; a fixed axis then keeps the vertices finite.
        side = len > 1e-6f ? side / len : glm::vec3(1, 0, 0);
        const float half = widths[i] * 0.5f;
        const float u = static_cast<float>(k) / static_cast<float>(count - 1);
        // The small upward offset keeps the vector from being zero when the eye sits exactly on
        // the point.
        const glm::vec3 normal = glm::normalize(eye - p + glm::vec3(0, 1e-4f, 0));
        batch.vertices.push_back({p - side * half, normal, {u, 1.0f}, colours[i]});
        batch.vertices.push_back({p + side * half, normal, {u, 0.0f}, colours[i]});
    }
    // Point k owns vertices base + 2k and base + 2k + 1, and each step joins it to the next pair.
    // Three points of an open strip give two quads and twelve indices. Counting from base lets a
    // batch already hold other vertices.
    for (std::uint32_t k = 0; k + 1 < count; ++k) {
        const std::uint32_t a = base + 2 * k;
        // Both windings, so the strip shows whichever way it turns.
        for (std::uint32_t idx : {a, a + 1, a + 3, a, a + 3, a + 2})
            batch.indices.push_back(idx);
    }
}

float SortDistance(const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& p) {
    // Depth along the view direction, not straight-line distance: two points on a plane parallel
    // to the screen sort as equal, and a point behind the eye is negative.
    return glm::dot(p - eye, forward);
}

}  // namespace

void DrawList::ModelItems(const MeshRenderer& renderer, std::vector<DrawItem>& out) {
    const MeshFilter* filter = renderer.gameObject()->GetComponent<MeshFilter>();
    std::shared_ptr<Mesh> mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh || mesh->vertexCount() == 0) return;
    // One list serves for both blend modes, so the items stay in sub-mesh order. No culling is
    // done here, the distance is left at zero and no outline is looked up.
    AddMeshItems(out, out, mesh, renderer, renderer.transform()->localToWorldMatrix(), 0.0f, -1);
}

MaterialState MaterialState::From(const Material* m) {
    MaterialState s;
    // Without a material the defaults of MaterialState stand, so callers can pass null.
    if (!m) return s;
    std::string name = m->shader();
    // tolower is undefined for negative values, hence the unsigned char, which keeps bytes above
    // 127 in range.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    s.color = m->color();
    s.texturePath = m->mainTexture();
    // The "ui" test matches at the start of the name alone, since those two letters also occur
    // inside words such as "build".
    s.lit = !(Has(name, "unlit") || Has(name, "particle") || Has(name, "sprite") || name.rfind("ui", 0) == 0);
    // Additive is tested first because a name like "particles/additive" would also match the alpha
    // test through "particle". An alpha below 0.999 makes a material blended whatever its shader
    // is called.
    if (Has(name, "additive"))
        s.blend = BlendMode::Additive;
    else if (Has(name, "transparent") || Has(name, "fade") || Has(name, "alpha") || Has(name, "particle") ||
             m->GetFloat("_Mode") >= 2.0f || m->GetFloat("_Surface") >= 1.0f || s.color.w < 0.999f)
        s.blend = BlendMode::Alpha;
    if (m->colors().count("_EmissionColor")) s.emission = glm::vec3(m->GetColor("_EmissionColor"));
    // Runs after the blend mode is settled, so a low opacity does not turn an opaque material into
    // a blended one. An opaque material glows instead, with 1.5 adding half its colour and 3 or
    // more all of it. For a blended one, alpha 0.5 with opacity 0.5 becomes 0.25.
    if (m->HasProperty("_Opacity")) {
        const float o = m->GetFloat("_Opacity");
        if (s.blend == BlendMode::Opaque) {
            s.emission += glm::vec3(s.color) * std::clamp(o, 0.0f, 3.0f) / 3.0f;
        } else {
            s.color.w *= std::clamp(o, 0.0f, 1.0f);
        }
    }
    return s;
}

void DrawList::Clear() {
    opaque.clear();
    transparent.clear();
    dynamic.clear();
}

// Builds the same projection as Camera::projectionMatrix but with the caller's aspect in place of
// the camera's own, so a target of another shape can be drawn without changing the camera.
glm::mat4 DrawList::ViewProjection(const Camera& camera, float aspect) {
    glm::mat4 proj;
    if (camera.orthographic()) {
        const float h = camera.orthographicSize();
        proj = glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, camera.nearClipPlane(), camera.farClipPlane());
    } else {
        proj = glm::perspectiveLH_NO(glm::radians(camera.fieldOfView()), aspect, camera.nearClipPlane(),
                                     camera.farClipPlane());
    }
    return proj * camera.worldToCameraMatrix();
}

// Returns a light view-projection that covers what the camera sees up to shadowDistance. The
// corners of that part of the view are taken into light space, boxed, and the box is made a square
// whose size and position move in steps.
glm::mat4 DrawList::ShadowMatrix(const Camera& camera, float aspect, const glm::vec3& lightDir, float shadowDistance,
                                 int mapSize, float casterReach) {
    const float nearPlane = camera.nearClipPlane(), farPlane = camera.farClipPlane();
    // Needs near <= far. A shadow distance beyond the far plane stops there, since nothing past it
    // is drawn.
    const float reach = std::clamp(shadowDistance, nearPlane, farPlane);
    // The corners of the view between the near plane and the shadow distance, from the lens itself: an
    // inverse projection loses them to rounding when the far plane is thousands of near planes away.
    const glm::vec3 eye = camera.transform()->position();
    const glm::quat rotation = camera.transform()->rotation();
    // A perspective view widens with depth, while an orthographic one has the same height
    // throughout.
    const auto halfHeight = [&](float depth) {
        return camera.orthographic() ? camera.orthographicSize()
                                     : depth * std::tan(glm::radians(camera.fieldOfView()) * 0.5f);
    };
    glm::vec3 corners[8];
    // Bit 0 picks left or right, bit 1 bottom or top, and the upper four lie at the far end:
    // corner 6 is left, top, at reach.
    for (int i = 0; i < 8; ++i) {
        const float depth = i < 4 ? nearPlane : reach;
        const float h = halfHeight(depth);
        const glm::vec3 local((i & 1) ? h * aspect : -h * aspect, (i & 2) ? h : -h, depth);
        corners[i] = eye + rotation * local;
    }
    const glm::vec3 dir = glm::length(lightDir) > 0.0f ? glm::normalize(lightDir) : glm::vec3(0, -1, 0);
    // The up vector must not run parallel to the light, or the cross products in lookAt collapse;
    // a light from nearly straight above or below takes z instead.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The light looks from the world's origin, not from the camera, so light space stays put as
    // the camera moves. The texel snapping below depends on this.
    const glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), dir, up);
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& c : corners) {
        const glm::vec3 l = glm::vec3(view * glm::vec4(c, 1.0f));
        lo = glm::min(lo, l);
        hi = glm::max(hi, l);
    }
    // A square around the view's shadow in light space, its side rounded up to one of eight steps an
    // octave, so that turning the camera a little keeps the texel size; its corner moves in whole
    // texels, so that moving the camera keeps the texels on the ground.
    float side = std::max({hi.x - lo.x, hi.y - lo.y, 0.01f});
    // For a side of 21, log2 floors to 4 and the step is 2 to the power 1, so the side becomes 22.
    // Sides from 16 to 32 thus take steps of 2.
    const float step = std::exp2(std::floor(std::log2(side)) - 3.0f);
    side = std::ceil(side / step) * step;
    const float texel = side / static_cast<float>(std::max(mapSize, 1));
    const glm::vec2 mid = (glm::vec2(lo) + glm::vec2(hi)) * 0.5f;
    const glm::vec2 origin = glm::floor((mid - side * 0.5f) / texel) * texel;
    // The near side is pulled back towards the light by casterReach, so objects outside the view
    // can still throw shadows into it. The far side needs no margin, as anything beyond it lies
    // behind what is seen.
    const glm::mat4 proj = glm::orthoLH_NO(origin.x, origin.x + side, origin.y, origin.y + side,
                                           lo.z - std::max(casterReach, 0.0f), hi.z);
    return proj * view;
}

// Fills the three lists for one camera, replacing what an earlier call left. The aspect is the
// caller's, and effects may be null, in which case nothing is outlined.
void DrawList::Collect(World& world, const Camera& camera, float aspect, const FrameEffects* effects) {
    Clear();
    const glm::mat4 viewProj = ViewProjection(camera, aspect);
    // Taken from the view and projection together, so the planes are in world space and world
    // spheres can be tested directly.
    const Frustum frustum(viewProj);
    const glm::vec3 eye = CameraPosition(camera);
    const glm::vec3 forward = camera.transform()->rotation() * glm::vec3(0, 0, 1);
    const int mask = camera.cullingMask();
    const OutlineLookup outlines(effects);

    for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>(false)) {
        if (!r->enabled() || !InMask(mask, *r->gameObject()) || OnCanvas(*r->gameObject())) continue;
        MeshFilter* filter = r->gameObject()->GetComponent<MeshFilter>();
        std::shared_ptr<Mesh> mesh = filter ? filter->sharedMesh() : nullptr;
        if (!mesh || mesh->vertexCount() == 0) continue;
        const glm::mat4& model = r->transform()->localToWorldMatrix();
        glm::vec3 c;
        float radius;
        WorldSphere(*mesh, model, c, radius);
        if (!frustum.Sees(c, radius)) continue;
        // Distance from the eye to the sphere's centre, from which the nearest and farthest bounds
        // follow: 10 with radius 3 gives 7 and 13. With the eye inside the sphere the nearest is
        // held at 0.
        const float centreDistance = glm::length(c - eye);
        AddMeshItems(opaque, transparent, mesh, *r, model, SortDistance(eye, forward, c),
                     outlines.For(*r->gameObject()), std::max(0.0f, centreDistance - radius), centreDistance + radius);
    }
    for (SkinnedMeshRenderer* r : world.FindObjectsOfType<SkinnedMeshRenderer>(false)) {
        if (!r->enabled() || !InMask(mask, *r->gameObject())) continue;
        std::shared_ptr<Mesh> mesh;
        glm::mat4 model;
        const std::vector<glm::mat4>* bones = nullptr;
        if (!PlaceSkinned(*r, mesh, model, bones)) continue;
        glm::vec3 c;
        float radius;
        // A bent mesh stays near its renderer; its bounds are taken generously.
        WorldSphere(*mesh, bones ? r->transform()->localToWorldMatrix() : model, c, radius);
        // With bones the model matrix is the identity, so the sphere is placed by the renderer's
        // own matrix and doubled to leave room for the pose.
        if (bones) radius *= 2.0f;
        if (!frustum.Sees(c, radius)) continue;
        // AddMeshItems knows nothing of bones, so the sizes are noted first and the pointer is
        // then set on just the items this renderer added.
        const std::size_t first = opaque.size(), firstBlended = transparent.size();
        const float centreDistance = glm::length(c - eye);
        AddMeshItems(opaque, transparent, mesh, *r, model, SortDistance(eye, forward, c),
                     outlines.For(*r->gameObject()), std::max(0.0f, centreDistance - radius), centreDistance + radius);
        for (std::size_t i = first; i < opaque.size(); ++i)
            opaque[i].bones = bones;
        for (std::size_t i = firstBlended; i < transparent.size(); ++i)
            transparent[i].bones = bones;
    }

    // Files a finished batch in dynamic and adds an item that refers to it by index, which stays
    // valid when the vector grows. The item is sorted as a whole by the centre it is given.
    auto addDynamic = [&](DynamicBatch&& batch, const std::shared_ptr<Material>& material, const glm::vec3& centre,
                          bool defaultTexture) {
        if (batch.indices.empty()) return;
        batch.defaultParticleTexture = defaultTexture;
        DrawItem item;
        // Read before the push, so it is the slot the batch is about to take.
        item.dynamic = static_cast<int>(dynamic.size());
        item.material = material;
        item.state = MaterialState::From(material.get());
        // Without a material the vertex colours are shown unlit and blended, so fading trails and
        // smoke still look right.
        if (!material) {
            item.state.lit = false;
            item.state.blend = BlendMode::Alpha;
        }
        item.distance = SortDistance(eye, forward, centre);
        dynamic.push_back(std::move(batch));
        (item.state.blend == BlendMode::Opaque ? opaque : transparent).push_back(std::move(item));
    };

    for (LineRenderer* r : world.FindObjectsOfType<LineRenderer>(false)) {
        if (!r->enabled() || !InMask(mask, *r->gameObject()) || r->positionCount() < 2) continue;
        const std::vector<glm::vec3> pts = r->WorldPositions();
        std::vector<float> widths(pts.size());
        std::vector<glm::vec4> colours(pts.size());
        glm::vec3 centre(0.0f);
        for (std::size_t i = 0; i < pts.size(); ++i) {
            // Goes by the point's index, not by length along the line: three points get 0, 0.5 and
            // 1 however far apart they are.
            const float t = pts.size() > 1 ? static_cast<float>(i) / static_cast<float>(pts.size() - 1) : 0.0f;
            widths[i] = r->WidthAt(t);
            colours[i] = glm::mix(r->startColor(), r->endColor(), t);
            centre += pts[i];
        }
        centre /= static_cast<float>(pts.size());
        DynamicBatch batch;
        AddRibbon(batch, pts, widths, colours, eye, r->loop());
        addDynamic(std::move(batch), r->sharedMaterial(), centre, false);
    }
    for (TrailRenderer* r : world.FindObjectsOfType<TrailRenderer>(false)) {
        // One recorded point is enough, because the object's position can supply the second.
        if (!r->enabled() || !InMask(mask, *r->gameObject()) || r->positionCount() < 1) continue;
        // Oldest point first; the trail ends at the object itself.
        std::vector<glm::vec3> pts;
        for (const auto& p : r->points())
            pts.push_back(p.position);
        const glm::vec3 head = r->transform()->position();
        // The head is added only when it has moved away from the last point, which avoids a
        // segment of no length with no direction.
        if (pts.empty() || glm::length(pts.back() - head) > 1e-4f) pts.push_back(head);
        // Fewer than two points make no strip, and the division by size - 1 below needs at least
        // two.
        if (pts.size() < 2) continue;
        std::vector<float> widths(pts.size());
        std::vector<glm::vec4> colours(pts.size());
        glm::vec3 centre(0.0f);
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(pts.size() - 1);  // 0 oldest .. 1 head
            // The trail's start is at the object, so the oldest point takes endWidth and the head
            // startWidth. The alpha rises from 0 to 1 the same way, fading out the tail.
            widths[i] = glm::mix(r->endWidth(), r->startWidth(), t);
            colours[i] = glm::vec4(1.0f, 1.0f, 1.0f, t);
            centre += pts[i];
        }
        centre /= static_cast<float>(pts.size());
        DynamicBatch batch;
        AddRibbon(batch, pts, widths, colours, eye, false);
        addDynamic(std::move(batch), r->sharedMaterial(), centre, false);
    }

    // All particles share the camera's axes, so their quads lie parallel to the screen instead of
    // each turning to the eye.
    const glm::vec3 right = camera.transform()->rotation() * glm::vec3(1, 0, 0);
    const glm::vec3 up = camera.transform()->rotation() * glm::vec3(0, 1, 0);
    // The view's height at unit depth (perspective) or in all (orthographic): a particle is drawn at
    // most kMaxParticleScreenShare of it, so smoke drifting past the lens does not cover the screen
    // many times over (each layer a software rasteriser pays for in full).
    const float viewHeightPerDepth =
        camera.orthographic() ? 0.0f : 2.0f * std::tan(glm::radians(camera.fieldOfView()) * 0.5f);
    const float orthoViewHeight = camera.orthographic() ? 2.0f * camera.orthographicSize() : 0.0f;
    // Gives particles at or behind the lens a small positive depth, so that their size limit stays
    // above zero.
    const float nearDepth = std::max(camera.nearClipPlane(), 1e-3f);
    // Particles are gathered first and made into quads once the frame's whole particle cover is
    // known: past kParticleCoverBudget views' worth, every particle shrinks by the same factor, so
    // a burst of smoke at the lens keeps its shape but cannot cost the rasteriser many full-screen
    // layers.
    struct Gathered {
        ParticleSystem* system = nullptr;
        std::vector<std::pair<float, glm::vec3>> order;  // sort distance, world position
        // Culled particles leave gaps, so position k in these arrays is not the particle's own
        // number; order, index and size must grow together.
        std::vector<std::size_t> index;                  // into the system's particles
        std::vector<float> size;                         // drawn size, capped
        glm::vec3 centre{0.0f};
    };
    std::vector<Gathered> gathered;
    const float viewArea = std::max(aspect, 1e-3f);  // the view's area in units of its height squared
    float cover = 0.0f;
    for (ParticleSystem* ps : world.FindObjectsOfType<ParticleSystem>(false)) {
        if (!ps->enabled() || !InMask(mask, *ps->gameObject()) || ps->particleCount() == 0 ||
            OnCanvas(*ps->gameObject()))
            continue;
        const auto& particles = ps->particles();
        Gathered g;
        g.system = ps;
        for (std::size_t i = 0; i < particles.size(); ++i) {
            const glm::vec3 w = ps->ToWorld(particles[i].position);
            const float drawn = ps->DrawnSize(particles[i]);
            // The quad's half diagonal is about 0.71 of its size, so the full size as radius
            // encloses it.
            if (!frustum.Sees(w, drawn)) continue;
            const float depth = std::max(glm::dot(w - eye, forward), nearDepth);
            const float limit = MaxParticleSize(viewHeightPerDepth, orthoViewHeight, depth);
            const float size = std::min(drawn, limit);
            // The share of the view it covers (a whole view at most).
            const float height = limit / kMaxParticleScreenShare;
            // In a view 10 high with aspect 2, a particle of size 5 covers 25 / 200, or 0.125. The
            // sum runs over all systems and counts overlaps in full, since each layer is drawn.
            if (height > 0.0f) cover += std::min(1.0f, size * size / (height * height * viewArea));
            g.order.emplace_back(SortDistance(eye, forward, w), w);
            g.index.push_back(i);
            g.size.push_back(size);
            g.centre += w;
        }
        // A system with no visible particle is dropped here, which also keeps the mean below from
        // dividing by zero.
        if (g.order.empty()) continue;
        g.centre /= static_cast<float>(g.order.size());
        gathered.push_back(std::move(g));
    }
    // Area goes with the square of size, hence the root: cover at four times the budget halves
    // each particle's size and brings the total back to it.
    const float shrink = cover > kParticleCoverBudget ? std::sqrt(kParticleCoverBudget / cover) : 1.0f;
    for (Gathered& g : gathered) {
        ParticleSystem* ps = g.system;
        const auto& particles = ps->particles();
        // Positions are sorted rather than the arrays themselves, so order, index and size stay in
        // step.
        std::vector<std::size_t> sorted(g.order.size());
        for (std::size_t i = 0; i < sorted.size(); ++i)
            sorted[i] = i;
        // Back to front inside the system, so blended particles overlap correctly.
        std::sort(sorted.begin(), sorted.end(),
                  [&](std::size_t a, std::size_t b) { return g.order[a].first > g.order[b].first; });
        DynamicBatch batch;
        batch.vertices.reserve(sorted.size() * 4);
        batch.indices.reserve(sorted.size() * 6);
        const glm::vec3 normal = -forward;
        for (std::size_t k : sorted) {
            const Particle& p = particles[g.index[k]];
            const glm::vec3& w = g.order[k].second;
            const float h = g.size[k] * shrink * 0.5f;
            const glm::vec4 colour = ps->DrawnColor(p);
            // Taken before the four corners are pushed, so the indices below start at this quad's
            // first vertex.
            const auto base = static_cast<std::uint32_t>(batch.vertices.size());
            // Corners go bottom left, top left, top right, bottom right, with v = 1 at the bottom;
            // the two triangles share the diagonal from corner 0 to corner 2.
            batch.vertices.push_back({w + (-right - up) * h, normal, {0, 1}, colour});
            batch.vertices.push_back({w + (-right + up) * h, normal, {0, 0}, colour});
            batch.vertices.push_back({w + (right + up) * h, normal, {1, 0}, colour});
            batch.vertices.push_back({w + (right - up) * h, normal, {1, 1}, colour});
            for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
                batch.indices.push_back(base + i);
        }
        const std::shared_ptr<Material> material = ps->sharedMaterial();
        batch.billboards = true;
        // The built-in particle texture stands in when there is no material or it names no
        // texture.
        addDynamic(std::move(batch), material, g.centre, !material || material->mainTexture().empty());
    }

    // Near to far lets the depth test reject hidden pixels early. Being stable, the sort keeps
    // items at equal distance in the order they were collected, so they do not swap from frame to
    // frame.
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
    // Blending depends on what is already behind, so the farthest goes first.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
}

// Picks the cheapest way to pose the mesh: as it stands, by one bone, by bones on the GPU, or
// baked on the CPU. It sets mesh, model and bones for the caller and returns false when there is
// nothing to draw. Active blend shapes rule out the first three.
bool DrawList::PlaceSkinned(const SkinnedMeshRenderer& r, std::shared_ptr<Mesh>& mesh, glm::mat4& model,
                            const std::vector<glm::mat4>*& bones) {
    bones = nullptr;
    mesh = r.sharedMesh();
    if (!mesh || mesh->vertexCount() == 0) return false;
    const bool shapes = r.hasActiveBlendShapes();
    if (!shapes && !r.isSkinned()) {
        model = r.transform()->localToWorldMatrix();
        return true;
    }
    // The whole mesh follows a single bone, so that bone's matrix serves as the model matrix and
    // no vertex needs skinning.
    if (!shapes && r.rigidBone() >= 0) {
        model = r.boneMatrices()[static_cast<std::size_t>(r.rigidBone())];
        return true;
    }
    // The bone matrices already lead to world space, so the model is the identity. The pointer
    // refers to the renderer's own matrices, so the items must be used while it lives. Skeletons
    // above kMaxGpuBones fall through to baking.
    if (!shapes && static_cast<int>(mesh->bones().size()) <= kMaxGpuBones) {
        bones = &r.boneMatrices();
        model = glm::mat4(1.0f);
        return true;
    }
    // The cache is keyed by renderer, as two renderers sharing a mesh can hold different poses.
    Baked& baked = m_baked[&r];
    if (!baked.mesh) baked.mesh = std::make_shared<Mesh>(mesh->name() + " (baked)");
    // The first request since EndFrame bakes, and later ones, such as a shadow pass after the
    // view, reuse the result. A pose changed in between is not picked up until the next frame.
    if (!baked.used) r.BakeMesh(*baked.mesh);
    baked.used = true;
    mesh = baked.mesh;
    const Transform* t = r.transform();
    // Position and rotation alone, so any scale has to be in the baked vertices already.
    model = glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    return mesh->vertexCount() > 0;
}

// Drops the baked meshes that nobody asked for since the last call and marks the rest stale, so
// the next request bakes them again. Calling it between two passes of one frame would bake the
// same pose twice.
void DrawList::EndFrame() {
    for (auto it = m_baked.begin(); it != m_baked.end();) {
        if (!it->second.used) {
            it = m_baked.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

// Lists the opaque sub-meshes that cast shadows on the given layers, whether or not a camera sees
// them. Without a light matrix nothing is culled; with one, casters outside the light's volume are
// left out. The items are not sorted.
std::vector<DrawItem> DrawList::ShadowCasters(World& world, int layerMask, const glm::mat4* lightViewProj) {
    std::vector<DrawItem> out;
    std::optional<Frustum> volume;
    if (lightViewProj) volume.emplace(*lightViewProj);
    auto add = [&](const RendererComponent& r, const std::shared_ptr<Mesh>& mesh, const glm::mat4& model,
                   const std::vector<glm::mat4>* bones) {
        if (!r.enabled() || !mesh || mesh->vertexCount() == 0) return;
        // Refuses Off alone, so renderers set to ShadowsOnly, which Collect leaves out of the
        // view, are kept here.
        if (r.shadowCastingMode() == ShadowCastingMode::Off || !InMask(layerMask, *r.gameObject())) return;
        if (volume) {
            glm::vec3 c;
            float radius;
            // The same bounds as in Collect, with doubled room for posed meshes, so a bent limb
            // does not lose its shadow at the edge of the volume.
            WorldSphere(*mesh, bones ? r.transform()->localToWorldMatrix() : model, c, radius);
            if (bones) radius *= 2.0f;
            if (!volume->Sees(c, radius)) return;
        }
        const auto materials = r.sharedMaterials();
        const int subs = std::max(1, mesh->subMeshCount());
        for (int s = 0; s < subs; ++s) {
            DrawItem item;
            item.mesh = mesh;
            item.subMesh = s;
            if (!materials.empty())
                item.material =
                    materials[static_cast<std::size_t>(std::min<int>(s, static_cast<int>(materials.size()) - 1))];
            item.state = MaterialState::From(item.material.get());
            // Blended sub-meshes cast no shadow. The test is made for each sub-mesh, so a mesh
            // with a glass part still casts the shadow of its solid parts.
            if (item.state.blend != BlendMode::Opaque) continue;
            item.model = model;
            item.bones = bones;
            item.castsShadow = true;
            out.push_back(std::move(item));
        }
    };
    for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>(false)) {
        if (OnCanvas(*r->gameObject())) continue;
        MeshFilter* f = r->gameObject()->GetComponent<MeshFilter>();
        add(*r, f ? f->sharedMesh() : nullptr, r->transform()->localToWorldMatrix(), nullptr);
    }
    for (SkinnedMeshRenderer* r : world.FindObjectsOfType<SkinnedMeshRenderer>(false)) {
        // Repeats tests that add makes, because PlaceSkinned may bake the mesh and that work would
        // be wasted on a renderer that casts nothing.
        if (!r->enabled() || r->shadowCastingMode() == ShadowCastingMode::Off) continue;
        std::shared_ptr<Mesh> mesh;
        glm::mat4 model;
        const std::vector<glm::mat4>* bones = nullptr;
        if (PlaceSkinned(*r, mesh, model, bones)) add(*r, mesh, model, bones);
    }
    return out;
}

}  // namespace engine
