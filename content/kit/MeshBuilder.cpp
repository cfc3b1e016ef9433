/*
 * Builds meshes from simple shapes held in shared arrays of positions, normals, texture
 * coordinates and colours, plus one index list per sub-mesh. Shapes work out their faces in local
 * space and pass most of them to one routine, which applies the current transform and colour,
 * appends a vertex per corner and adds a triangle fan to the current sub-mesh. Extruded caps and
 * appended meshes write the same arrays directly. Colour, sub-mesh and transform affect only what
 * is added after they are set. Building hands the arrays to an engine mesh, then reorders them for
 * drawing with meshoptimizer.
 */
#include "content/kit/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <meshoptimizer.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/fx/Mesh.h"

namespace kit {

namespace {

constexpr float kPi = 3.14159265358979f;

// Sums over every edge, so a few collinear or repeated corners do not spoil the result as they
// could with a single cross product. The result is not normalised: its length is twice the
// polygon's area, and callers test it to reject degenerate faces.
glm::vec3 NewellNormal(const std::vector<glm::vec3>& p) {
    glm::vec3 n(0.0f);
    for (std::size_t i = 0; i < p.size(); ++i) {
        const glm::vec3& a = p[i];
        const glm::vec3& b = p[(i + 1) % p.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    // Newell's sum is the normal of counter-clockwise winding; the engine's front face has
    // cross(b - a, c - a) outwards, which for a fan is the same sign.
    return n;
}

// Length is twice the triangle's area, so it is zero when the corners lie on one line.
glm::vec3 TriangleNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    return glm::cross(b - a, c - a);
}

// Shoelace formula: positive when the points run counter-clockwise with the first coordinate to
// the right and the second up. The sum is kept in double because the products of large coordinates
// nearly cancel.
float SignedArea(const std::vector<glm::vec2>& p) {
    double area = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const glm::vec2& a = p[i];
        const glm::vec2& b = p[(i + 1) % p.size()];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(area * 0.5);
}

// Drops consecutive (and wrap-around) points that coincide, so degenerate quads become triangles.
std::vector<glm::vec3> WithoutDuplicates(const std::vector<glm::vec3>& points) {
    std::vector<glm::vec3> out;
    for (const auto& p : points)
        if (out.empty() || glm::length(p - out.back()) > 1e-6f) out.push_back(p);
    // The loop above compares neighbours only, so the closing point is checked against the first
    // here. If all points coincide, one is left and callers reject the result by its size.
    while (out.size() > 1 && glm::length(out.front() - out.back()) <= 1e-6f)
        out.pop_back();
    return out;
}

}  // namespace

// Ear clipping: repeatedly cuts off a convex corner whose triangle holds no other corner, until
// three corners remain. Returns index triples into `polygon`, counter-clockwise whichever way the
// input winds; n corners give n - 2 triangles unless flat corners are dropped. For the square
// (0,0), (1,0), (1,1), (0,1) the first ear is {3, 0, 1} and the rest is {1, 2, 3}.
std::vector<std::uint32_t> TriangulatePolygon(const std::vector<glm::vec2>& polygon) {
    std::vector<std::uint32_t> out;
    const std::size_t n = polygon.size();
    if (n < 3) return out;
    std::vector<std::uint32_t> ring(n);
    for (std::size_t i = 0; i < n; ++i)
        ring[i] = static_cast<std::uint32_t>(i);
    // Only the index ring is reversed, so the returned indices still refer to the caller's point
    // order.
    if (SignedArea(polygon) < 0) std::reverse(ring.begin(), ring.end());
    // Twice the signed area of o, a, b: positive for a left turn, which is a convex corner in a
    // counter-clockwise ring.
    auto cross = [](const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // Points on an edge count as inside, so a corner touching the candidate triangle's border also
    // blocks the ear.
    auto inside = [&](const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
        return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
    };
    // Each pass that continues removes one corner; the guard is a second upper limit on the number
    // of passes.
    std::size_t guard = 0;
    while (ring.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const std::size_t ip = (i + ring.size() - 1) % ring.size(), in = (i + 1) % ring.size();
            const glm::vec2 &a = polygon[ring[ip]], &b = polygon[ring[i]], &c = polygon[ring[in]];
            if (cross(a, b, c) <= 1e-9f) continue;  // reflex or flat corner
            bool ear = true;
            for (std::size_t j = 0; j < ring.size() && ear; ++j) {
                if (j == ip || j == i || j == in) continue;
                const glm::vec2& p = polygon[ring[j]];
                // A corner at the same position as one of the ear's own would count as inside and
                // block it, so repeated points are skipped by value as well as by index.
                if (p == a || p == b || p == c) continue;
                if (inside(p, a, b, c)) ear = false;
            }
            if (!ear) continue;
            out.insert(out.end(), {ring[ip], ring[i], ring[in]});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) {
            // Only collinear corners are left: remove one so the loop ends.
            for (std::size_t i = 0; i < ring.size(); ++i) {
                const std::size_t ip = (i + ring.size() - 1) % ring.size(), in = (i + 1) % ring.size();
                if (std::fabs(cross(polygon[ring[ip]], polygon[ring[i]], polygon[ring[in]])) <= 1e-9f) {
                    ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                    clipped = true;
                    break;
                }
            }
            // With neither an ear nor a flat corner, as a self-crossing outline can cause,
            // clipping stops and the triangles found so far are returned.
            if (!clipped) break;
        }
    }
    // The last three corners form a triangle of their own, unless they are flat or clipping
    // stopped early with more than three left.
    if (ring.size() == 3 && cross(polygon[ring[0]], polygon[ring[1]], polygon[ring[2]]) > 1e-9f)
        out.insert(out.end(), {ring[0], ring[1], ring[2]});
    return out;
}

MeshBuilder::MeshBuilder() {
    // Faces are added to the current sub-mesh's list without a bounds check, so the list for
    // sub-mesh 0 has to exist from the start.
    m_indices.resize(1);
}

void MeshBuilder::SetColour(Colour colour, float alpha) {
    m_colour = colour.rgba(alpha);
}

// Negative indices become 0. Lists are added up to the index and not removed, so skipped
// sub-meshes are built as empty ones and later ones keep their numbers: index 2 on a new builder
// makes three lists.
void MeshBuilder::SetSubMesh(int index) {
    m_subMesh = std::max(0, index);
    if (static_cast<std::size_t>(m_subMesh) >= m_indices.size())
        m_indices.resize(static_cast<std::size_t>(m_subMesh) + 1);
}

// Replaces the current matrix but leaves the stack alone, so a later Pop still returns to what the
// matching Push saved.
void MeshBuilder::SetTransform(const glm::mat4& transform) {
    m_transform = transform;
}

void MeshBuilder::Push(const glm::mat4& local) {
    m_stack.push_back(m_transform);
    // Multiplying on the right makes `local` act on points first, inside the transform already in
    // force.
    m_transform = m_transform * local;
}

void MeshBuilder::Pop() {
    // An unmatched Pop leaves the current transform as it is.
    if (m_stack.empty()) return;
    m_transform = m_stack.back();
    m_stack.pop_back();
}

void MeshBuilder::PushTranslate(const glm::vec3& offset) {
    Push(glm::translate(glm::mat4(1.0f), offset));
}

// Angles are in degrees. Points are scaled first, then turned about z, x and y in that order, then
// moved, because the matrix written last acts first. It is a single Push, so one Pop undoes it
// all.
void MeshBuilder::PushTRS(const glm::vec3& position, const glm::vec3& euler, const glm::vec3& scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(euler.y), glm::vec3(0, 1, 0));
    m = glm::rotate(m, glm::radians(euler.x), glm::vec3(1, 0, 0));
    m = glm::rotate(m, glm::radians(euler.z), glm::vec3(0, 0, 1));
    Push(glm::scale(m, scale));
}

// Projects along the normal's largest axis, so the texture is not squashed on a face aligned with
// an axis. Callers pass local positions and normals: moving or turning a shape keeps its mapping,
// and scaling it by the transform stretches the texture. With normal (0, 1, 0), point (2, 0, 3)
// and a scale of 0.5 the result is (1, 1.5).
glm::vec2 MeshBuilder::PlanarUV(const glm::vec3& p, const glm::vec3& n) const {
    if (m_hasFixedUV) return m_fixedUV;
    const glm::vec3 a = glm::abs(n);
    glm::vec2 uv;
    if (a.x >= a.y && a.x >= a.z)
        uv = {p.z, p.y};
    else if (a.y >= a.z)
        uv = {p.x, p.z};
    else
        uv = {p.x, p.y};
    return uv * m_uvScale;
}

// Adds one flat face under the current transform. The corners must be in fan order (convex, front
// side by winding), and `uv` must be empty or hold one entry per corner. Vertices are not shared
// between calls, which keeps edges between faces sharp.
void MeshBuilder::Emit(const std::vector<glm::vec3>& local, const std::vector<glm::vec2>& uv,
                       const glm::vec3& localNormal) {
    const glm::mat3 linear(m_transform);
    // A mirroring transform turns the winding round, so the triangles below are written in the
    // opposite order to keep the front side outwards.
    const bool mirrored = glm::determinant(linear) < 0.0f;
    // The inverse transpose keeps the normal perpendicular to the face under uneven scaling, where
    // the plain matrix would tilt it.
    glm::vec3 n = glm::transpose(glm::inverse(linear)) * localNormal;
    const float len = glm::length(n);
    n = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
    const auto base = static_cast<std::uint32_t>(m_positions.size());
    for (std::size_t i = 0; i < local.size(); ++i) {
        m_positions.push_back(glm::vec3(m_transform * glm::vec4(local[i], 1.0f)));
        m_normals.push_back(n);
        // A fixed coordinate wins even over coordinates passed in; the planar mapping is used only
        // when neither is given.
        m_uv.push_back(m_hasFixedUV ? m_fixedUV : (uv.empty() ? PlanarUV(local[i], localNormal) : uv[i]));
        m_colours.push_back(m_colour);
    }
    auto& list = m_indices[static_cast<std::size_t>(m_subMesh)];
    // Fan from the first corner: four corners give (0, 1, 2) and (0, 2, 3), or (0, 2, 1) and (0,
    // 3, 2) when mirrored.
    for (std::uint32_t i = 1; i + 1 < local.size(); ++i) {
        if (mirrored)
            list.insert(list.end(), {base, base + i + 1, base + i});
        else
            list.insert(list.end(), {base, base + i, base + i + 1});
    }
}

void MeshBuilder::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 n = TriangleNormal(a, b, c);
    // Corners on one line have no normal to normalise, so the triangle is dropped.
    if (glm::length(n) <= 0.0f) return;
    Emit({a, b, c}, {}, glm::normalize(n));
}

