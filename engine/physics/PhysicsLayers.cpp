/*
 * Holds the layer names and the table of which layers collide, and reads and writes both as JSON.
 * The table has one 32-bit word per layer, where bit b of word a says that a and b collide;
 * IgnoreCollision changes both words, and AnyCollide relies on that symmetry. Loading goes from
 * LoadFile through FromJson, which reports the first problem as text.
 */
#include "engine/physics/PhysicsLayers.h"

#include <charconv>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/Template.h"

namespace engine {

namespace {
// Guards the shifts and array indices below; shifting a 32-bit value by a negative count or by 32
// and more is undefined.
bool InRange(int layer) {
    return layer >= 0 && layer < PhysicsLayers::kCount;
}
}  // namespace

// Every layer starts out colliding with every layer, itself included.
PhysicsLayers::PhysicsLayers() {
    m_collides.fill(0xFFFFFFFFu);
}

// Layer 3 gives 8; a layer out of range gives an empty mask rather than an error.
LayerMask PhysicsLayers::Mask(int layer) {
    return InRange(layer) ? static_cast<LayerMask>(1u << static_cast<unsigned>(layer)) : 0;
}

// Layers 0 and 3 give 1 | 8 = 9. Repeated layers change nothing, and those out of range add no
// bits.
LayerMask PhysicsLayers::Mask(std::initializer_list<int> layers) {
    std::uint32_t bits = 0;
    for (int l : layers)
        bits |= static_cast<std::uint32_t>(Mask(l));
    return static_cast<LayerMask>(bits);
}

bool PhysicsLayers::Contains(LayerMask mask, int layer) {
    return InRange(layer) && (static_cast<std::uint32_t>(mask) >> static_cast<unsigned>(layer)) & 1u;
}

// The two layers may be the same, which stops a layer from colliding with itself. A bad number is
// logged and leaves the table as it was.
void PhysicsLayers::IgnoreCollision(int a, int b, bool ignore) {
    if (!InRange(a) || !InRange(b)) {
        Log::Error("layer collision (" + std::to_string(a) + ", " + std::to_string(b) +
                   ") is outside 0-31; ignored");
        return;
    }
    const std::uint32_t bitA = 1u << static_cast<unsigned>(a);
    const std::uint32_t bitB = 1u << static_cast<unsigned>(b);
    if (ignore) {
        // For layers 2 and 5 this clears bit 5 of word 2, and the next line clears bit 2 of word
        // 5.
        m_collides[static_cast<std::size_t>(a)] &= ~bitB;
        m_collides[static_cast<std::size_t>(b)] &= ~bitA;
    } else {
        m_collides[static_cast<std::size_t>(a)] |= bitB;
        m_collides[static_cast<std::size_t>(b)] |= bitA;
    }
}

// A layer out of range counts as ignored, in line with the empty set that CollidingWith returns
// for it.
bool PhysicsLayers::IsIgnored(int a, int b) const {
    if (!InRange(a) || !InRange(b)) return true;
    return ((m_collides[static_cast<std::size_t>(a)] >> static_cast<unsigned>(b)) & 1u) == 0;
}

std::uint32_t PhysicsLayers::CollidingWith(int layer) const {
    return InRange(layer) ? m_collides[static_cast<std::size_t>(layer)] : 0u;
}

// Walks the set bits of `a` and tests each layer's word against `b`. With a = 5 and b = 2, words 0
// and 2 are checked for bit 1. An empty mask on either side collides with nothing.
bool PhysicsLayers::AnyCollide(std::uint32_t a, std::uint32_t b) const {
    for (unsigned layer = 0; a != 0; ++layer, a >>= 1)
        if ((a & 1u) && (m_collides[layer] & b)) return true;
    return false;
}

const std::string& PhysicsLayers::LayerToName(int layer) const {
    // Static, so that the returned reference stays valid after the call.
    static const std::string kNone;
    return InRange(layer) ? m_names[static_cast<std::size_t>(layer)] : kNone;
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
    // Unnamed layers hold an empty string, so an empty name would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (m_names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

void PhysicsLayers::SetLayerName(int layer, std::string name) {
    if (!InRange(layer)) {
        Log::Error("layer " + std::to_string(layer) + " is outside 0-31; its name is ignored");
        return;
    }
    m_names[static_cast<std::size_t>(layer)] = std::move(name);
}

// Each failure sets `error` and returns false through the comma operator.
bool PhysicsLayers::FromJson(const nlohmann::json& doc, PhysicsLayers& out, std::string& error) {
    if (!doc.is_object()) return error = "the layer file holds one JSON object", false;
    // Everything is read into a fresh object and copied to `out` only at the end, so a bad
    // document leaves `out` untouched.
    PhysicsLayers read;
    const auto layers = doc.find("layers");
    if (layers == doc.end() || !layers->is_object())
        return error = "'layers' is missing or not an object", false;
    for (const auto& [key, value] : layers->items()) {
        int layer = -1;
        const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), layer);
        // The end check refuses keys with trailing text: "3x" parses as 3 but stops before the x.
        if (ec != std::errc() || end != key.data() + key.size() || !InRange(layer))
            return error = "layer '" + key + "' is not a number from 0 to 31", false;
        if (!value.is_string() || value.get<std::string>().empty())
            return error = "layer " + key + " has no name", false;
        const std::string name = value.get<std::string>();
        // Names must be unique, since NameToLayer can return only one layer for each.
        if (read.NameToLayer(name) >= 0) return error = "layer name '" + name + "' is used twice", false;
        read.m_names[static_cast<std::size_t>(layer)] = name;
    }
    if (const auto ignore = doc.find("ignoreCollisions"); ignore != doc.end()) {
        if (!ignore->is_array()) return error = "'ignoreCollisions' is not a list", false;
        for (std::size_t i = 0; i < ignore->size(); ++i) {
            const auto& pair = (*ignore)[i];
            const std::string where = "ignoreCollisions entry " + std::to_string(i);
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() ||
                !pair[1].is_number_integer())
                return error = where + " is not two layer numbers", false;
            const int a = pair[0].get<int>(), b = pair[1].get<int>();
            if (!InRange(a) || !InRange(b)) return error = where + " names a layer outside 0-31", false;
            // Names were read first, so a pair can be refused when it refers to a layer the
            // document never named.
            if (read.m_names[static_cast<std::size_t>(a)].empty() ||
                read.m_names[static_cast<std::size_t>(b)].empty())
                return error = where + " names a layer without a name", false;
            read.IgnoreCollision(a, b, true);
        }
    }
    out = read;
    return true;
}

nlohmann::json PhysicsLayers::ToJson() const {
    nlohmann::json doc;
    doc["layers"] = nlohmann::json::object();
    for (int i = 0; i < kCount; ++i)
        if (!m_names[static_cast<std::size_t>(i)].empty())
            doc["layers"][std::to_string(i)] = m_names[static_cast<std::size_t>(i)];
    doc["ignoreCollisions"] = nlohmann::json::array();
    for (int a = 0; a < kCount; ++a)
        for (int b = a; b < kCount; ++b)
            if (IsIgnored(a, b)) doc["ignoreCollisions"].push_back({a, b});
    return doc;
}

// Returns null when the file cannot be read or its content is refused, with the reason in `error`.
std::shared_ptr<PhysicsLayers> PhysicsLayers::LoadFile(const std::filesystem::path& file,
                                                       const std::string& /*path*/, std::string& error) {
    auto doc = ReadJsonFile(file, error);
    if (!doc) return nullptr;
    auto layers = std::make_shared<PhysicsLayers>();
    if (!FromJson(*doc, *layers, error)) return nullptr;
    return layers;
}

}  // namespace engine
