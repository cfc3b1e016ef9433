#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Delegate.h"
#include "game/data/ActionType.h"
#include "game/data/ArchivesType.h"

namespace game {

// The save archive over the preference store. Per category (ArchivesType) it keeps counted items,
// a category total, the item in use (also per ActionType), and signs (one value per category and
// ActionType). Nothing is cached: every read goes to the store.
//
// Keys: item count T + "-" + k; category total T; in use "Use-" + T (per action "Use-" + T + A); sign
// "Sign-" + T + "-" + A, with T and A the value names.
//
// A count change writes the new value, flushes the store, fires the category callbacks and then the
// item callbacks (so they see the new value), and last reports the change to analytics. Signs and the
// in-use items are written without a flush; the store's next flush carries them.
//
// Change callbacks: a process-wide registry from event key (T, or T + "-" + k) to an ordered list of
// targets, each under a DelegateKey for removal. Dispatch calls them in the order added; a target that
// throws is logged ("回调异常") and the next one runs; targets added or removed during a dispatch take
// effect from the next one. The game empties the registry on every scene reload (CleanAllEvent).
class Archives {
public:
    static inline const std::string Count = "";
    static inline const std::string Useing = "Use-";
    static inline const std::string Sign = "Sign-";
    static inline const std::string AdLevelUp = "ad_levelUp";

    // The stored keys.
    static std::string CountKey(ArchivesType type, std::string_view key);
    static std::string TotalKey(ArchivesType type);
    static std::string UseKey(ArchivesType type);
    static std::string UseKey(ArchivesType type, ActionType action);
    static std::string SignKey(ArchivesType type, ActionType action);

    static bool IsHaveArchive(ArchivesType type, std::string_view key);
    // Deletes the item count: no flush, no callbacks, no report.
    static void DeleteArchive(ArchivesType type, std::string_view key);
    static int GetArchiveCount(ArchivesType type, std::string_view key, int defaultValue = 0);
    static int GetArchiveCount(ArchivesType type, int defaultValue = 0);

    // Acquires an item not owned yet (count 1): reports "Unlock_" + key and then the category with
    // "action" "unlock". An owned item: nothing at all.
    static void AddArchive(ArchivesType type, std::string_view key, std::string_view from);
    static int AddArchiveCount(ArchivesType type, std::string_view key, int add, std::string_view from);
    static int AddArchiveCount(ArchivesType type, int add, std::string_view from);
    static int SetArchiveCount(ArchivesType type, std::string_view key, int value, std::string_view from);
    static int SetArchiveCount(ArchivesType type, int value, std::string_view from);
    // Spends `times` of an item; with fewer held, nothing happens and nothing is reported.
    static void ExpendArchiveItem(ArchivesType type, std::string_view key, int times, std::string_view from);
    static void ExpendAllArchiveItem(ArchivesType type, std::string_view key, std::string_view from);
    // Zeroes the category total; fires T and then T + "-" + T.
    static void ExpendAllArchiveItem(ArchivesType type);

    // Makes an owned item the one in use (no flush) and reports "Use_" + key; false for an item not owned.
    static bool UseArchiveItem(ArchivesType type, std::string_view key);
    static bool UseArchiveItem(ArchivesType type, ActionType action, std::string_view key);
    static std::string GetUseingArchiveItem(ArchivesType type, std::string_view defaultValue);
    static std::string GetUseingArchiveItem(ArchivesType type, ActionType action,
                                            std::string_view defaultValue);

    // Signs: no flush, no callbacks, no report. The empty text clears a sign.
    static void SignArchive(ArchivesType type, ActionType action, std::string_view text);
    static void SignArchive(ArchivesType type, ActionType action, int number);
    static std::string GetSignArchive(ArchivesType type, ActionType action, std::string_view defaultKey);
    static std::string GetSignArchive(ArchivesType type, ActionType action, const char* defaultKey) {
        return GetSignArchive(type, action, std::string_view(defaultKey));
    }
    static int GetSignArchive(ArchivesType type, ActionType action, int defaultKey);
    // A text sign that holds a decimal index (the scene-style signs): its value, or -1 when the text
    // is not a whole decimal number.
    static int GetSignIndex(ArchivesType type, ActionType action, std::string_view defaultText);

    // --- change callbacks
    using Callback = std::function<void()>;
    using AliveCheck = std::function<bool()>;

    // Appends `fn` under `key` to the entry of the event key; an entry with an alive check that fails
    // is skipped and dropped. Returns `key`.
    static engine::DelegateKey AddCallback(std::string_view eventKey, const engine::DelegateKey& key,
                                           Callback fn, AliveCheck alive = {});
    static engine::DelegateKey AddCallback(ArchivesType type, const engine::DelegateKey& key, Callback fn,
                                           AliveCheck alive = {});
    static engine::DelegateKey AddCallback(ArchivesType type, std::string_view itemKey,
                                           const engine::DelegateKey& key, Callback fn,
                                           AliveCheck alive = {});
    // An item key where a subscriber key belongs is a mistake, not a subscription.
    static engine::DelegateKey AddCallback(ArchivesType, const char*, Callback) = delete;

    // Removes the most recently added target under `key`; an entry left without targets goes; an event
    // key without an entry is ignored.
    static void RemoveCallback(std::string_view eventKey, const engine::DelegateKey& key);
    static void RemoveCallback(ArchivesType type, const engine::DelegateKey& key);
    static void RemoveCallback(ArchivesType type, std::string_view itemKey, const engine::DelegateKey& key);
    static void RemoveCallback(ArchivesType, const char*) = delete;
    // Removes every target subscribed by `owner`, under any event key; returns how many.
    static std::size_t RemoveCallbacksOf(const void* owner);

    static void DoCallback(std::string_view eventKey);
    static void DoCallback(ArchivesType type);
    // Fires T, then T + "-" + k.
    static void DoCallback(ArchivesType type, std::string_view itemKey);
    static void CleanAllEvent();
    // How many live targets the event key has.
    static std::size_t CallbackCount(std::string_view eventKey);

private:
    struct Entry {
        engine::DelegateKey key;
        std::shared_ptr<const Callback> fn;
        AliveCheck alive;
    };
    static std::map<std::string, std::vector<Entry>, std::less<>>& Registry();
    static void CountChanged(ArchivesType type, std::string_view itemKey, bool fireItem);
};

}  // namespace game
