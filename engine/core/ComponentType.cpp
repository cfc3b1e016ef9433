/*
 * Keeps one record per concrete component class and fills its table of cast results. Of finds or
 * creates the record under a mutex, while Learn runs a cast probe once and stores the encoded
 * answer without a lock.
 */
#include "engine/core/ComponentType.h"

#include "engine/core/Component.h"

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace engine {

namespace {

std::atomic<std::size_t> g_nextKey{0};

struct Records {
    std::mutex mutex;
    std::unordered_map<std::type_index, std::unique_ptr<ComponentType>> byClass;
};
Records& TheRecords() {
    static Records* records = new Records();  // never freed: records outlive every static component
    return *records;
}

}  // namespace

std::size_t ComponentType::NextKey() {
    return g_nextKey.fetch_add(1, std::memory_order_relaxed);
}

const ComponentType& ComponentType::Of(const Component& c) {
    Records& r = TheRecords();
    const std::type_index key(typeid(c));
    std::lock_guard lock(r.mutex);
    auto it = r.byClass.find(key);
    if (it == r.byClass.end())
        it = r.byClass.emplace(key, std::unique_ptr<ComponentType>(new ComponentType(r.byClass.size()))).first;
    // The map owns records through pointers, so this reference stays valid after the lock is
    // released, even when a later insert rehashes.
    return *it->second;
}

ComponentType::Entry ComponentType::Learn(std::size_t key, Component* c, Probe probe) const {
    void* cast = probe(c);
    // The low bit marks a successful cast: offset 0 becomes 1 and offset 24 becomes 49, so neither
    // equals kUnknown (0) or kNotA (2).
    const Entry e = cast ? ((reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(c)) * 2) | 1 : kNotA;
    if (key >= kChunk * kChunks) return e;
    std::atomic<std::atomic<Entry>*>& slot = m_chunks[key / kChunk];
    std::atomic<Entry>* chunk = slot.load(std::memory_order_acquire);
    if (!chunk) {
        auto* made = new std::atomic<Entry>[kChunk];
        for (std::size_t i = 0; i < kChunk; ++i)
            made[i].store(kUnknown, std::memory_order_relaxed);
        // Publishes the chunk only after its entries are initialised; Read's acquire load relies
        // on that.
        if (slot.compare_exchange_strong(chunk, made, std::memory_order_acq_rel))
            chunk = made;
        else
            delete[] made;  // another thread filled the slot first; `chunk` now holds its table
    }
    chunk[key % kChunk].store(e, std::memory_order_relaxed);
    return e;
}

}  // namespace engine
