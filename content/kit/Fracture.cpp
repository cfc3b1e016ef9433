/*
 * Breaks convex meshes into shards and places the shards in a world as objects with colliders.
 * SplitConvex reads the face planes of the mesh, scatters seed points inside them, computes one
 * cell per seed and drops seeds until the cells are large enough; only then does MakeShard turn
 * cells into meshes. Split runs this on each part with its own share of the count and its own
 * seed. The work is done in doubles in the source's frame, and MakeShard moves each shard to a
 * frame around its centroid, which Instantiate undoes through the object's position.
 */
#include "content/kit/Fracture.h"

#include <algorithm>
#include <cmath>

#include <voro++.hh>

#include "content/builders/BuildContext.h"
#include "content/kit/MeshBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/Mesh.h"
#include "engine/physics/MeshCollider.h"

namespace kit {

namespace {

// One face plane of the source. The normal has unit length and points outwards, so offset minus
// normal · p is the distance from p to the face.
struct Plane {
    glm::dvec3 normal;
    double offset;  // inside: normal · p <= offset
    // Taken from the first triangle found on this plane; the shard faces that lie on it get this
    // colour back.
    glm::vec4 colour;
};

// A small fixed generator (splitmix64): the same seed gives the same points everywhere.
class SeedRandom {
public:
    explicit SeedRandom(std::uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    double Next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The top 53 bits fit a double exactly, so the result runs from 0 up to, but not
        // including, 1.
        return static_cast<double>(z >> 11) / static_cast<double>(1ull << 53);
    }

private:
    std::uint64_t m_state;
};

// Collects each distinct face plane once: the 12 triangles of a box give 6 planes. Triangles must
// be wound counter-clockwise seen from outside, since the cross product sets which side counts as
// inside.
std::vector<Plane> PlanesOf(const engine::Mesh& mesh) {
    std::vector<Plane> planes;
    const auto& v = mesh.vertices();
    const auto& c = mesh.colors();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& t = mesh.GetTriangles(s);
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            const glm::dvec3 a(v[t[i]]), b(v[t[i + 1]]), cc(v[t[i + 2]]);
            const glm::dvec3 n = glm::cross(b - a, cc - a);
            const double len = glm::length(n);
            // A triangle without area has no direction, and dividing by its length would put NaN
            // into the planes.
            if (len < 1e-12) continue;
            Plane p{n / len, glm::dot(n / len, a), t[i] < c.size() ? c[t[i]] : glm::vec4(1.0f)};
            // Coplanar triangles of one face differ only by rounding, hence the tolerance. The
            // plane's index in this list later identifies the face in ComputeCell.
            const bool known = std::any_of(planes.begin(), planes.end(), [&](const Plane& q) {
                return glm::length(q.normal - p.normal) < 1e-5 && std::fabs(q.offset - p.offset) < 1e-5;
            });
            if (!known) planes.push_back(p);
        }
    }
    return planes;
}

// True when p lies at least `margin` behind every plane; a positive margin keeps points away from
// the surface.
bool Inside(const std::vector<Plane>& planes, const glm::dvec3& p, double margin) {
    for (const Plane& q : planes)
        if (glm::dot(q.normal, p) > q.offset - margin) return false;
    return true;
}

// A Voronoi cell already cut to the solid, with vertices and centroid in the source's frame. Entry
// f of `neighbours` tells what made face f.
struct Cell {
    std::vector<glm::dvec3> vertices;
    std::vector<std::vector<int>> faces;
    // Zero or more is the index of the seed across the face, -10 - k is source plane k, and other
    // negative values are walls of the starting box.
    std::vector<int> neighbours;
    double volume = 0.0;
    glm::dvec3 centroid{0.0};
};