void MeshBuilder::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
    AddPolygon({a, b, c, d});
}

// The face is drawn as a fan, so the outline should be convex. Fewer than three points or no area
// adds nothing, and a `uv` list of another length than `points` is ignored in favour of the planar
// mapping.
void MeshBuilder::AddPolygon(const std::vector<glm::vec3>& points, const std::vector<glm::vec2>& uv) {
    if (points.size() < 3) return;
    const glm::vec3 n = NewellNormal(points);
    if (glm::length(n) <= 1e-12f) return;
    // Duplicate corners are kept on this path, since removing one would shift the pairing of
    // points and coordinates.
    if (!uv.empty() && uv.size() == points.size()) {
        Emit(points, uv, glm::normalize(n));
        return;
    }
    const std::vector<glm::vec3> clean = WithoutDuplicates(points);
    if (clean.size() < 3) return;
    Emit(clean, {}, glm::normalize(n));
}

void MeshBuilder::AddQuadUV(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                            const glm::vec4& r) {
    AddPolygon({a, d, c, b}, {{r.x, r.w}, {r.x, r.y}, {r.z, r.y}, {r.z, r.w}});
}

void MeshBuilder::Box(const glm::vec3& size) {
    const glm::vec3 h = size * 0.5f;
    // Each face: outward normal n and in-plane axes u, v with cross(u, v) = n.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const auto& f : faces) {
        const glm::vec3 n = f[0], u = f[1], v = f[2];
        std::vector<glm::vec3> quad;
        for (const glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
            quad.push_back((n + u * c.x + v * c.y) * h);
        Emit(quad, {}, n);
    }
}

