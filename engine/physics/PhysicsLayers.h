#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// A set of physics layers as bits (bit n = layer n). Stored in templates as a plain int; -1 is every layer.
using LayerMask = int;

// The 32 physics layers, their names, and which pairs of them collide. Every pair collides until told
// otherwise. The matrix is symmetric: ignoring (a, b) also ignores (b, a).
//
// The game's names and matrix are data, the resource "Settings/PhysicsLayers" (made by the content build
// from content/PhysicsLayers.json, read by every physics world when it starts):
//   {"layers": {"9": "Thrown", "12": "GiantParts", ...}, "ignoreCollisions": [[11, 12], ...]}
// Layers without a name are unused; each name is used once.
class PhysicsLayers {
public:
    static constexpr int kCount = 32;
    static constexpr LayerMask kAll = -1;
    // Every layer but 2, the layer that queries skip unless asked for it explicitly.
    static constexpr LayerMask kDefaultRaycast = ~(1 << 2);

    PhysicsLayers();

    // The mask of one layer; 0 for a number outside 0-31.
    static LayerMask Mask(int layer);
    static LayerMask Mask(std::initializer_list<int> layers);
    static bool Contains(LayerMask mask, int layer);

    // Out-of-range layers are refused (logged, nothing changes).
    void IgnoreCollision(int a, int b, bool ignore = true);
    bool IsIgnored(int a, int b) const;
    bool Collide(int a, int b) const { return !IsIgnored(a, b); }
    // The layers that collide with `layer`.
    std::uint32_t CollidingWith(int layer) const;
    // Whether any layer of `a` collides with any layer of `b`.
    bool AnyCollide(std::uint32_t a, std::uint32_t b) const;

    // "" for a layer without a name or outside 0-31.
    const std::string& LayerToName(int layer) const;
    // -1 when no layer has that name.
    int NameToLayer(std::string_view name) const;
    // Out-of-range layers are refused (logged, nothing changes).
    void SetLayerName(int layer, std::string name);

    static constexpr const char* kResourcePath = "Settings/PhysicsLayers";
    static std::vector<std::string> Extensions() { return {".json"}; }
    static std::shared_ptr<PhysicsLayers> LoadFile(const std::filesystem::path& file, const std::string& path,
                                                   std::string& error);
    // Reads the data form above; false with the first problem (naming the entry) and `out` untouched.
    static bool FromJson(const nlohmann::json& doc, PhysicsLayers& out, std::string& error);
    nlohmann::json ToJson() const;

    bool operator==(const PhysicsLayers& other) const { return m_collides == other.m_collides; }

private:
    std::array<std::uint32_t, kCount> m_collides;  // row per layer: bit b set when (layer, b) collide
    std::array<std::string, kCount> m_names;
};

}  // namespace engine