// Starts from the box lo..hi and cuts it by each source plane, then by the bisector to each other
// seed. Returns false as soon as a cut leaves nothing, and `out` is then not filled.
bool ComputeCell(const std::vector<glm::dvec3>& seeds, std::size_t i, const std::vector<Plane>& planes,
                 const glm::dvec3& lo, const glm::dvec3& hi, Cell& out) {
    const glm::dvec3 s = seeds[i];
    voro::voronoicell_neighbor cell;
    // voro++ works relative to the seed, so everything passed in has s subtracted, and vertices
    // and centroid have it added back.
    cell.init(lo.x - s.x, hi.x - s.x, lo.y - s.y, hi.y - s.y, lo.z - s.z, hi.z - s.z);
    for (std::size_t k = 0; k < planes.size(); ++k) {
        const double r = planes[k].offset - glm::dot(planes[k].normal, s);
        // nplane keeps the points x with normal · x <= half its fourth argument. With a unit
        // normal and a face at distance r that argument is therefore 2r. Plane 3 gets the id -13;
        // starting at -10 keeps clear of the ids -1 to -6 that init gives the box walls.
        if (!cell.nplane(planes[k].normal.x, planes[k].normal.y, planes[k].normal.z, 2.0 * r,
                         -10 - static_cast<int>(k)))
            return false;
    }
    for (std::size_t j = 0; j < seeds.size(); ++j) {
        if (j == i) continue;
        const glm::dvec3 d = seeds[j] - s;
        // Passing the squared distance puts the cut halfway: for a seed 4 away along x, 4x <= 8
        // gives x <= 2.
        if (!cell.nplane(d.x, d.y, d.z, glm::dot(d, d), static_cast<int>(j))) return false;
    }
    std::vector<double> v;
    cell.vertices(s.x, s.y, s.z, v);
    out.vertices.clear();
    for (std::size_t k = 0; k + 2 < v.size(); k += 3)
        out.vertices.emplace_back(v[k], v[k + 1], v[k + 2]);
    std::vector<int> fv;
    cell.face_vertices(fv);
    out.faces.clear();
    // The list is flat, each face being its corner count followed by that many vertex indices: 3 0
    // 1 2 4 ... is a triangle, then a quad.
    for (std::size_t k = 0; k < fv.size();) {
        const int n = fv[k++];
        out.faces.emplace_back(fv.begin() + static_cast<std::ptrdiff_t>(k),
                               fv.begin() + static_cast<std::ptrdiff_t>(k + static_cast<std::size_t>(n)));
        k += static_cast<std::size_t>(n);
    }
    cell.neighbors(out.neighbours);
    out.volume = cell.volume();
    double cx, cy, cz;
    cell.centroid(cx, cy, cz);
    out.centroid = s + glm::dvec3(cx, cy, cz);
    return true;
}

// Builds the mesh and hull of one cell relative to its centroid, colouring each face by what cut
// it.
Shard MakeShard(const Cell& cell, const std::vector<Plane>& planes, const glm::vec4& outside,
                const FractureOptions& options) {
    Shard shard;
    shard.centre = glm::vec3(cell.centroid);
    shard.volume = static_cast<float>(cell.volume);
    MeshBuilder b;
    for (std::size_t f = 0; f < cell.faces.size(); ++f) {
        const int id = f < cell.neighbours.size() ? cell.neighbours[f] : 0;
        if (id >= 0)
            b.SetColour(options.inside);
        else if (id <= -10 && static_cast<std::size_t>(-10 - id) < planes.size())
            b.SetColour(planes[static_cast<std::size_t>(-10 - id)].colour);
        else
            b.SetColour(outside);
        std::vector<glm::vec3> pts;
        glm::dvec3 faceCentre(0.0);
        for (int k : cell.faces[f]) {
            pts.push_back(glm::vec3(cell.vertices[static_cast<std::size_t>(k)] - cell.centroid));
            faceCentre += cell.vertices[static_cast<std::size_t>(k)];
        }
        // Fewer than three corners span no face.
        if (pts.size() < 3) continue;
        faceCentre /= static_cast<double>(pts.size());
        // Orient outwards from the centroid (cells are convex).
        glm::vec3 n(0.0f);
        // Newell's sum over all edges gives the polygon's normal, which stays usable when some
        // neighbouring corners nearly line up.
        for (std::size_t k = 0; k < pts.size(); ++k) {
            const glm::vec3 &p = pts[k], &q = pts[(k + 1) % pts.size()];
            n += glm::vec3((p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x), (p.x - q.x) * (p.y + q.y));
        }
        if (glm::dot(glm::dvec3(n), faceCentre - cell.centroid) < 0) std::reverse(pts.begin(), pts.end());
        b.AddPolygon(pts);
    }
    shard.mesh = b.Build("shard");
    for (const auto& v : cell.vertices)
        shard.hull.push_back(glm::vec3(v - cell.centroid));
    return shard;
}

}  // namespace

