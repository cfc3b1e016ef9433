#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

namespace engine {

// A set of physics layers as bits (bit n = layer n). Stored in templates as a plain int; -1 is every layer.
using LayerMask = int;

// The 32 physics layers and which pairs of them collide. Every pair collides until told otherwise.
// The matrix is symmetric: ignoring (a, b) also ignores (b, a).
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

    bool operator==(const PhysicsLayers&) const = default;

private:
    std::array<std::uint32_t, kCount> m_collides;  // row per layer: bit b set when (layer, b) collide
};

}  // namespace engine
