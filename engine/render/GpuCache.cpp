/*
 * Keeps OpenGL copies of meshes and textures in step with the assets they were made from. MeshFor
 * and TextureFor look an asset up by address, check through a weak pointer that the entry still
 * belongs to it, and upload on a miss. Prune drops entries whose asset has gone: mesh buffers are
 * deleted, while textures pass through Retire, which may hold them for TextureFor to take back.
 * The calls bind GL objects, so a caller binds its own vertex array after them.
 */
#include "engine/render/GpuCache.h"

#include <epoxy/gl.h>
#include <meshoptimizer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>

#include "engine/fx/Mesh.h"
#include "engine/render/DrawList.h"
#include "engine/resources/Texture.h"

namespace engine {

namespace {

// The next smaller level of an RGBA image: each texel the mean of the (up to) four it covers.
std::vector<std::uint8_t> HalfLevel(const std::vector<std::uint8_t>& src, int w, int h, int& outW, int& outH) {
    // A side stops at 1 while the other keeps halving: 8×2 gives 4×1, then 2×1, then 1×1.
    outW = std::max(1, w / 2);
    outH = std::max(1, h / 2);
    std::vector<std::uint8_t> dst(static_cast<std::size_t>(outW) * outH * 4);
    for (int y = 0; y < outH; ++y) {
        // The clamp matters for a side of 1: with h = 1 both rows are row 0, so the same texels
        // are counted twice and nothing past the image is read.
        const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        for (int x = 0; x < outW; ++x) {
            const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
            const std::uint8_t* a = &src[(static_cast<std::size_t>(y0) * w + x0) * 4];
            const std::uint8_t* b = &src[(static_cast<std::size_t>(y0) * w + x1) * 4];
            const std::uint8_t* c = &src[(static_cast<std::size_t>(y1) * w + x0) * 4];
            const std::uint8_t* d = &src[(static_cast<std::size_t>(y1) * w + x1) * 4];
            std::uint8_t* o = &dst[(static_cast<std::size_t>(y) * outW + x) * 4];
            // Adding 2 before the division rounds to nearest: a sum of 6 gives 2, where plain
            // division would give 1.
            for (int k = 0; k < 4; ++k)
                o[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
        }
    }
    return dst;
}

}  // namespace

void GpuCache::PointAtSceneVertices() {
    const GLsizei stride = sizeof(SceneVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SceneVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SceneVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SceneVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SceneVertex, color)));
}

// Deletes GL names, so the context they were made in must still be current.
GpuCache::~GpuCache() {
    for (auto& [k, e] : m_meshes)
        Free(e);
    for (auto& [k, t] : m_textures)
        glDeleteTextures(1, &t.name);
    for (TextureEntry& t : m_retired)
        glDeleteTextures(1, &t.name);
}

std::uint64_t GpuCache::Sample(const Texture& texture) {
    // FNV-1a over about 4,000 texels spread through the image, and its size.
    const std::vector<std::uint8_t>& px = texture.pixels();
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&](std::uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    mix(static_cast<std::uint64_t>(texture.width()));
    mix(static_cast<std::uint64_t>(texture.height()));
    const std::size_t texels = px.size() / 4;
    // A 64×64 image has 4096 texels, giving step 1, so all of them are hashed; a 1024×1024 one
    // gets step 255 and about 4,100 samples. Two images that differ only between the samples hash
    // alike.
    const std::size_t step = std::max<std::size_t>(1, texels / 4099);
    for (std::size_t i = 0; i < texels; i += step) {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k)
            v = (v << 8) | px[i * 4 + static_cast<std::size_t>(k)];
        mix(v);
    }
    return h;
}

void GpuCache::Retire(TextureEntry&& e) {
    // TextureFor searches the retired copies by path, so one without a path could not be found
    // again; one larger than the whole budget could not be kept within it.
    if (e.path.empty() || e.bytes > kRetiredTextureBytes) {
        glDeleteTextures(1, &e.name);
        ++m_counters.texturesFreed;
        return;
    }
    m_retiredBytes += e.bytes;
    m_retired.push_back(std::move(e));
    // The newcomer fits the budget by itself, so dropping from the front ends before reaching it.
    // With 60 MiB held and 50 MiB arriving, the 60 MiB go, oldest first, until the total is at
    // most 96.
    while (m_retiredBytes > kRetiredTextureBytes && !m_retired.empty()) {
        glDeleteTextures(1, &m_retired.front().name);
        m_retiredBytes -= m_retired.front().bytes;
        m_retired.pop_front();
        ++m_counters.texturesFreed;
    }
}

