#include "engine/physics/PhysicsLayers.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
bool InRange(int layer) {
    return layer >= 0 && layer < PhysicsLayers::kCount;
}
}  // namespace

PhysicsLayers::PhysicsLayers() {
    m_collides.fill(0xFFFFFFFFu);
}

LayerMask PhysicsLayers::Mask(int layer) {
    return InRange(layer) ? static_cast<LayerMask>(1u << static_cast<unsigned>(layer)) : 0;
}

LayerMask PhysicsLayers::Mask(std::initializer_list<int> layers) {
    std::uint32_t bits = 0;
    for (int l : layers)
        bits |= static_cast<std::uint32_t>(Mask(l));
    return static_cast<LayerMask>(bits);
}

bool PhysicsLayers::Contains(LayerMask mask, int layer) {
    return InRange(layer) && (static_cast<std::uint32_t>(mask) >> static_cast<unsigned>(layer)) & 1u;
}

void PhysicsLayers::IgnoreCollision(int a, int b, bool ignore) {
    if (!InRange(a) || !InRange(b)) {
        Log::Error("layer collision (" + std::to_string(a) + ", " + std::to_string(b) +
                   ") is outside 0-31; ignored");
        return;
    }
    const std::uint32_t bitA = 1u << static_cast<unsigned>(a);
    const std::uint32_t bitB = 1u << static_cast<unsigned>(b);
    if (ignore) {
        m_collides[static_cast<std::size_t>(a)] &= ~bitB;
        m_collides[static_cast<std::size_t>(b)] &= ~bitA;
    } else {
        m_collides[static_cast<std::size_t>(a)] |= bitB;
        m_collides[static_cast<std::size_t>(b)] |= bitA;
    }
}

bool PhysicsLayers::IsIgnored(int a, int b) const {
    if (!InRange(a) || !InRange(b)) return true;
    return ((m_collides[static_cast<std::size_t>(a)] >> static_cast<unsigned>(b)) & 1u) == 0;
}

std::uint32_t PhysicsLayers::CollidingWith(int layer) const {
    return InRange(layer) ? m_collides[static_cast<std::size_t>(layer)] : 0u;
}

bool PhysicsLayers::AnyCollide(std::uint32_t a, std::uint32_t b) const {
    for (unsigned layer = 0; a != 0; ++layer, a >>= 1)
        if ((a & 1u) && (m_collides[layer] & b)) return true;
    return false;
}

}  // namespace engine
