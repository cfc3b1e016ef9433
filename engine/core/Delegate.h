#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// Identifies one subscription so that it can be removed again: the object that subscribed plus an
// optional discriminator (a member-function identity, a caller-chosen tag, or a generated token).
// Two keys are equal when owner and discriminator are equal. The owner is compared as an address, so
// subscribe and unsubscribe through the same pointer type (a base subobject under multiple
// inheritance has a different address).
class DelegateKey {
public:
    constexpr DelegateKey() = default;
    // Implicit so that `Add(this, fn)` reads like subscribing an object.
    constexpr DelegateKey(const void* owner, std::uint64_t tag = 0) : m_owner(owner), m_tag(tag) {}

    // The key `Add(owner, &T::Method)` uses: equal for the same owner and the same method.
    template <class Method>
    requires std::is_member_function_pointer_v<Method>
    static DelegateKey ForMethod(const void* owner, Method method) {
        static_assert(sizeof(Method) <= kMethodBytes, "member-function pointer larger than the key holds");
        DelegateKey key(owner);
        std::memcpy(key.m_method.data(), &method, sizeof(Method));
        return key;
    }

    // A key without owner that no other call returns during this process; `Add(fn)` hands these out.
    static DelegateKey Token() {
        return DelegateKey(nullptr, kTokenBit | s_nextToken.fetch_add(1, std::memory_order_relaxed));
    }

    const void* Owner() const { return m_owner; }

    friend bool operator==(const DelegateKey&, const DelegateKey&) = default;

private:
    static constexpr std::size_t kMethodBytes = 2 * sizeof(void*);
    // Keeps generated tokens apart from small tags a caller may pick for an owner-less key.
    static constexpr std::uint64_t kTokenBit = std::uint64_t{1} << 63;
    inline static std::atomic<std::uint64_t> s_nextToken{1};

    const void* m_owner = nullptr;
    std::uint64_t m_tag = 0;
    std::array<unsigned char, kMethodBytes> m_method{};
};

template <class Signature>
class Delegate;

// A multicast callback: an ordered list of targets, each under a key that identifies it for removal.
//
// Semantics (those of a C# multicast delegate):
// - Targets run in the order they were added. Adding the same key twice gives two entries, both called.
// - `Remove(key)` removes the most recently added entry with that key (one `-=` undoes the last `+=`).
// - `Invoke` runs over the list as it was when the call began. A target added during the call is first
//   called by the next Invoke; a target removed during the call by an earlier one is still called in
//   this one (its function object stays alive until the call ends, so a target may remove itself).
// - An entry may carry an alive check (the extension point for weak owners): it is asked right before
//   each call, a dead entry is skipped, is not counted, and is dropped from the list by the next Invoke.
//
// Main thread only; the delegate is not synchronised. Copies are independent values (the list is shared
// copy-on-write, which is also what makes an Invoke allocation-free).
template <class R, class... Args>
class Delegate<R(Args...)> {
    static_assert((!std::is_rvalue_reference_v<Args> && ...),
                  "every target receives the same arguments, so they cannot be moved from");
    static_assert(std::is_void_v<R> || std::is_default_constructible_v<R>, "an empty delegate returns R{}");

public:
    using Function = std::function<R(Args...)>;
    using AliveCheck = std::function<bool()>;

    Delegate() = default;

    // Adds a target without owner; the returned token removes it.
    DelegateKey Add(Function fn) { return Add(DelegateKey::Token(), std::move(fn)); }

    // Adds a target under `key`. An empty function adds nothing (like `+= null`).
    DelegateKey Add(const DelegateKey& key, Function fn) { return Add(key, std::move(fn), AliveCheck{}); }

    // Adds a target that is called only while `alive()` is true; once false it is never called again.
    DelegateKey Add(const DelegateKey& key, Function fn, AliveCheck alive) {
        if (fn) Mutable().push_back(Entry{key, std::move(fn), std::move(alive)});
        return key;
    }

    // Subscribes a method of `object`: `Add(this, &T::OnHit)`; `Remove(this, &T::OnHit)` undoes it.
    template <class Obj, class Method>
    requires std::is_member_function_pointer_v<Method> && std::is_invocable_r_v<R, Method, Obj*, Args...>
        DelegateKey Add(Obj* object, Method method) {
        return Add(DelegateKey::ForMethod(object, method),
                   [object, method](Args... args) -> R { return std::invoke(method, object, args...); });
    }

