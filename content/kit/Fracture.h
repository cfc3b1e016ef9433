#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/kit/Colour.h"
#include "content/kit/Palette.h"
#include "content/kit/Scales.h"

namespace engine {
class GameObject;
class Mesh;
}  // namespace engine

namespace content {
class BuildContext;
}

namespace kit {

// One convex piece of a fractured volume.
struct Shard {
    // Flat-shaded, closed, in the shard's own frame (its centroid at the origin): outer faces keep the
    // source's colour, cut faces take FractureOptions::inside.
    std::shared_ptr<engine::Mesh> mesh;
    // Where the shard's frame sits in the source mesh's frame (its centroid).
    glm::vec3 centre{0.0f};
    float volume = 0.0f;
    // The shard's corners in its own frame: the points of its convex-hull collider.
    std::vector<glm::vec3> hull;
};

struct FractureOptions {
    // Shards wanted (the art direction's sets have 20–80). Fewer come out only when the volume cannot
    // hold that many of the minimum volume.
    int count = 30;
    // The same seed gives the same shards, byte for byte.
    std::uint32_t seed = 1;
    Colour inside = palette::city::kPavement;
    float minVolume = scale::kShardMinVolume;
};

// Splits volumes into convex shards that tile them: Voronoi cells of seeded points (voro++), each cut
// by the planes of the source's faces. The source must be a closed convex mesh (a box, a prism, a
// hull); a non-convex solid is split as a list of convex parts.
class Fracture {
public:
    // Empty when the mesh encloses no volume.
    static std::vector<Shard> SplitConvex(const engine::Mesh& convex, const FractureOptions& options);
    // Each part gets a share of `options.count` by its volume (at least one shard each).
    static std::vector<Shard> Split(const std::vector<std::shared_ptr<engine::Mesh>>& convexParts,
                                    const FractureOptions& options);

    // Builds the shard set as objects: a root named `name` with one child per shard ("<name>_<i>", at
    // its centre), each with a MeshFilter and MeshRenderer (meshes written to `meshFolder`/<name>_<i>)
    // and a convex MeshCollider of its hull. Physics bodies and game components are the caller's.
    static engine::GameObject* Instantiate(content::BuildContext& ctx, const std::vector<Shard>& shards,
                                           const std::string& name, const std::string& meshFolder,
                                           const std::vector<std::string>& materials);
};

}  // namespace kit
