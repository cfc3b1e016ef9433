/*
 * Keeps counts, totals, in-use items and signs as separate entries of the preference store, each
 * reached through a key helper so that reads and writes meet at the same entry. Methods that
 * change a count store the new value, pass through CountChanged to flush and dispatch, and report
 * to analytics last. In-use items and signs skip CountChanged, so no subscriber hears of them.
 * Subscriptions live in a service of the current world, which the callback methods reach through
 * Registry.
 */
#include "game/data/Archives.h"

#include "engine/core/World.h"

#include <charconv>

#include <exception>

#include "engine/core/Log.h"
#include "game/data/AnalyseTools.h"
#include "game/data/GamePlayerPrefs.h"

namespace game {
namespace {

using Params = engine::AnalyticsParameters;

// Sent with the once-only flag off: with it on, the first report would store a marker under the
// category name and silence every later one.
void Report(ArchivesType type, Params params) {
    AnalyseTools::Send(ToString(type), params, false);
}

}  // namespace

namespace {

// The world's archive callbacks by event key.
template <class Map>
struct CallbackRegistry {
    explicit CallbackRegistry(engine::World&) {}
    Map callbacks;
};

}  // namespace

// Callers get a reference and edit the lists in place. The transparent comparator lets find take a
// string_view without building a string.
std::map<std::string, std::vector<Archives::Entry>, std::less<>>& Archives::Registry() {
    using Map = std::map<std::string, std::vector<Entry>, std::less<>>;
    if (engine::World* world = engine::World::CurrentOrNull()) return world->Service<CallbackRegistry<Map>>().callbacks;
    // Without a world nothing is subscribed and nothing is kept: an empty list every time.
    static Map none;
    // AddCallback without a world still pushes into this map; the clear on the next call drops
    // that entry.
    none.clear();
    return none;
}

std::string Archives::CountKey(ArchivesType type, std::string_view key) {
    return Count + ToString(type) + "-" + std::string(key);
}
std::string Archives::TotalKey(ArchivesType type) {
    return Count + ToString(type);
}
std::string Archives::UseKey(ArchivesType type) {
    return Useing + ToString(type);
}
// No separator stands between the two names, unlike in SignKey: SceneStyle with NowSceneStyle
// gives "Use-SceneStyleNowSceneStyle". Changing the spelling would cut off values already stored.
std::string Archives::UseKey(ArchivesType type, ActionType action) {
    return Useing + ToString(type) + ToString(action);
}
std::string Archives::SignKey(ArchivesType type, ActionType action) {
    return Sign + ToString(type) + "-" + ToString(action);
}

// A missing, zero or negative count all mean not owned.
bool Archives::IsHaveArchive(ArchivesType type, std::string_view key) {
    return GetArchiveCount(type, key, 0) > 0;
}

// Afterwards reads return the caller's default, whereas ExpendAllArchiveItem leaves a stored 0.
void Archives::DeleteArchive(ArchivesType type, std::string_view key) {
    GamePlayerPrefs::DeleteKey(CountKey(type, key));
}

namespace {

// Levels and counts are read within the stored-counter range; an offer chance is a percentage that
// may sit below zero ("below any draw") and keeps the int range.
int ReadCount(ArchivesType type, const std::string& key, int defaultValue) {
    return type == ArchivesType::Probability ? GamePlayerPrefs::GetInt(key, defaultValue)
                                             : GamePlayerPrefs::GetCount(key, defaultValue);
}

}  // namespace

int Archives::GetArchiveCount(ArchivesType type, std::string_view key, int defaultValue) {
    return ReadCount(type, CountKey(type, key), defaultValue);
}
int Archives::GetArchiveCount(ArchivesType type, int defaultValue) {
    return ReadCount(type, TotalKey(type), defaultValue);
}

// Expects the new value to be in the store already. The flag, not an empty item key, chooses the
// dispatch, so total changes fire the category event alone.
void Archives::CountChanged(ArchivesType type, std::string_view itemKey, bool fireItem) {
    GamePlayerPrefs::Save();
    if (fireItem)
        DoCallback(type, itemKey);
    else
        DoCallback(type);
}

// The stored count becomes exactly 1, so a zero or negative count is replaced, not added to.
void Archives::AddArchive(ArchivesType type, std::string_view key, std::string_view from) {
    if (IsHaveArchive(type, key)) return;
    GamePlayerPrefs::SetInt(CountKey(type, key), 1);
    CountChanged(type, key, true);
    // The empty second string selects the overload without parameters, and FullName then adds no
    // "-" suffix.
    AnalyseTools::Send("Unlock_" + std::string(key), std::string(), false);
    Report(type, Params{{"key", std::string(key)}, {"from", std::string(from)}, {"action", "unlock"}});
}

// A missing item counts from 0; with 3 held, adding 2 stores, reports and returns 5. The result is
// fixed before the callbacks run, so a callback that changes the same item does not alter what is
// reported or returned.
int Archives::AddArchiveCount(ArchivesType type, std::string_view key, int add, std::string_view from) {
    const int count = GamePlayerPrefs::SaturatingAdd(GetArchiveCount(type, key, 0), add);
    GamePlayerPrefs::SetInt(CountKey(type, key), count);
    CountChanged(type, key, true);
    Report(type, Params{{"key", std::string(key)}, {"from", std::string(from)}, {"count", count}});
    return count;
}

// The total is an entry of its own: adding to single items does not move it, nor does this call
// touch any item.
int Archives::AddArchiveCount(ArchivesType type, int add, std::string_view from) {
    const int total = GamePlayerPrefs::SaturatingAdd(GetArchiveCount(type, 0), add);
    GamePlayerPrefs::SetInt(TotalKey(type), total);
    CountChanged(type, {}, false);
    Report(type, Params{{"key", ToString(type)}, {"from", std::string(from)}, {"count", total}});
    return total;
}

// The old value is not compared, so setting an equal value still flushes, fires the callbacks and
// reports.
int Archives::SetArchiveCount(ArchivesType type, std::string_view key, int value, std::string_view from) {
    GamePlayerPrefs::SetInt(CountKey(type, key), value);
    CountChanged(type, key, true);
    Report(type, Params{{"key", std::string(key)}, {"from", std::string(from)}, {"count", value}});
    return value;
}

int Archives::SetArchiveCount(ArchivesType type, int value, std::string_view from) {
    GamePlayerPrefs::SetInt(TotalKey(type), value);
    CountChanged(type, {}, false);
    Report(type, Params{{"key", ToString(type)}, {"from", std::string(from)}, {"count", value}});
    return value;
}

void Archives::ExpendArchiveItem(ArchivesType type, std::string_view key, int times, std::string_view from) {
    const int count = GetArchiveCount(type, key, 0);
    if (count < times) return;
    // Widened before the minus because the lowest int has no positive int counterpart. Holding 5
    // and spending 2 stores 5 + (-2) = 3; spending exactly what is held passes the check above and
    // stores 0.
    GamePlayerPrefs::SetInt(CountKey(type, key), GamePlayerPrefs::SaturatingAdd(count, -static_cast<std::int64_t>(times)));
    CountChanged(type, key, true);
    Report(type, Params{{"key", std::string(key)}, {"from", std::string(from)}, {"action", "消耗使用"}});
}

// Has no ownership check: an item already at 0 still causes a flush, callbacks and a report.
void Archives::ExpendAllArchiveItem(ArchivesType type, std::string_view key, std::string_view from) {
    GamePlayerPrefs::SetInt(CountKey(type, key), 0);
    CountChanged(type, key, true);
    Report(type, Params{{"key", std::string(key)}, {"from", std::string(from)}, {"action", "完全消耗"}});
}

void Archives::ExpendAllArchiveItem(ArchivesType type) {
    GamePlayerPrefs::SetInt(TotalKey(type), 0);
    const std::string name = ToString(type);
    // The category name doubles as the item key, so for Bullet the events are "Bullet" and then
    // "Bullet-Bullet". The other changes of a total fire only the first.
    CountChanged(type, name, true);
    Report(type, Params{{"key", name}, {"action", "完全消耗"}});
}

// Ownership is tested only at the moment of choosing. Spending the item later leaves the in-use
// entry in place, since the Expend methods write count entries alone.
bool Archives::UseArchiveItem(ArchivesType type, std::string_view key) {
    if (!IsHaveArchive(type, key)) return false;
    GamePlayerPrefs::SetString(UseKey(type), key);
    AnalyseTools::Send("Use_" + std::string(key), std::string(), false);
    return true;
}

bool Archives::UseArchiveItem(ArchivesType type, ActionType action, std::string_view key) {
    if (!IsHaveArchive(type, key)) return false;
    GamePlayerPrefs::SetString(UseKey(type, action), key);
    AnalyseTools::Send("Use_" + std::string(key), std::string(), false);
    return true;
}

std::string Archives::GetUseingArchiveItem(ArchivesType type, std::string_view defaultValue) {
    return GamePlayerPrefs::GetString(UseKey(type), defaultValue);
}
std::string Archives::GetUseingArchiveItem(ArchivesType type, ActionType action,
                                           std::string_view defaultValue) {
    return GamePlayerPrefs::GetString(UseKey(type, action), defaultValue);
}

void Archives::SignArchive(ArchivesType type, ActionType action, std::string_view text) {
    GamePlayerPrefs::SetString(SignKey(type, action), text);
}
void Archives::SignArchive(ArchivesType type, ActionType action, int number) {
    GamePlayerPrefs::SetInt(SignKey(type, action), number);
}
std::string Archives::GetSignArchive(ArchivesType type, ActionType action, std::string_view defaultKey) {
    return GamePlayerPrefs::GetString(SignKey(type, action), defaultKey);
}
int Archives::GetSignArchive(ArchivesType type, ActionType action, int defaultKey) {
    return GamePlayerPrefs::GetInt(SignKey(type, action), defaultKey);
}
int Archives::GetSignIndex(ArchivesType type, ActionType action, std::string_view defaultText) {
    const std::string text = GetSignArchive(type, action, defaultText);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: "7" gives 7, while "7a" parses as 7 but stops before the end and
    // gives -1. Empty text and numbers beyond int fail through ec. A stored "-1" gives the same
    // result as a failure.
    return ec == std::errc() && end == text.data() + text.size() ? value : -1;
}

engine::DelegateKey Archives::AddCallback(std::string_view eventKey, const engine::DelegateKey& key,
                                          Callback fn, AliveCheck alive) {
    // An empty function would throw when called, so it is not registered; the key is returned all
    // the same, and removing it later is harmless.
    if (!fn) return key;
    auto& registry = Registry();
    auto it = registry.find(eventKey);
    if (it == registry.end()) it = registry.emplace(std::string(eventKey), std::vector<Entry>{}).first;
    // The function is held by shared pointer so that a dispatch snapshot shares it and keeps it
    // alive if its entry is removed while it runs. A key added twice makes two entries, and each
    // removal takes one.
    it->second.push_back(Entry{key, std::make_shared<const Callback>(std::move(fn)), std::move(alive)});
    return key;
}
engine::DelegateKey Archives::AddCallback(ArchivesType type, const engine::DelegateKey& key, Callback fn,
                                          AliveCheck alive) {
    return AddCallback(ToString(type), key, std::move(fn), std::move(alive));
}
// The joined key must be spelled as in RemoveCallback and DoCallback, or the target is never
// found.
engine::DelegateKey Archives::AddCallback(ArchivesType type, std::string_view itemKey,
                                          const engine::DelegateKey& key, Callback fn, AliveCheck alive) {
    return AddCallback(ToString(type) + "-" + std::string(itemKey), key, std::move(fn), std::move(alive));
}

void Archives::RemoveCallback(std::string_view eventKey, const engine::DelegateKey& key) {
    auto& registry = Registry();
    auto it = registry.find(eventKey);
    if (it == registry.end()) return;
    auto& entries = it->second;
    // The test comes before the decrement, so three entries are visited as 2, 1, 0 and the
    // unsigned index is not used after wrapping.
    for (std::size_t i = entries.size(); i-- > 0;) {
        if (entries[i].key == key) {
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    if (entries.empty()) registry.erase(it);
}
void Archives::RemoveCallback(ArchivesType type, const engine::DelegateKey& key) {
    RemoveCallback(ToString(type), key);
}
void Archives::RemoveCallback(ArchivesType type, std::string_view itemKey, const engine::DelegateKey& key) {
    RemoveCallback(ToString(type) + "-" + std::string(itemKey), key);
}

std::size_t Archives::RemoveCallbacksOf(const void* owner) {
    // Without this, a null owner would match every key whose Owner() is null.
    if (!owner) return 0;
    std::size_t removed = 0;
    auto& registry = Registry();
    for (auto it = registry.begin(); it != registry.end();) {
        removed += std::erase_if(it->second, [owner](const Entry& e) { return e.key.Owner() == owner; });
        // Erasing yields the next valid iterator; advancing the erased one would be undefined.
        it = it->second.empty() ? registry.erase(it) : std::next(it);
    }
    return removed;
}

void Archives::DoCallback(std::string_view eventKey) {
    auto& registry = Registry();
    auto it = registry.find(eventKey);
    if (it == registry.end()) return;
    std::erase_if(it->second, [](const Entry& e) { return e.alive && !e.alive(); });
    // The targets as they are now: changes made by a target apply from the next dispatch, and the
    // entry itself may go while its targets run.
    const std::vector<Entry> snapshot = it->second;
    // The iterator is last used here, because a target may change the registry and invalidate it.
    if (it->second.empty()) registry.erase(it);
    for (const Entry& e : snapshot) {
        // Asked again because an earlier target of this dispatch may have ended this one's
        // subject. A target merely removed meanwhile still runs from the snapshot.
        if (e.alive && !e.alive()) continue;
        try {
            (*e.fn)();
        } catch (const std::exception& ex) {
            engine::Log::Error(std::string("回调异常: ") + std::string(eventKey) + ": " + ex.what());
        } catch (...) {
            // Catches what does not derive from std::exception and so has no message to log.
            engine::Log::Error("回调异常: " + std::string(eventKey));
        }
    }
}
void Archives::DoCallback(ArchivesType type) {
    DoCallback(ToString(type));
}
// The two dispatches take separate snapshots, so an item target added by a category target already
// runs in the second.
void Archives::DoCallback(ArchivesType type, std::string_view itemKey) {
    DoCallback(ToString(type));
    DoCallback(ToString(type) + "-" + std::string(itemKey));
}

// Called from within a target, this does not stop the dispatch under way, which runs on its
// snapshot.
void Archives::CleanAllEvent() {
    Registry().clear();
}

// Skips dead targets in the count but leaves them registered; DoCallback is what drops them.
std::size_t Archives::CallbackCount(std::string_view eventKey) {
    auto& registry = Registry();
    auto it = registry.find(eventKey);
    if (it == registry.end()) return 0;
    std::size_t n = 0;
    for (const Entry& e : it->second)
        n += (!e.alive || e.alive()) ? 1 : 0;
    return n;
}

}  // namespace game
