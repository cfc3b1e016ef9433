#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// The parameter map of one analytics event: names to typed values, kept in insertion order. Setting a
// name that is already present replaces its value in place (its position stays), as a keyed map does.
class AnalyticsParameters {
public:
    using Value = std::variant<int, double, bool, std::string>;

    AnalyticsParameters() = default;
    // `{{"map", "city"}, {"chapter", 3}}`; a repeated name keeps its first position and its last value.
    AnalyticsParameters(std::initializer_list<std::pair<std::string, Value>> entries) {
        for (const auto& [name, value] : entries)
            Set(name, value);
    }

    AnalyticsParameters& Set(std::string_view name, Value value) {
        for (auto& entry : m_entries) {
            if (entry.first == name) {
                entry.second = std::move(value);
                return *this;
            }
        }
        m_entries.emplace_back(std::string(name), std::move(value));
        return *this;
    }
    // Text goes in as a string, never as a bool (a bare `const char*` would otherwise convert to bool).
    AnalyticsParameters& Set(std::string_view name, const char* text) {
        return Set(name, Value(std::string(text)));
    }

    // The value under `name`, or null.
    const Value* Find(std::string_view name) const {
        for (const auto& entry : m_entries)
            if (entry.first == name) return &entry.second;
        return nullptr;
    }

    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    friend bool operator==(const AnalyticsParameters&, const AnalyticsParameters&) = default;

private:
    std::vector<std::pair<std::string, Value>> m_entries;
};

}  // namespace engine