    // Replaces every target by `fn` (the field assignment `ED_OnClose = callback`).
    DelegateKey Set(Function fn) {
        Clear();
        return Add(std::move(fn));
    }
    DelegateKey Set(const DelegateKey& key, Function fn) {
        Clear();
        return Add(key, std::move(fn));
    }

    // Removes the most recently added entry with `key`; false when there is none.
    bool Remove(const DelegateKey& key) {
        if (!m_list) return false;
        for (std::size_t i = m_list->size(); i-- > 0;) {
            if ((*m_list)[i].key == key) {
                List& list = Mutable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    template <class Obj, class Method>
    requires std::is_member_function_pointer_v<Method>
    bool Remove(Obj* object, Method method) { return Remove(DelegateKey::ForMethod(object, method)); }

    // Removes every entry whose key has this owner, whatever its discriminator; returns how many.
    // Owner-less entries (tokens) are not touched by a null owner.
    std::size_t RemoveAll(const void* owner) {
        if (!owner || !m_list) return 0;
        auto hasOwner = [owner](const Entry& e) { return e.key.Owner() == owner; };
        std::size_t n = 0;
        for (const Entry& e : *m_list)
            n += hasOwner(e) ? 1 : 0;
        if (n > 0) std::erase_if(Mutable(), hasOwner);
        return n;
    }

    bool Contains(const DelegateKey& key) const {
        if (!m_list) return false;
        for (const Entry& e : *m_list)
            if (e.key == key && e.IsAlive()) return true;
        return false;
    }

    void Clear() { m_list.reset(); }

    // Live targets only: an entry whose alive check fails does not count.
    std::size_t Count() const {
        std::size_t n = 0;
        if (m_list)
            for (const Entry& e : *m_list)
                n += e.IsAlive() ? 1 : 0;
        return n;
    }
    bool Empty() const {
        if (m_list)
            for (const Entry& e : *m_list)
                if (e.IsAlive()) return false;
        return true;
    }
    explicit operator bool() const { return !Empty(); }

    // Calls every target in order; returns the last called target's result, R{} when none was called.
    // An exception from a target ends the call and propagates.
    R Invoke(Args... args) const { return Run<false>(args...); }

    // As Invoke, but a target throwing std::exception is logged as an error and the next target runs.
    // Returns the result of the last target that returned.
    R InvokeSafe(Args... args) const { return Run<true>(args...); }

    R operator()(Args... args) const { return Invoke(args...); }

private:
    struct Entry {
        DelegateKey key;
        Function fn;
        AliveCheck alive;

        bool IsAlive() const { return !alive || alive(); }
    };
    using List = std::vector<Entry>;

    List& Mutable() const {
        if (!m_list)
            m_list = std::make_shared<List>();
        else if (m_list.use_count() > 1)  // an Invoke (or a copy) still reads the current list
            m_list = std::make_shared<List>(*m_list);
        return *m_list;
    }

    // Entries found dead are dropped before a call begins, never after: a target may destroy the
    // delegate itself, so nothing touches `this` once targets have started running.
    void DropDead() const {
        for (const Entry& e : *m_list) {
            if (!e.IsAlive()) {
                std::erase_if(Mutable(), [](const Entry& x) { return !x.IsAlive(); });
                return;
            }
        }
    }

    template <bool kCatch>
    R Run(Args&... args) const {
        if constexpr (std::is_void_v<R>) {
            if (!m_list) return;
            DropDead();
            const std::shared_ptr<const List> snapshot = m_list;
            for (const Entry& e : *snapshot) {
                if (!e.IsAlive()) continue;
                if constexpr (kCatch) {
                    try {
                        e.fn(args...);
                    } catch (const std::exception& ex) {
                        LogThrow(ex);
                    }
                } else {
                    e.fn(args...);
                }
            }
        } else {
            R result{};
            if (!m_list) return result;
            DropDead();
            const std::shared_ptr<const List> snapshot = m_list;
            for (const Entry& e : *snapshot) {
                if (!e.IsAlive()) continue;
                if constexpr (kCatch) {
                    try {
                        result = e.fn(args...);
                    } catch (const std::exception& ex) {
                        LogThrow(ex);
                    }
                } else {
                    result = e.fn(args...);
                }
            }
            return result;
        }
    }

    static void LogThrow(const std::exception& ex) {
        Log::Error(std::string("delegate target threw: ") + ex.what());
    }

    mutable std::shared_ptr<List> m_list;
};

}  // namespace engine
