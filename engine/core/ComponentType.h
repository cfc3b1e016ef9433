#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

class Component;

// What the engine knows of one concrete component class: for each class it may be looked up by
// (`GetComponent<Base>`, a handler interface), whether an instance is one, and where that part lies
// inside it. Each pair is learned once, by the language's own cast, and then read from a table, so a
// lookup by type costs two loads however deep the class tree is.
//
// The records live for the whole process and are shared by every world. Tables are filled with
// atomic stores, so worlds on different threads may share them.
class ComponentType {
public:
    // The record of `c`'s most-derived class (made on first sight). Only for a fully constructed
    // component: in a constructor or destructor the language reports the class being built.
    static const ComponentType& Of(const Component& c);

    // A dense number for each concrete class, in order of first sight (the world's per-class lists).
    std::size_t index() const { return m_index; }
    // Which of the per-frame hooks the class overrides (a bit per hook, as the world numbers them),
    // -1 until the world has found out.
    int frameHooks() const { return m_frameHooks.load(std::memory_order_relaxed); }
    void SetFrameHooks(int hooks) const { m_frameHooks.store(hooks, std::memory_order_relaxed); }

    // A dense number for each class used as a lookup key, given on first use.
    template <class T>
    static std::size_t KeyOf() {
        static const std::size_t key = NextKey();
        return key;
    }

    // `c` as a T (a base, the class itself or an interface it implements), or null.
    template <class T>
    static T* Cast(Component* c);
    template <class T>
    static const T* Cast(const Component* c) {
        return Cast<T>(const_cast<Component*>(c));
    }

private:
    friend class Component;
    using Entry = std::int64_t;
    using Probe = void* (*)(Component*);
    // An entry: 0 not learned yet, kNotA not an instance, otherwise (offset << 1) | 1.
    static constexpr Entry kUnknown = 0;
    static constexpr Entry kNotA = 2;
    static constexpr std::size_t kChunk = 64;
    static constexpr std::size_t kChunks = 64;

    explicit ComponentType(std::size_t index) : m_index(index) {}
    static std::size_t NextKey();

    Entry Read(std::size_t key) const {
        if (key >= kChunk * kChunks) return kUnknown;
        const std::atomic<Entry>* chunk = m_chunks[key / kChunk].load(std::memory_order_acquire);
        return chunk ? chunk[key % kChunk].load(std::memory_order_relaxed) : kUnknown;
    }
    // Casts once with `probe`, keeps the answer when the key fits the table.
    Entry Learn(std::size_t key, Component* c, Probe probe) const;

    std::size_t m_index;
    mutable std::atomic<int> m_frameHooks{-1};
    mutable std::atomic<std::atomic<Entry>*> m_chunks[kChunks] = {};
};

}  // namespace engine

// Cast is defined in engine/core/Component.h, where a component is a complete type.