void MeshBuilder::BevelledBox(const glm::vec3& size, float bevel) {
    const glm::vec3 h = size * 0.5f;
    // Limiting the bevel to a third of the shortest side leaves each main face at least a third of
    // its length: a 3 x 3 x 3 box with bevel 2 gets 1, so its faces are 1 wide.
    const float b = std::clamp(bevel, 0.0f, std::min({size.x, size.y, size.z}) / 3.0f);
    if (b <= 1e-5f) {
        Box(size);
        return;
    }
    // Half size of the flat part of each face; corners mix `h` on the axis a face looks along with
    // `in` on the others.
    const glm::vec3 in = h - glm::vec3(b);
    // Oriented by the direction from the centre: every face of the solid is convex and the solid is
    // convex, so the face centre tells which way is out.
    auto face = [&](std::vector<glm::vec3> pts) {
        glm::vec3 centre(0.0f);
        for (const auto& p : pts)
            centre += p;
        centre /= static_cast<float>(pts.size());
        glm::vec3 n = NewellNormal(pts);
        // Works only because the box is centred on the local origin, which makes a face's centre
        // also its outward direction. It lets the corner lists below be written in either winding.
        if (glm::dot(n, centre) < 0) {
            std::reverse(pts.begin(), pts.end());
            n = -n;
        }
        Emit(pts, {}, glm::normalize(n));
    };
    for (int axis = 0; axis < 3; ++axis) {
        // Pairing each axis only with the next one visits each of the 12 edges once: 3 axes, 2
        // signs of `s`, 2 signs of `t`.
        const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
        for (float s : {1.0f, -1.0f}) {
            // The main face, inset by the bevel.
            std::vector<glm::vec3> main;
            for (const glm::vec2 c :
                 {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
                glm::vec3 p;
                p[axis] = s * h[axis];
                p[a1] = c.x * in[a1];
                p[a2] = c.y * in[a2];
                main.push_back(p);
            }
            face(main);
            // The edge strips between this face and the next axis' faces.
            for (float t : {1.0f, -1.0f}) {
                glm::vec3 p0, p1, p2, p3;
                // p0 and p1 lie on this face's border, p2 and p3 on the neighbouring face's, and
                // the strip runs along the third axis.
                p0[axis] = s * h[axis], p0[a1] = t * in[a1], p0[a2] = -in[a2];
                p1[axis] = s * h[axis], p1[a1] = t * in[a1], p1[a2] = in[a2];
                p2[axis] = s * in[axis], p2[a1] = t * h[a1], p2[a2] = in[a2];
                p3[axis] = s * in[axis], p3[a1] = t * h[a1], p3[a2] = -in[a2];
                face({p0, p1, p2, p3});
            }
        }
    }
    // One triangle closes each of the 8 corners, joining the nearest corners of the three main
    // faces that meet there.
    for (float sx : {1.0f, -1.0f})
        for (float sy : {1.0f, -1.0f})
            for (float sz : {1.0f, -1.0f})
                face({{sx * h.x, sy * in.y, sz * in.z},
                      {sx * in.x, sy * h.y, sz * in.z},
                      {sx * in.x, sy * in.y, sz * h.z}});
}

// Centred on the origin along y. A radius of 0 at one end gives a cone, as Lathe adds no cap
// there.
void MeshBuilder::Cylinder(float radiusBottom, float radiusTop, float height, int segments) {
    Lathe({{radiusBottom, -height * 0.5f}, {radiusTop, height * 0.5f}}, segments, true);
}

void MeshBuilder::Sphere(float radius, int segments, int rings) {
    rings = std::clamp(rings, 2, 32);
    std::vector<glm::vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        const float a = -kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(rings);
        // The poles are set to exactly 0 because the float cosine of a quarter turn is not quite
        // zero. The corners there then coincide, and Lathe makes triangles instead of slivers.
        profile.emplace_back(i == 0 || i == rings ? 0.0f : radius * std::cos(a), radius * std::sin(a));
    }
    Lathe(profile, segments, false);
}

