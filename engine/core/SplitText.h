#pragma once

#include <string_view>
#include <vector>

namespace engine {

// The pieces of `text` between occurrences of `separator`, empty pieces included: "a,,b" gives
// "a", "", "b" and "" gives one empty piece. The pieces view `text`, which must outlive them.
inline std::vector<std::string_view> SplitText(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    if (separator.empty()) {
        parts.push_back(text);
        return parts;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

}  // namespace engine
