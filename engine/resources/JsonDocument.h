#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The one way the engine and the game read JSON from files and other outside text (templates, scenes,
// settings, remote configuration). Hostile input gives an error, never an exception or a crash:
// nesting deeper than kMaxDepth is refused before parsing (every reader of the tree walks it
// recursively), numbers beyond the double range are refused, and only regular files are read (a
// directory or a FIFO would throw or block for ever).
class JsonDocument {
public:
    static constexpr int kMaxDepth = 64;

    // The parsed value, or none with the reason in `error` (the parser's position included).
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string& error);
    // The whole text of a regular file, or none with the reason.
    static std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, std::string& error);
    // ReadRegularFile, then Parse.
    static std::optional<nlohmann::json> ReadFile(const std::filesystem::path& file, std::string& error);
    // The deepest nesting of arrays and objects in the text, counting up to `limit + 1` at most
    // (strings are skipped, so brackets inside them do not count).
    static int NestingDepth(std::string_view text, int limit = kMaxDepth);
};

}  // namespace engine