std::vector<Shard> Fracture::SplitConvex(const engine::Mesh& convex, const FractureOptions& options) {
    std::vector<Shard> shards;
    const std::vector<Plane> planes = PlanesOf(convex);
    const double volume = convex.SignedVolume();
    // Fewer than four planes cannot close off a volume. Writing the test as !(volume > 0) also
    // turns away NaN, and a mesh wound inside out has a negative volume.
    if (planes.size() < 4 || !(volume > 0.0)) return shards;
    // Caps the count so that the mean shard has at least four times the minimum volume: volume 2
    // with a minimum of 0.25 allows 2 shards, even if 30 were asked for.
    const int wanted = std::clamp(
        options.count, 1, std::max(1, static_cast<int>(volume / std::max(options.minVolume, 1e-6f) / 4)));
    // The padding keeps the box walls outside the solid, so the source planes make the outer
    // faces.
    const glm::dvec3 lo = glm::dvec3(convex.bounds().min()) - 0.01,
                     hi = glm::dvec3(convex.bounds().max()) + 0.01;
    const glm::dvec3 extent = hi - lo;
    // Seeds inside the solid, no closer than a fraction of the mean spacing, so no cell is a sliver.
    const double spacing = 0.45 * std::cbrt(volume / wanted);
    SeedRandom random(options.seed);
    std::vector<glm::dvec3> seeds;
    for (int attempt = 0; attempt < wanted * 400 && static_cast<int>(seeds.size()) < wanted; ++attempt) {
        const glm::dvec3 p = lo + glm::dvec3(random.Next(), random.Next(), random.Next()) * extent;
        if (!Inside(planes, p, spacing * 0.25)) continue;
        // The second half of the attempts accepts closer seeds, so that a crowded solid can still
        // reach the wanted number. The attempt limit ends the search in either case.
        const double minDist = attempt < wanted * 200 ? spacing : spacing * 0.3;
        const bool crowded = std::any_of(seeds.begin(), seeds.end(),
                                         [&](const glm::dvec3& q) { return glm::length(q - p) < minDist; });
        if (!crowded) seeds.push_back(p);
    }
    // A solid thinner than twice the margin accepts no point. The mean of its vertices lies inside
    // any convex solid and gives one shard.
    if (seeds.empty()) {
        glm::dvec3 c(0.0);
        for (const auto& v : convex.vertices())
            c += glm::dvec3(v);
        seeds.push_back(c / static_cast<double>(convex.vertexCount()));
    }
    // Cells below the minimum volume give their space to their neighbours: drop the seed, recompute.
    const glm::vec4 outside = convex.colors().empty() ? glm::vec4(1.0f) : convex.colors()[0];
    // Each pass drops at most the one smallest cell, because its neighbours grow and may then be
    // large enough. The last seed is kept whatever its volume, so the loop ends.
    for (;;) {
        std::vector<Cell> cells(seeds.size());
        std::size_t smallest = seeds.size();
        double smallestVolume = 1e300;
        for (std::size_t i = 0; i < seeds.size(); ++i) {
            // A cell that was cut away counts as volume 0, which puts it first in line for removal
            // and keeps it out of the shards.
            if (!ComputeCell(seeds, i, planes, lo, hi, cells[i])) cells[i].volume = 0.0;
            if (cells[i].volume < smallestVolume) {
                smallestVolume = cells[i].volume;
                smallest = i;
            }
        }
        if (smallestVolume < options.minVolume && seeds.size() > 1) {
            seeds.erase(seeds.begin() + static_cast<std::ptrdiff_t>(smallest));
            continue;
        }
        for (const Cell& cell : cells)
            if (cell.volume > 0.0) shards.push_back(MakeShard(cell, planes, outside, options));
        return shards;
    }
}

std::vector<Shard> Fracture::Split(const std::vector<std::shared_ptr<engine::Mesh>>& parts,
                                   const FractureOptions& options) {
    double total = 0.0;
    // Null parts and parts with negative volume add nothing to the total.
    for (const auto& p : parts)
        if (p) total += std::max(0.0f, p->SignedVolume());
    std::vector<Shard> shards;
    if (!(total > 0.0)) return shards;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (!parts[k]) continue;
        FractureOptions o = options;
        // With a count of 30, volumes 1 and 2 get 10 and 20 shards. Shares are rounded one by one,
        // so the sum can miss the count: three equal parts sharing 10 get 3 each.
        o.count =
            std::max(1, static_cast<int>(std::lround(options.count * parts[k]->SignedVolume() / total)));
        // Gives equal parts different break patterns. The index counts null parts too, and the
        // unsigned arithmetic simply wraps.
        o.seed = options.seed * 7919u + static_cast<std::uint32_t>(k) * 104729u + 1u;
        auto more = SplitConvex(*parts[k], o);
        shards.insert(shards.end(), std::make_move_iterator(more.begin()),
                      std::make_move_iterator(more.end()));
    }
    return shards;
}

engine::GameObject* Fracture::Instantiate(content::BuildContext& ctx, const std::vector<Shard>& shards,
                                          const std::string& name, const std::string& meshFolder,
                                          const std::vector<std::string>& materials) {
    engine::GameObject* root = ctx.world().CreateGameObject(name);
    for (std::size_t i = 0; i < shards.size(); ++i) {
        const std::string shardName = name + "_" + std::to_string(i);
        engine::GameObject* go = ctx.world().CreateGameObject(shardName);
        go->transform()->SetParent(root->transform(), false);
        // Mesh and hull are both relative to the centroid, so this one offset puts them back where
        // they were in the source.
        go->transform()->SetLocalPosition(shards[i].centre);
        ctx.AddMesh(*go, meshFolder + "/" + shardName, *shards[i].mesh, materials);
        go->AddComponent<engine::MeshCollider>()->SetPoints(shards[i].hull);
    }
    return root;
}

}  // namespace kit
