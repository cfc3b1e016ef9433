/*
 * Answers bridge calls by comparing the method name and logs each call before looking at it, so
 * unknown names are counted too. Answers are immediate, but notifications to the game wait in a
 * pending list that Tick empties from a frame hook. The hook captures this object, so the
 * destructor has to remove it.
 */
#include "game/platform/LocalHostBridge.h"

#include <cstdint>
#include <cstdio>
#include <fstream>

#include "engine/analytics/AnalyticsService.h"

namespace game {

namespace {

constexpr int kHookOrder = 50;

// 64-bit FNV-1a: the exclusive-or comes before the multiplication, and bytes are taken as
// unsigned. Changing either would change existing device ids.
std::uint64_t Fnv1a(std::string_view text) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

LocalHostBridge::LocalHostBridge(engine::World& world) : m_world(world) {
    m_hook = m_world.AddHook(engine::FramePhase::Update, kHookOrder, [this] { Tick(); });
}

LocalHostBridge::~LocalHostBridge() {
    m_world.RemoveHook(m_hook);
}

std::string LocalHostBridge::DeviceId(const engine::World& world) {
    std::string machine;
    std::ifstream in("/etc/machine-id");
    // If the file cannot be read, the text stays empty and the id rests on the data directory
    // alone.
    std::getline(in, machine);
    // Sixteen digits and the closing NUL; %016llx pads short values with zeros.
    char text[17];
    std::snprintf(
        text, sizeof text, "%016llx",
        static_cast<unsigned long long>(Fnv1a("colossus|" + machine + "|" + world.dataDirectory().string())));
    return text;
}

std::size_t LocalHostBridge::CountOf(const std::string& method) const {
    std::size_t n = 0;
    for (const Call& c : m_calls)
        n += c.method == method ? 1 : 0;
    return n;
}

HostBridge::Value LocalHostBridge::CallStatic(const std::string& method,
                                              const std::vector<Value>& arguments) {
    m_calls.push_back(Call{method, arguments});
    if (method == "GetAndroidSDKVersion") return -1;
    if (method == "GetChannel") return std::string("unknown");
    if (method == "GetUDID") return DeviceId(m_world);
    if (method == "IsNeedShowFeedBack" || method == "IsNeedShowMoreGame" || method == "CanRateInGame" ||
        method == "IsLeaderboardSupported")
        return false;
    if (method == "TapticImpact") {
        // A missing or non-int argument is recorded as 0, so the list keeps one entry per call.
        m_impacts.push_back(arguments.empty() ? 0 : AsInt(arguments[0], 0));
        return {};
    }
    if (method == "AnalyticsCustom") {
        const std::string name = arguments.empty() ? std::string() : AsString(arguments[0]);
        // Null when the second argument is absent or not text, which keeps that case distinct from
        // an empty text.
        const std::string* flat = arguments.size() > 1 ? std::get_if<std::string>(&arguments[1]) : nullptr;
        m_world.Service<engine::AnalyticsService>().DeliverArgs(kReceiver, name, flat);
        return {};
    }
    if (method == "Start") {
        // Queued, not called here, so the caller of "Start" returns before its callback runs.
        m_pending.emplace_back("callback_registerNotificationResult", "1");
        return {};
    }
    if (method == "QuitApp") m_quitRequested = true;
    return {};
}

void LocalHostBridge::Tick() {
    if (m_pending.empty()) return;
    // The list is moved out first: a callback may call "Start" again, which then adds to the next
    // frame's list and not to the one being walked.
    auto due = std::move(m_pending);
    m_pending.clear();
    for (const auto& [method, argument] : due)
        if (m_callback) m_callback(method, argument);
}

}  // namespace game
