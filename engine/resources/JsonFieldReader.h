#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/FieldArchive.h"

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
        if (j->is_number())
            v = j->get<T>();
        else if (j->is_boolean() && std::is_integral_v<T>)
            v = static_cast<T>(j->get<bool>());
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
            const nlohmann::json& e = (*j)[static_cast<std::size_t>(i)];
            if (!e.is_number()) {
                Mismatch(name, "numbers");
                return;
            }
            out[i] = e.get<float>();
        }
        v = out;
    }
    void Value(const char* n, bool& v) override {
        const nlohmann::json* j = Member(n);
        if (!j) return;
        if (j->is_boolean())
            v = j->get<bool>();
        else if (j->is_number_integer())
            v = j->get<int>() != 0;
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
        glm::quat q;
        for (std::size_t i = 0; i < 4; ++i) {
            if (!(*j)[i].is_number()) {
                Mismatch(n, "a quaternion [x, y, z, w]");
                return;
            }
        }
        q.x = (*j)[0].get<float>();
        q.y = (*j)[1].get<float>();
        q.z = (*j)[2].get<float>();
        q.w = (*j)[3].get<float>();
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
            if (j->contains("index") && (*j)["index"].is_number_integer()) f.index = (*j)["index"].get<int>();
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