void GpuCache::Free(MeshEntry& e) {
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    if (e.vbo) glDeleteBuffers(1, &e.vbo);
    if (e.ibo) glDeleteBuffers(1, &e.ibo);
    if (e.skinVbo) glDeleteBuffers(1, &e.skinVbo);
    // Zeroed names make Upload generate new ones and make a second Free harmless.
    e.vao = e.vbo = e.ibo = e.skinVbo = 0;
}

void GpuCache::Upload(MeshEntry& e, const Mesh& mesh) {
    const auto started = std::chrono::steady_clock::now();
    const auto& pos = mesh.vertices();
    const auto& nrm = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& col = mesh.colors();
    std::vector<SceneVertex> verts(pos.size());
    for (std::size_t i = 0; i < pos.size(); ++i) {
        verts[i].position = pos[i];
        // Shorter attribute arrays are allowed: vertices beyond their end keep the initial values
        // of SceneVertex.
        if (i < nrm.size()) verts[i].normal = nrm[i];
        if (i < uv.size()) verts[i].uv = uv[i];
        if (i < col.size()) verts[i].color = col[i];
    }
    std::vector<std::uint32_t> indices;
    e.subMeshes.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        std::vector<std::uint32_t> sub = mesh.GetTriangles(s);
        // Software rasterisers are bound by fill rate: order triangles for the vertex cache, then so
        // that nearer, outer faces come first and hide what lies behind.
        if (sub.size() >= 3 * 16) {
            // The overdraw pass expects indices already ordered for the vertex cache, so this
            // order matters. Its 1.05 lets cache efficiency worsen by up to 5% in exchange for
            // less overdraw. Sub-meshes below 16 triangles are left as they are.
            meshopt_optimizeVertexCache(sub.data(), sub.data(), sub.size(), verts.size());
            meshopt_optimizeOverdraw(sub.data(), sub.data(), sub.size(), &verts[0].position.x, verts.size(),
                                     sizeof(SceneVertex), 1.05f);
        }
        // Holds squared lengths until the root below: sides 3, 4 and 5 compare as 9, 16 and 25 and
        // are stored as 5. The renderer's NeedsPixelFog reads the result.
        float longest = 0.0f;
        for (std::size_t t = 0; t + 2 < sub.size(); t += 3) {
            const glm::vec3& a = pos[sub[t]];
            const glm::vec3& b = pos[sub[t + 1]];
            const glm::vec3& c = pos[sub[t + 2]];
            longest = std::max({longest, glm::dot(a - b, a - b), glm::dot(b - c, b - c), glm::dot(c - a, c - a)});
        }
        // The offset is taken before the append, so it marks where this sub-mesh starts in the
        // shared index buffer. The indices need no rebasing because the sub-meshes share one
        // vertex buffer.
        e.subMeshes.push_back({static_cast<std::uint32_t>(indices.size()), static_cast<std::uint32_t>(sub.size()),
                               std::sqrt(longest)});
        indices.insert(indices.end(), sub.begin(), sub.end());
    }
    if (!e.vao) glGenVertexArrays(1, &e.vao);
    if (!e.vbo) glGenBuffers(1, &e.vbo);
    if (!e.ibo) glGenBuffers(1, &e.ibo);
    // The index buffer binding and attribute pointers are recorded in the vertex array, so it is
    // bound first; drawing then needs to bind nothing else.
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(SceneVertex)), verts.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    PointAtSceneVertices();
    // The weights must match the vertices one to one. Otherwise attributes 4 and 5 are switched
    // off, which also matters when a mesh that had a skin is uploaded again without one.
    if (mesh.isSkinned() && mesh.boneWeights().size() == pos.size()) {
        // Bone indices go as floats: the subset of GLSL both targets share reads them the same way.
        std::vector<glm::vec4> skin(pos.size() * 2);
        for (std::size_t i = 0; i < pos.size(); ++i) {
            skin[i * 2] = glm::vec4(mesh.boneWeights()[i].bones);
            skin[i * 2 + 1] = mesh.boneWeights()[i].weights;
        }
        if (!e.skinVbo) glGenBuffers(1, &e.skinVbo);
        glBindBuffer(GL_ARRAY_BUFFER, e.skinVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skin.size() * sizeof(glm::vec4)), skin.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, 2 * sizeof(glm::vec4), nullptr);
        glEnableVertexAttribArray(5);
        glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, 2 * sizeof(glm::vec4),
                              reinterpret_cast<void*>(sizeof(glm::vec4)));
    } else {
        glDisableVertexAttribArray(4);
        glDisableVertexAttribArray(5);
    }
    glBindVertexArray(0);
    e.version = mesh.version();
    ++m_counters.meshUploads;
    m_counters.meshUploadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

