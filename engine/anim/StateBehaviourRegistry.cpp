#include "engine/anim/StateBehaviourRegistry.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/FieldArchive.h"

namespace engine {

namespace {

using nlohmann::json;

// Reads plain values (no references) from a JSON object of fields.
class BehaviourFieldReader final : public FieldArchive {
public:
    BehaviourFieldReader(const json& fields, std::string where) : m_where(std::move(where)) {
        m_stack.push_back({&fields, 0});
    }
    bool IsReading() const override { return true; }

protected:
    void Value(const char* n, bool& v) override {
        const json* j = Member(n);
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
        const json* j = Member(n);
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
        glm::vec4 q(v.x, v.y, v.z, v.w);
        Vector<4>(n, q);
        v = glm::quat(q.w, q.x, q.y, q.z);
    }
    void Reference(const char* n, RefSlot&) override {
        if (Member(n)) Log::Warning(m_where + ": field '" + Name(n) + "' is a reference; a controller holds none");
    }
    bool BeginObject(const char* n) override {
        const json* j = Member(n);
        if (!j || !j->is_object()) return false;
        m_stack.push_back({j, 0});
        return true;
    }
    void EndObject() override { m_stack.pop_back(); }
    bool BeginArray(const char* n, std::size_t& size) override {
        const json* j = Member(n);
        if (!j || !j->is_array()) return false;
        size = j->size();
        m_stack.push_back({j, 0});
        return true;
    }
    void EndArray() override { m_stack.pop_back(); }

private:
    struct Frame {
        const json* node;
        std::size_t next;
    };
    static std::string Name(const char* n) { return n ? n : "[element]"; }
    const json* Member(const char* name) {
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
        Log::Warning(m_where + ": field '" + Name(name) + "' should be " + expected + "; default kept");
    }
    template <class T>
    void Number(const char* name, T& v) {
        const json* j = Member(name);
        if (!j) return;
        if (j->is_number())
            v = j->get<T>();
        else
            Mismatch(name, "a number");
    }
    template <int N, class V>
    void Vector(const char* name, V& v) {
        const json* j = Member(name);
        if (!j) return;
        if (!j->is_array() || j->size() != N) {
            Mismatch(name, "an array of numbers");
            return;
        }
        V out = v;
        for (int i = 0; i < N; ++i) {
            const json& e = (*j)[static_cast<std::size_t>(i)];
            if (!e.is_number()) {
                Mismatch(name, "an array of numbers");
                return;
            }
            out[i] = e.get<float>();
        }
        v = out;
    }

    std::string m_where;
    std::vector<Frame> m_stack;
};

}  // namespace

StateBehaviourRegistry& StateBehaviourRegistry::Instance() {
    static StateBehaviourRegistry registry;
    return registry;
}

bool StateBehaviourRegistry::Add(std::string name, Factory factory) {
    std::lock_guard lock(m_mutex);
    return m_factories.emplace(std::move(name), std::move(factory)).second;
}

bool StateBehaviourRegistry::Has(std::string_view name) const {
    std::lock_guard lock(m_mutex);
    return m_factories.find(name) != m_factories.end();
}

std::unique_ptr<StateBehaviour> StateBehaviourRegistry::Create(std::string_view name, const json& fields,
                                                               std::string_view source) const {
    Factory factory;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_factories.find(name);
        if (it == m_factories.end()) return nullptr;
        factory = it->second;
    }
    std::unique_ptr<StateBehaviour> made = factory();
    if (made && fields.is_object()) {
        BehaviourFieldReader reader(fields, std::string(source) + ": " + std::string(name));
        made->Fields(reader);
    }
    return made;
}

}  // namespace engine
