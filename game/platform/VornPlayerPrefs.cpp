/*
 * Keeps typed values as members of one JSON object held in memory. The getters share one lookup
 * and check the member's JSON kind before converting, so a member of the wrong kind gives the
 * default and not an exception. The setters replace whatever the key held, whatever its kind. The
 * value must stay a JSON object, since lookups and keyed writes rely on it; Clear and Serialize,
 * which replace it whole, both keep to this.
 */
#include "game/platform/VornPlayerPrefs.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/resources/JsonDocument.h"
#include "engine/resources/JsonFieldReader.h"

namespace game {

namespace {

// Gives a pointer into `data` itself, so it is to be used before the map changes; the getters read
// it at once and return copies.
const nlohmann::json* Find(const nlohmann::json& data, std::string_view key) {
    const auto it = data.find(std::string(key));
    return it == data.end() ? nullptr : &*it;
}

}  // namespace

int VornPlayerPrefs::GetInt(std::string_view key, int defaultValue) const {
    const nlohmann::json* member = Find(m_data, key);
    // The kinds are not symmetric: a member stored as 3.0 is a float and gives the default here,
    // while GetFloat accepts an integer 3.
    if (!member || !member->is_number_integer()) return defaultValue;
    return engine::JsonFieldReader::NumberOf<int>(*member).value_or(defaultValue);
}

float VornPlayerPrefs::GetFloat(std::string_view key, float defaultValue) const {
    const nlohmann::json* member = Find(m_data, key);
    if (!member || !member->is_number()) return defaultValue;
    return engine::JsonFieldReader::NumberOf<float>(*member).value_or(defaultValue);
}

std::string VornPlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
    const nlohmann::json* member = Find(m_data, key);
    if (!member || !member->is_string()) return std::string(defaultValue);
    return member->get<std::string>();
}

void VornPlayerPrefs::SetInt(std::string_view key, int value) {
    m_data[std::string(key)] = value;
}

void VornPlayerPrefs::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        engine::Log::Warning("VornPlayerPrefs: refused a value that is not finite for '" + std::string(key) + "'");
        return;
    }
    m_data[std::string(key)] = value;
}

void VornPlayerPrefs::SetString(std::string_view key, std::string_view value) {
    m_data[std::string(key)] = std::string(value);
}

bool VornPlayerPrefs::HasKey(std::string_view key) const {
    return Find(m_data, key) != nullptr;
}

void VornPlayerPrefs::Clear() {
    m_data = nlohmann::json::object();
}

std::string VornPlayerPrefs::ToJson() const {
    // Text that is not UTF-8 cannot be written as JSON; it is replaced rather than thrown about.
    return m_data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool VornPlayerPrefs::Serialize(std::string_view json) {
    std::string error;
    std::optional<nlohmann::json> parsed = engine::JsonDocument::Parse(json, error);
    // Text such as "[1,2]" parses without an error, so the reason for the log line is supplied
    // here.
    if (parsed && !parsed->is_object()) error = "not a JSON object";
    if (!parsed || !parsed->is_object()) {
        engine::Log::Warning("VornPlayerPrefs: text refused (" + error + "); the values are kept");
        return false;
    }
    // Reached only after both checks, so refused text never leaves the map half replaced.
    m_data = std::move(*parsed);
    return true;
}

}  // namespace game