// `height` includes both domes: radius 0.5 and height 2 give a straight part from -0.5 to 0.5 and
// tips at -1 and 1. A height below twice the radius gives a sphere of that radius.
void MeshBuilder::Capsule(float radius, float height, int segments, int rings) {
    rings = std::clamp(rings, 1, 16);
    const float half = std::max(0.0f, height * 0.5f - radius);
    std::vector<glm::vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        const float a = -kPi * 0.5f + kPi * 0.5f * static_cast<float>(i) / static_cast<float>(rings);
        profile.emplace_back(i == 0 ? 0.0f : radius * std::cos(a), -half + radius * std::sin(a));
    }
    // The upper dome repeats the equator at +half, and the step from the lower dome's equator to
    // it forms the straight wall. When `half` is 0 the two coincide and Lathe skips the strip.
    for (int i = 0; i <= rings; ++i) {
        const float a = kPi * 0.5f * static_cast<float>(i) / static_cast<float>(rings);
        profile.emplace_back(i == rings ? 0.0f : radius * std::cos(a), half + radius * std::sin(a));
    }
    Lathe(profile, segments, false);
}

// Turns a profile of (radius, height) points about the y axis, with one flat-shaded face per
// segment and step. The profile must run from bottom to top, or the sides face inwards.
void MeshBuilder::Lathe(const std::vector<glm::vec2>& profile, int segments, bool capEnds) {
    if (profile.size() < 2) return;
    segments = std::clamp(segments, 3, 64);
    auto point = [&](const glm::vec2& p, int i) {
        // Taking i modulo `segments` gives the last face exactly the first one's points, so
        // rounding leaves no crack at the seam.
        const float a = 2.0f * kPi * static_cast<float>(i % segments) / static_cast<float>(segments);
        return glm::vec3(p.x * std::cos(a), p.y, p.x * std::sin(a));
    };
    for (std::size_t j = 0; j + 1 < profile.size(); ++j) {
        const glm::vec2 p = profile[j], q = profile[j + 1];
        // A step lying on the axis sweeps no surface.
        if (p.x <= 0.0f && q.x <= 0.0f) continue;
        for (int i = 0; i < segments; ++i) {
            // Bottom-to-top profile, solid toward the axis: this order faces outwards.
            const std::vector<glm::vec3> quad =
                WithoutDuplicates({point(p, i), point(q, i), point(q, i + 1), point(p, i + 1)});
            if (quad.size() < 3) continue;
            const glm::vec3 n = NewellNormal(quad);
            if (glm::length(n) <= 1e-12f) continue;
            Emit(quad, {}, glm::normalize(n));
        }
    }
    if (!capEnds) return;
    for (const bool top : {false, true}) {
        const glm::vec2 p = top ? profile.back() : profile.front();
        // An end on the axis is already closed.
        if (p.x <= 0.0f) continue;
        std::vector<glm::vec3> ring;
        for (int i = 0; i < segments; ++i)
            ring.push_back(point(p, top ? segments - i : i));
        // A ring in increasing angle faces -y under the engine's winding; reversed it faces +y.
        glm::vec3 n = NewellNormal(ring);
        if ((n.y > 0) != top) {
            std::reverse(ring.begin(), ring.end());
            n = -n;
        }
        Emit(ring, {}, glm::normalize(n));
    }
}

