/*
 * Stands in for a publisher service with a fixed configuration and a ready signal counted in
 * frames. The constructor fills the configuration, Init sets the target frame, and Tick fires the
 * two listener callbacks once that frame is reached. Listeners should be set before then, as the
 * signal is not repeated.
 */
#include "game/platform/LocalPublisher.h"

#include "engine/resources/JsonDocument.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace game {

namespace {
constexpr int kHookOrder = 50;
}

// At least one frame is enforced, so ready is never due in the frame of Init itself.
LocalPublisher::LocalPublisher(engine::World& world, const PlatformOptions& options)
    : m_world(world), m_mode(options.publisher), m_readyFrames(std::max(1, options.publisherReadyFrames)) {
    if (!world.dataDirectory().empty()) m_config = ReadRemoteFile(world.dataDirectory() / kRemoteFile);
    // Applied after the file, so these pairs replace its values, and a later pair replaces an
    // earlier one.
    for (const auto& [key, value] : options.remote)
        m_config[key] = value;
    m_hook = m_world.AddHook(engine::FramePhase::Update, kHookOrder, [this] { Tick(); });
}

LocalPublisher::~LocalPublisher() {
    m_world.RemoveHook(m_hook);
}

void LocalPublisher::SetListener(std::function<void()> ready, std::function<void()> loaded) {
    m_onReady = std::move(ready);
    m_onLoaded = std::move(loaded);
}

void LocalPublisher::Init() {
    if (m_initialised) return;
    m_initialised = true;
    // Init in frame 100 with 3 ready frames gives frame 103. Later calls return above and do not
    // move it.
    m_readyFrame = m_world.time().frameCount() + static_cast<std::uint64_t>(m_readyFrames);
}

std::string LocalPublisher::GetConfigValue(const std::string& key, const std::string& defaultValue) const {
    const auto it = m_config.find(key);
    // A key stored with an empty value returns that empty value, not the default.
    return it == m_config.end() ? defaultValue : it->second;
}

std::map<std::string, std::string> LocalPublisher::ReadRemoteFile(const std::filesystem::path& file) {
    std::map<std::string, std::string> values;
    std::error_code ec;
    // The link itself is tested, so a dangling link is not taken for a missing file and goes on to
    // the reader.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return values;
    std::string error;
    const std::optional<nlohmann::json> parsed = engine::JsonDocument::ReadFile(file, error);
    if (!parsed) {
        engine::Log::Warning("remote configuration " + file.string() + ": " + error + "; it is ignored");
        return values;
    }
    const nlohmann::json& doc = *parsed;
    if (!doc.is_object()) {
        engine::Log::Warning("remote configuration " + file.string() +
                             " is not a JSON object; it is ignored");
        return values;
    }
    // Text is taken as it is, since dump() would add quotes; the number 5 becomes "5" and true
    // becomes "true".
    for (const auto& [key, value] : doc.items())
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    return values;
}

void LocalPublisher::Tick() {
    if (!m_initialised || m_ready || m_mode == PublisherMode::Never) return;
    if (m_world.time().frameCount() < m_readyFrame) return;
    // Set before the callbacks, so IsReady() is already true inside them.
    m_ready = true;
    if (m_onReady) m_onReady();
    if (m_onLoaded) m_onLoaded();
}

}  // namespace game
