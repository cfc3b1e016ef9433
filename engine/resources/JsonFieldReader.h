#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <type_traits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/FieldArchive.h"

namespace engine {

class GameObject;

// Reads declared fields from a JSON object of values (the "fields" of a component in a template, the
// settings of a state behaviour...). A member the data does not mention keeps its value; a member of
// the wrong kind keeps it too, with a warning that starts with `prefix` (where the data came from).
// References cannot be bound while a tree is still being read: they go to the sink, which binds them
// once every object exists. Without a sink, data that names a reference is reported and ignored.
class JsonFieldReader final : public FieldArchive {
public:
    struct PendingReference {
        RefSlot slot;
        std::string path;            // relative to `root`, or "/Root/Child" across a scene's roots
        int index = 0;               // which component of that type on the object
        bool external = false;       // a live copy's reference outside the copied tree
        std::uint64_t id = 0;        // the external target's instance id
        std::string where;           // for messages
        GameObject* root = nullptr;  // set by the sink's owner
    };
    using ReferenceSink = std::function<void(PendingReference)>;

    JsonFieldReader(const nlohmann::json& fields, std::string prefix, ReferenceSink sink = {})
        : m_prefix(std::move(prefix)), m_sink(std::move(sink)) {
        m_stack.push_back({&fields, 0});
    }
    bool IsReading() const override { return true; }

