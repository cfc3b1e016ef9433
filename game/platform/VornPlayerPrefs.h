#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game {

// A key-value map kept as one JSON object in memory; it persists nothing by itself (ToJson gives the
// text to keep, Serialize takes it back). A getter returns the member when the key exists and holds
// that JSON kind (an integer for GetInt, any number for GetFloat, a text for GetString) and the value
// fits the type, else the default. The game does not use it; it is part of the platform layer.
class VornPlayerPrefs {
public:
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    void SetInt(std::string_view key, int value);
    // A value that is not finite has no JSON form: it is refused and the old member kept.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    // Removes every member.
    void Clear();

    // The object as compact JSON text.
    std::string ToJson() const;
    // Replaces the object by the one in `json`. Text that is not a JSON object (malformed, nested
    // deeper than the JSON reader allows, an array...) changes nothing, is logged and returns false.
    bool Serialize(std::string_view json);

private:
    nlohmann::json m_data = nlohmann::json::object();
};

}  // namespace game
