#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace game {

// The host side of the game (the Android activity and its helpers), reached through static methods of
// one bridge class called by name, and calling back the facade's `callback_...` entry points by name.
class HostBridge {
public:
    // An argument or a result: none, an int, a bool, a number or a text.
    using Value = std::variant<std::monostate, int, bool, double, std::string>;
    // The facade's entry point `method` with its one text argument ("" when it takes none).
    using Callback = std::function<void(const std::string& method, const std::string& argument)>;

    static constexpr const char* kBridgeClass = "com.vorngame.UBridge";

    virtual ~HostBridge() = default;

    // Where the host's notifications go.
    virtual void SetCallback(Callback callback) = 0;
    // Calls the static bridge method `method`; none for a method without a result or one the host lacks.
    virtual Value CallStatic(const std::string& method, const std::vector<Value>& arguments) = 0;

    static int AsInt(const Value& v, int fallback) {
        if (const int* i = std::get_if<int>(&v)) return *i;
        return fallback;
    }
    static bool AsBool(const Value& v, bool fallback) {
        if (const bool* b = std::get_if<bool>(&v)) return *b;
        return fallback;
    }
    static std::string AsString(const Value& v) {
        if (const std::string* s = std::get_if<std::string>(&v)) return *s;
        return {};
    }
};

}  // namespace game