    // The JSON number as a T, or none when it is not a number or T cannot hold it (1e30 in an int,
    // 1e300 in a float): converting such a value would be undefined. Integers take fractions toward
    // zero; true and false read as 1 and 0 for integers.
    template <class T>
    static std::optional<T> NumberOf(const nlohmann::json& j) {
        using Limits = std::numeric_limits<T>;
        if (j.is_number_unsigned()) {
            const std::uint64_t u = j.get<std::uint64_t>();
            if constexpr (std::is_integral_v<T>)
                if (u > static_cast<std::uint64_t>(Limits::max())) return std::nullopt;
            return static_cast<T>(u);
        }
        if (j.is_number_integer()) {
            const std::int64_t i = j.get<std::int64_t>();
            if constexpr (std::is_integral_v<T>)
                if (i < static_cast<std::int64_t>(Limits::lowest()) || i > static_cast<std::int64_t>(Limits::max()))
                    return std::nullopt;
            return static_cast<T>(i);
        }
        if (j.is_number_float()) {
            const double d = j.get<double>();
            if (!std::isfinite(d)) return std::nullopt;
            if constexpr (std::is_integral_v<T>) {
                // Compared in double: the bounds are exact powers of two, so no value is let through.
                if (!(d > static_cast<double>(Limits::lowest()) - 1.0) || !(d < static_cast<double>(Limits::max()) + 1.0))
                    return std::nullopt;
            } else {
                if (std::abs(d) > static_cast<double>(Limits::max())) return std::nullopt;
            }
            return static_cast<T>(d);
        }
        if constexpr (std::is_integral_v<T>)
            if (j.is_boolean()) return static_cast<T>(j.get<bool>());
        return std::nullopt;
    }

protected:
    struct Frame {
        const nlohmann::json* node;
        std::size_t next;
    };
    const nlohmann::json* Member(const char* name) {
        Frame& top = m_stack.back();
        if (name) {
            if (!top.node->is_object()) return nullptr;
            auto it = top.node->find(name);
            return it == top.node->end() ? nullptr : &*it;
        }
        if (!top.node->is_array() || top.next >= top.node->size()) return nullptr;
        return &(*top.node)[top.next++];
    }
    void Mismatch(const char* name, const char* expected) {
        Log::Warning(m_prefix + ": field '" + (name ? name : "[element]") + "' should be " + expected +
                     "; default kept");
    }
    template <class T>
    void Number(const char* name, T& v) {
        const nlohmann::json* j = Member(name);
        if (!j) return;
        if (const std::optional<T> n = NumberOf<T>(*j))
            v = *n;
        else if (j->is_number())
            Mismatch(name, "a number in the field's range");
        else
            Mismatch(name, "a number");
    }
    template <int N, class V>
    void Vector(const char* name, V& v) {
        const nlohmann::json* j = Member(name);
        if (!j) return;
        if (!j->is_array() || j->size() != N) {
            Mismatch(name, N == 2   ? "an array of 2 numbers"
                           : N == 3 ? "an array of 3 numbers"
                                    : "an array of 4 numbers");
            return;
        }
        V out = v;
        for (int i = 0; i < N; ++i) {
            const std::optional<float> e = NumberOf<float>((*j)[static_cast<std::size_t>(i)]);
            if (!e || (*j)[static_cast<std::size_t>(i)].is_boolean()) {
                Mismatch(name, "numbers in range");
                return;
            }
            out[i] = *e;
        }
        v = out;
    }
    void Value(const char* n, bool& v) override {
        const nlohmann::json* j = Member(n);
        if (!j) return;
        if (j->is_boolean())
            v = j->get<bool>();
        else if (j->is_number_integer())
            v = j->get<std::int64_t>() != 0;
        else
            Mismatch(n, "true or false");
    }
    void Value(const char* n, int& v) override { Number(n, v); }
    void Value(const char* n, std::int64_t& v) override { Number(n, v); }
    void Value(const char* n, float& v) override { Number(n, v); }
    void Value(const char* n, double& v) override { Number(n, v); }
    void Value(const char* n, std::string& v) override {
        const nlohmann::json* j = Member(n);
        if (!j) return;
        if (j->is_string())
            v = j->get<std::string>();
        else
            Mismatch(n, "a text");
    }
    void Value(const char* n, glm::vec2& v) override { Vector<2>(n, v); }
    void Value(const char* n, glm::vec3& v) override { Vector<3>(n, v); }
    void Value(const char* n, glm::vec4& v) override { Vector<4>(n, v); }
    void Value(const char* n, glm::quat& v) override {
        const nlohmann::json* j = Member(n);
        if (!j) return;
        if (!j->is_array() || j->size() != 4) {
            Mismatch(n, "a quaternion [x, y, z, w]");
            return;
        }
        float e[4];
        for (std::size_t i = 0; i < 4; ++i) {
            const std::optional<float> f = (*j)[i].is_number() ? NumberOf<float>((*j)[i]) : std::nullopt;
            if (!f) {
                Mismatch(n, "a quaternion [x, y, z, w]");
                return;
            }
            e[i] = *f;
        }
        glm::quat q;
        q.x = e[0];
        q.y = e[1];
        q.z = e[2];
        q.w = e[3];
        v = q;
    }
    void Reference(const char* n, RefSlot& slot) override {
        const nlohmann::json* j = Member(n);
        if (!j) return;
        if (!m_sink) {
            Log::Warning(m_prefix + ": field '" + (n ? n : "[element]") +
                         "' is a reference; this data holds none");
            return;
        }
        if (j->is_null()) {
            slot.assign(nullptr);
            return;
        }
        PendingReference f;
        f.slot = slot;
        f.where = m_prefix + "." + (n ? n : "[element]");
        if (j->is_string()) {
            f.path = j->get<std::string>();
        } else if (j->is_object() && j->contains("external") && (*j)["external"].is_number_unsigned()) {
            f.external = true;
            f.id = (*j)["external"].get<std::uint64_t>();
        } else if (j->is_object() && j->contains("path") && (*j)["path"].is_string()) {
            f.path = (*j)["path"].get<std::string>();
            if (j->contains("index"))
                if (const std::optional<int> index = NumberOf<int>((*j)["index"]); index && *index >= 0)
                    f.index = *index;
        } else {
            Mismatch(n, "a reference (a path, or null)");
            return;
        }
        m_sink(std::move(f));
    }
    bool BeginObject(const char* n) override {
        const nlohmann::json* j = Member(n);
        if (!j) return false;
        if (!j->is_object()) {
            Mismatch(n, "an object");
            return false;
        }
        m_stack.push_back({j, 0});
        return true;
    }
    void EndObject() override { m_stack.pop_back(); }
    bool BeginArray(const char* n, std::size_t& size) override {
        const nlohmann::json* j = Member(n);
        if (!j) return false;
        if (!j->is_array()) {
            Mismatch(n, "an array");
            return false;
        }
        size = j->size();
        m_stack.push_back({j, 0});
        return true;
    }
    void EndArray() override { m_stack.pop_back(); }

private:
    std::string m_prefix;
    ReferenceSink m_sink;
    std::vector<Frame> m_stack;
};

}  // namespace engine
