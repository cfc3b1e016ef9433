#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Component;

// One binding of a reference field, independent of the referenced type.
struct RefSlot {
    Object* target = nullptr;                                // the current value, for writers
    std::function<void(Object*)> assign;                     // stores a resolved target
    std::function<Object*(GameObject&, int index)> resolve;  // the target on a found object
    std::function<int(Object*)> indexOf;                     // its index among same-typed targets
};

// Visits a component's data fields. The same declaration drives reading (templates, scenes, copies)
// and writing; a reader leaves a field that the data does not mention at its current value.
//
// Supported: bool, integers, float, double, std::string, glm vectors and quaternions, enumerations
// (stored as their number), std::vector of any supported type, structs with a `void Fields(FieldArchive&)`
// member, weak handles Ref<T> to objects and components (stored as paths relative to the copied tree),
// and resource references (stored as resource paths).
class FieldArchive {
public:
    virtual ~FieldArchive() = default;
    virtual bool IsReading() const = 0;

    void Field(const char* name, bool& v) { Value(name, v); }
    void Field(const char* name, int& v) { Value(name, v); }
    void Field(const char* name, std::int64_t& v) { Value(name, v); }
    void Field(const char* name, float& v) { Value(name, v); }
    void Field(const char* name, double& v) { Value(name, v); }
    void Field(const char* name, std::string& v) { Value(name, v); }
    void Field(const char* name, glm::vec2& v) { Value(name, v); }
    void Field(const char* name, glm::vec3& v) { Value(name, v); }
    void Field(const char* name, glm::vec4& v) { Value(name, v); }
    void Field(const char* name, glm::quat& v) { Value(name, v); }
    void Field(const char* name, glm::ivec2& v) {
        glm::vec2 f(v);
        Value(name, f);
        if (IsReading()) v = glm::ivec2(f);
    }

    // A float curve: {"keys": [[time, value, inTangent, outTangent], ...], "preWrapMode": n,
    // "postWrapMode": n}.
    void Field(const char* name, AnimationCurve& curve) {
        if (!BeginObject(name)) return;
        std::vector<glm::vec4> keys;
        for (const CurveKey& k : curve.keys())
            keys.emplace_back(k.time, k.value, k.inTangent, k.outTangent);
        CurveWrapMode pre = curve.preWrapMode(), post = curve.postWrapMode();
        Field("keys", keys);
        Field("preWrapMode", pre);
        Field("postWrapMode", post);
        if (IsReading()) {
            std::vector<CurveKey> read;
            for (const glm::vec4& k : keys)
                read.push_back(CurveKey{k.x, k.y, k.z, k.w});
            curve.SetKeys(std::move(read));
            const auto valid = [](CurveWrapMode m) {
                return m == CurveWrapMode::Clamp || m == CurveWrapMode::Loop || m == CurveWrapMode::PingPong;
            };
            curve.SetPreWrapMode(valid(pre) ? pre : CurveWrapMode::Clamp);
            curve.SetPostWrapMode(valid(post) ? post : CurveWrapMode::Clamp);
        }
        EndObject();
    }

    template <class T>
    requires std::is_enum_v<T>
    void Field(const char* name, T& v) {
        std::int64_t n = static_cast<std::int64_t>(v);
        Value(name, n);
        if (IsReading()) v = static_cast<T>(n);
    }

    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, int> &&
             !std::is_same_v<T, std::int64_t>) void Field(const char* name, T& v) {
        std::int64_t n = static_cast<std::int64_t>(v);
        Value(name, n);
        if (IsReading()) v = static_cast<T>(n);
    }

    template <class T>
    requires requires(T& t, FieldArchive& a) {
        t.Fields(a);
    } &&(!std::is_base_of_v<Component, T>)void Field(const char* name, T& v) {
        if (!BeginObject(name)) return;
        v.Fields(*this);
        EndObject();
    }

    template <class T>
    requires requires(T& t) {
        { t.ResourcePath() } -> std::convertible_to<std::string&>;
    }
    void Field(const char* name, T& v) {
        Value(name, v.ResourcePath());
        if (IsReading()) v.Invalidate();
    }

    template <class T>
    void Field(const char* name, std::vector<T>& list) {
        std::size_t size = list.size();
        if (!BeginArray(name, size)) return;
        if (IsReading()) list.resize(size);
        if constexpr (std::is_same_v<T, bool>) {
            for (std::size_t i = 0; i < size; ++i) {
                bool b = list[i];
                Field(nullptr, b);
                list[i] = b;
            }
        } else {
            for (auto& element : list)
                Field(nullptr, element);
        }
        EndArray();
    }

    template <class T>
    void Field(const char* name, Ref<T>& ref) {
        RefSlot slot;
        slot.target = ref.Get();
        slot.assign = [&ref](Object* o) { ref = Ref<T>(static_cast<T*>(o)); };
        slot.resolve = [](GameObject& go, int index) -> Object* { return ResolveOn<T>(go, index); };
        slot.indexOf = [](Object* o) -> int { return IndexOn<T>(static_cast<T*>(o)); };
        Reference(name, slot);
    }

protected:
    // A null name addresses the next element of the innermost array.
    virtual void Value(const char* name, bool& v) = 0;
    virtual void Value(const char* name, int& v) = 0;
    virtual void Value(const char* name, std::int64_t& v) = 0;
    virtual void Value(const char* name, float& v) = 0;
    virtual void Value(const char* name, double& v) = 0;
    virtual void Value(const char* name, std::string& v) = 0;
    virtual void Value(const char* name, glm::vec2& v) = 0;
    virtual void Value(const char* name, glm::vec3& v) = 0;
    virtual void Value(const char* name, glm::vec4& v) = 0;
    virtual void Value(const char* name, glm::quat& v) = 0;
    virtual void Reference(const char* name, RefSlot& slot) = 0;
    // False when a reader finds no such member (the nested fields keep their values).
    virtual bool BeginObject(const char* name) = 0;
    virtual void EndObject() = 0;
    // Readers report the element count of the data in `size`; writers take it from there.
    virtual bool BeginArray(const char* name, std::size_t& size) = 0;
    virtual void EndArray() = 0;

private:
    template <class T>
    static Object* ResolveOn(GameObject& go, int index);
    template <class T>
    static int IndexOn(T* target);
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

template <class T>
Object* FieldArchive::ResolveOn(GameObject& go, int index) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return &go;
    } else if constexpr (std::is_same_v<T, Transform>) {
        return go.transform();
    } else {
        auto all = go.GetComponents<T>();
        return index >= 0 && static_cast<std::size_t>(index) < all.size()
                   ? all[static_cast<std::size_t>(index)]
                   : nullptr;
    }
}

template <class T>
int FieldArchive::IndexOn(T* target) {
    if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Transform>) {
        return 0;
    } else {
        auto all = target->gameObject()->template GetComponents<T>();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i] == target) return static_cast<int>(i);
        return 0;
    }
}

}  // namespace engine