const GpuCache::MeshEntry* GpuCache::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh || mesh->vertexCount() == 0) return nullptr;
    auto it = m_meshes.find(mesh.get());
    // Covers an address reused before Prune ran: without the owner check the new mesh would be
    // drawn with the old one's buffers whenever their versions agreed.
    if (it != m_meshes.end() && it->second.owner.lock() != mesh) {
        // Another mesh now lives at the address of a freed one.
        Free(it->second);
        m_meshes.erase(it);
        it = m_meshes.end();
    }
    if (it == m_meshes.end()) {
        MeshEntry e;
        e.owner = mesh;
        Upload(e, *mesh);
        it = m_meshes.emplace(mesh.get(), std::move(e)).first;
    } else if (it->second.version != mesh->version()) {
        Upload(it->second, *mesh);
    }
    // An unordered_map keeps its elements in place when it grows, so the pointer holds until this
    // entry is erased.
    return &it->second;
}

unsigned GpuCache::TextureFor(const std::shared_ptr<const Texture>& texture) {
    if (!texture || texture->width() <= 0) return 0;
    auto it = m_textures.find(texture.get());
    if (it != m_textures.end() && it->second.owner.lock() != texture) {
        // Another texture now lives at the address of a gone one.
        TextureEntry gone = std::move(it->second);
        m_textures.erase(it);
        Retire(std::move(gone));
        it = m_textures.end();
    }
    // A live entry is returned without looking at its pixels, so changing them in place does not
    // cause another upload.
    if (it != m_textures.end()) return it->second.name;
    const auto started = std::chrono::steady_clock::now();
    TextureEntry e;
    e.owner = texture;
    e.path = texture->path();
    e.width = texture->width();
    e.height = texture->height();
    if (!e.path.empty()) {
        e.sample = Sample(*texture);
        // Path and size alone could match a changed image, hence the sample. A match moves the GL
        // name, with its levels and sampling settings, to the new entry and takes its bytes off
        // the retired total.
        for (auto r = m_retired.begin(); r != m_retired.end(); ++r)
            if (r->path == e.path && r->width == e.width && r->height == e.height && r->sample == e.sample) {
                e.name = r->name;
                e.bytes = r->bytes;
                m_retiredBytes -= r->bytes;
                m_retired.erase(r);
                ++m_counters.texturesReused;
                return m_textures.emplace(texture.get(), std::move(e)).first->second.name;
            }
    }
    glGenTextures(1, &e.name);
    // A unit no draw samples from, so an upload never replaces a texture bound for drawing.
    glActiveTexture(GL_TEXTURE0 + kUploadUnit);
    glBindTexture(GL_TEXTURE_2D, e.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->pixels().data());
    e.bytes = texture->pixels().size();
    // The smaller levels, each the box-filtered half of the one above, down to 1×1.
    int w = texture->width(), h = texture->height();
    std::vector<std::uint8_t> level;
    const std::vector<std::uint8_t>* above = &texture->pixels();
    // The chain has to reach 1×1: with a mipmapped minifying filter, a texture missing a level
    // counts as incomplete and does not sample properly.
    for (int l = 1; w > 1 || h > 1; ++l) {
        int nw = 0, nh = 0;
        level = HalfLevel(*above, w, h, nw, nh);
        glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        e.bytes += level.size();
        w = nw;
        h = nh;
        // The level just made becomes the source of the next, so it is parked in the scratch
        // vector while `level` is overwritten.
        m_levelScratch.swap(level);
        above = &m_levelScratch;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Repeat, so RawImage rectangles beyond [0, 1] tile.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    ++m_counters.textureUploads;
    m_counters.textureUploadSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return m_textures.emplace(texture.get(), std::move(e)).first->second.name;
}

void GpuCache::Prune() {
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        if (it->second.owner.expired()) {
            Free(it->second);
            ++m_counters.meshesFreed;
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second.owner.expired()) {
            // The entry is moved out before its slot is erased; whether the GL texture is deleted
            // or kept is decided in Retire.
            Retire(std::move(it->second));
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