// Sweeps an outline in (x, z) from y0 to y1, with flat walls and both caps. The outline may be
// concave and wind either way, and the heights may come in either order; equal heights add
// nothing.
void MeshBuilder::Extrude(const std::vector<glm::vec2>& polygon, float y0, float y1) {
    if (polygon.size() < 3 || y1 == y0) return;
    if (y1 < y0) std::swap(y0, y1);
    std::vector<glm::vec2> poly = polygon;
    if (SignedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
    // poly is counter-clockwise in (x, z): the outward normal of edge d is (d.y, -d.x) in (x, z).
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        if (glm::length(b - a) <= 1e-6f) continue;
        std::vector<glm::vec3> quad = {{a.x, y0, a.y}, {b.x, y0, b.y}, {b.x, y1, b.y}, {a.x, y1, a.y}};
        // For the edge (0, 0) to (1, 0) of a square reaching towards +z this is (0, 0, -1), away
        // from the square.
        const glm::vec3 out(b.y - a.y, 0.0f, -(b.x - a.x));
        if (glm::dot(NewellNormal(quad), out) < 0) std::reverse(quad.begin(), quad.end());
        Emit(quad, {}, glm::normalize(out));
    }
    // A fan would cover the wrong area on a concave outline, so the caps use these triangles and
    // write the arrays themselves instead of going through Emit.
    const std::vector<std::uint32_t> tris = TriangulatePolygon(poly);
    for (const bool top : {false, true}) {
        const float y = top ? y1 : y0;
        const glm::vec3 n(0, top ? 1.0f : -1.0f, 0);
        std::vector<glm::vec3> cap;
        for (const auto& p : poly)
            cap.emplace_back(p.x, y, p.y);
        // One face with shared vertices: emit it as triangles of one vertex ring.
        const glm::mat3 linear(m_transform);
        const bool mirrored = glm::determinant(linear) < 0.0f;
        glm::vec3 wn = glm::transpose(glm::inverse(linear)) * n;
        wn = glm::normalize(wn);
        const auto base = static_cast<std::uint32_t>(m_positions.size());
        for (const auto& p : cap) {
            m_positions.push_back(glm::vec3(m_transform * glm::vec4(p, 1.0f)));
            m_normals.push_back(wn);
            m_uv.push_back(PlanarUV(p, n));
            m_colours.push_back(m_colour);
        }
        auto& list = m_indices[static_cast<std::size_t>(m_subMesh)];
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            std::uint32_t a = tris[t], b = tris[t + 1], c = tris[t + 2];
            // Triangles are counter-clockwise in (x, z); decide the order from the wanted normal.
            const glm::vec3 tn = TriangleNormal(cap[a], cap[b], cap[c]);
            // Swaps when exactly one of the two holds: the triangle faces away from `n`, or the
            // transform mirrors. If both hold, the mirroring already turns it the right way.
            if ((glm::dot(tn, n) < 0) != mirrored) std::swap(b, c);
            list.insert(list.end(), {base + a, base + b, base + c});
        }
    }
}

