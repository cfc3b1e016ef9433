#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Mesh;
class Texture;

// The GPU copies of meshes and textures, keyed by asset: made on first draw, made again only when a
// mesh's geometry changed (its version), and freed once the asset itself is gone (Prune, every frame),
// so unloading a resource frees its GPU memory too. A texture loaded from a resource path is kept a
// while after its asset went (up to kRetiredTextureBytes, oldest out first): a scene change unloads
// and loads the same atlases again, and the copy is then reused instead of sent again. Smaller levels
// are made on the CPU: a software driver makes them with draws, which costs a frame. Needs a current
// context.
class GpuCache {
public:
    // The texture unit uploads bind on; drawing samples units below it.
    static constexpr unsigned kUploadUnit = 7;
    // How much texture memory the copies of gone path-loaded textures may hold.
    static constexpr std::size_t kRetiredTextureBytes = std::size_t{96} << 20;

    struct SubRange {
        std::uint32_t first = 0;  // index offset
        std::uint32_t count = 0;
        float longestEdge = 0.0f;  // of its triangles, in mesh space
    };
    struct MeshEntry {
        unsigned vao = 0, vbo = 0, ibo = 0, skinVbo = 0;
        std::vector<SubRange> subMeshes;
        std::uint64_t version = 0;
        std::weak_ptr<const Mesh> owner;
    };
    struct Counters {
        std::uint64_t meshUploads = 0;
        std::uint64_t textureUploads = 0;
        std::uint64_t meshesFreed = 0;
        std::uint64_t texturesFreed = 0;
        std::uint64_t texturesReused = 0;  // copies of a gone texture taken by a new one of its path
        double meshUploadSeconds = 0;     // CPU time on the calling thread spent making mesh copies
        double textureUploadSeconds = 0;  // the same for textures
    };

    GpuCache() = default;
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    // Points attributes 0-3 (position, normal, uv, colour) of the bound vertex array at the
    // SceneVertex fields of the bound array buffer: the one layout every scene shader reads.
    static void PointAtSceneVertices();

    // Null for a mesh without triangles.
    const MeshEntry* MeshFor(const std::shared_ptr<const Mesh>& mesh);
    // The GL texture name (0 for none). Rows are uploaded top row first, so v = 0 samples the
    // image's top row, as sprites and mesh coordinates count it.
    unsigned TextureFor(const std::shared_ptr<const Texture>& texture);
    // Frees the copies of assets that no longer exist.
    void Prune();

    std::size_t meshCount() const { return m_meshes.size(); }
    std::size_t textureCount() const { return m_textures.size(); }
    const Counters& counters() const { return m_counters; }

private:
    struct TextureEntry {
        unsigned name = 0;
        std::weak_ptr<const Texture> owner;
        std::string path;  // the resource it was loaded from, or empty
        int width = 0, height = 0;
        std::uint64_t sample = 0;  // a hash of some of its pixels, to tell another image of that path
        std::size_t bytes = 0;
    };
    static std::uint64_t Sample(const Texture& texture);
    void Retire(TextureEntry&& e);
    void Upload(MeshEntry& e, const Mesh& mesh);
    static void Free(MeshEntry& e);

    std::unordered_map<const Mesh*, MeshEntry> m_meshes;
    std::unordered_map<const Texture*, TextureEntry> m_textures;
    std::deque<TextureEntry> m_retired;  // oldest first
    std::vector<std::uint8_t> m_levelScratch;
    std::size_t m_retiredBytes = 0;
    Counters m_counters;
};

}  // namespace engine
