/*
 * Turns a file or a text into a JSON value through successive checks: the file's type, the
 * reading, the nesting depth, then the parser. Each step that fails fills `error` and returns
 * nothing, so ReadFile can pass on the first failure as it stands. On success `error` is left
 * untouched, so the returned optional is what tells success.
 */
#include "engine/resources/JsonDocument.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

int JsonDocument::NestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            // Stops at the first level too deep: "[[[" with a limit of 2 returns 3 without reading
            // on.
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

std::optional<nlohmann::json> JsonDocument::Parse(std::string_view text, std::string& error) {
    if (NestingDepth(text) > kMaxDepth) {
        error = "JSON nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = std::string("malformed JSON: ") + e.what();
    } catch (const nlohmann::json::exception& e) {
        // A number beyond the double range ("1e999") is the parser's out-of-range error.
        error = std::string("unreadable JSON: ") + e.what();
    }
    return std::nullopt;
}

std::optional<std::string> JsonDocument::ReadRegularFile(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    // Tested before `ec`, so a missing file gets its own message whether or not the library also
    // sets an error code.
    if (status.type() == std::filesystem::file_type::not_found) {
        error = "no such file";
        return std::nullopt;
    }
    if (ec) {
        error = "cannot open the file: " + ec.message();
        return std::nullopt;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        error = status.type() == std::filesystem::file_type::directory ? "a folder, not a file"
                                                                       : "not a regular file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    // Only a real read error counts. An empty file gives an empty text here, which Parse then
    // reports as malformed.
    if (in.bad()) {
        error = "cannot read the file";
        return std::nullopt;
    }
    return std::move(ss).str();
}

std::optional<nlohmann::json> JsonDocument::ReadFile(const std::filesystem::path& file, std::string& error) {
    const std::optional<std::string> text = ReadRegularFile(file, error);
    if (!text) return std::nullopt;
    return Parse(*text, error);
}

}  // namespace engine