// Adds a whole mesh under the current transform, with `transform` applied first. Sub-mesh s goes
// to list `subMeshOffset` + s, whatever SetSubMesh chose, so offset 1 puts two sub-meshes in lists
// 1 and 2. Totals below 0 go to list 0.
void MeshBuilder::Append(const engine::Mesh& mesh, const glm::mat4& transform, int subMeshOffset,
                         bool recolour) {
    const glm::mat4 m = m_transform * transform;
    const glm::mat3 linear(m);
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    const bool mirrored = glm::determinant(linear) < 0.0f;
    // Source indices count from the mesh's own first vertex, so they are shifted by the number of
    // vertices already here, taken before the new ones are added.
    const auto base = static_cast<std::uint32_t>(m_positions.size());
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& c = mesh.colors();
    for (std::size_t i = 0; i < v.size(); ++i) {
        m_positions.push_back(glm::vec3(m * glm::vec4(v[i], 1.0f)));
        // Missing attributes get defaults (normal up, texture coordinate zero, colour white), so
        // the vertex arrays stay equally long. Texture coordinates are taken from the source even
        // when a fixed one is set.
        glm::vec3 normal = i < n.size() ? normalMatrix * n[i] : glm::vec3(0, 1, 0);
        const float len = glm::length(normal);
        m_normals.push_back(len > 0 ? normal / len : glm::vec3(0, 1, 0));
        m_uv.push_back(i < uv.size() ? uv[i] : glm::vec2(0.0f));
        m_colours.push_back(recolour ? m_colour : (i < c.size() ? c[i] : glm::vec4(1.0f)));
    }
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const int target = std::max(0, subMeshOffset + s);
        if (static_cast<std::size_t>(target) >= m_indices.size())
            m_indices.resize(static_cast<std::size_t>(target) + 1);
        const auto& src = mesh.GetTriangles(s);
        auto& list = m_indices[static_cast<std::size_t>(target)];
        for (std::size_t t = 0; t + 2 < src.size(); t += 3) {
            if (mirrored)
                list.insert(list.end(), {base + src[t], base + src[t + 2], base + src[t + 1]});
            else
                list.insert(list.end(), {base + src[t], base + src[t + 1], base + src[t + 2]});
        }
    }
}

// The other builder's vertices already include its own transforms, so only `transform` and this
// builder's current one are added. Optimising is skipped here, as Build does it for the combined
// mesh.
void MeshBuilder::Append(const MeshBuilder& other, const glm::mat4& transform) {
    const auto mesh = other.BuildUnoptimised("");
    Append(*mesh, transform);
}

std::size_t MeshBuilder::triangleCount() const {
    std::size_t n = 0;
    for (const auto& list : m_indices)
        n += list.size() / 3;
    return n;
}

// Drops the geometry and returns to sub-mesh 0, but keeps the colour, the texture coordinate
// settings, the current transform and its stack.
void MeshBuilder::Clear() {
    m_positions.clear();
    m_normals.clear();
    m_uv.clear();
    m_colours.clear();
    m_indices.assign(1, {});
    m_subMesh = 0;
}

// Leaves the builder unchanged, so more shapes can be added and the mesh built again. Sub-meshes
// without triangles are kept, so the numbering stays as set.
std::shared_ptr<engine::Mesh> MeshBuilder::BuildUnoptimised(const std::string& name) const {
    auto mesh = std::make_shared<engine::Mesh>(name);
    mesh->SetVertices(m_positions);
    mesh->SetNormals(m_normals);
    mesh->SetUV(m_uv);
    mesh->SetColors(m_colours);
    mesh->SetSubMeshCount(static_cast<int>(m_indices.size()));
    for (std::size_t s = 0; s < m_indices.size(); ++s)
        mesh->SetTriangles(m_indices[s], static_cast<int>(s));
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<engine::Mesh> MeshBuilder::Build(const std::string& name) const {
    auto mesh = BuildUnoptimised(name);
    OptimiseMesh(*mesh);
    return mesh;
}

// Reorders triangles within each sub-mesh, then renumbers the vertices in the order they are first
// used. The look and the sub-mesh numbers stay the same, but vertex indices kept from before no
// longer apply.
void OptimiseMesh(engine::Mesh& mesh) {
    const std::size_t vertexCount = mesh.vertexCount();
    if (vertexCount == 0) return;
    const auto& positions = mesh.vertices();
    std::vector<std::vector<std::uint32_t>> subs;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        std::vector<std::uint32_t> indices = mesh.GetTriangles(s);
        if (!indices.empty()) {
            std::vector<std::uint32_t> cache(indices.size());
            // The order matters: the overdraw pass expects indices already sorted for the vertex
            // cache, and 1.05 lets it make cache use at most about 5% worse.
            meshopt_optimizeVertexCache(cache.data(), indices.data(), indices.size(), vertexCount);
            meshopt_optimizeOverdraw(indices.data(), cache.data(), cache.size(), &positions[0].x, vertexCount,
                                     sizeof(glm::vec3), 1.05f);
        }
        subs.push_back(std::move(indices));
    }
    // One fetch order over every sub-mesh (they share the vertex arrays); unused vertices drop out.
    std::vector<std::uint32_t> all;
    for (const auto& s : subs)
        all.insert(all.end(), s.begin(), s.end());
    // Maps old vertex numbers to new ones. With four vertices and the single triangle {3, 1, 2}, 3
    // becomes 0, 1 and 2 stay, vertex 0 is dropped and `unique` is 3.
    std::vector<std::uint32_t> remap(vertexCount);
    const std::size_t unique =
        meshopt_optimizeVertexFetchRemap(remap.data(), all.data(), all.size(), vertexCount);
    auto remapped = [&](const auto& source) {
        using T = typename std::decay_t<decltype(source)>::value_type;
        std::vector<T> out(unique);
        // An attribute without one entry per vertex cannot be remapped and comes back empty.
        if (source.size() == vertexCount)
            meshopt_remapVertexBuffer(out.data(), source.data(), vertexCount, sizeof(T), remap.data());
        else
            out.clear();
        return out;
    };
    // All new arrays are made before the mesh is changed, since they are read from its old ones.
    auto newPositions = remapped(mesh.vertices());
    auto newNormals = remapped(mesh.normals());
    auto newUV = remapped(mesh.uv());
    auto newColours = remapped(mesh.colors());
    for (auto& s : subs)
        meshopt_remapIndexBuffer(s.data(), s.data(), s.size(), remap.data());
    const int count = mesh.subMeshCount();
    // Old triangles are removed before the vertices are replaced, so no index points past the end
    // of a shorter array in between. The count is saved first so that it can be restored.
    mesh.SetSubMeshCount(0);
    mesh.SetVertices(std::move(newPositions));
    mesh.SetNormals(std::move(newNormals));
    mesh.SetUV(std::move(newUV));
    mesh.SetColors(std::move(newColours));
    mesh.SetSubMeshCount(count);
    for (int s = 0; s < count; ++s)
        mesh.SetTriangles(std::move(subs[static_cast<std::size_t>(s)]), s);
    mesh.RecalculateBounds();
}

}  // namespace kit
