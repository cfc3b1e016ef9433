#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class Font;

// The system's fonts, found through fontconfig by family name and loaded once per process (fonts are
// read-only system data, shared by every world; the library is safe to use from any thread).
// Nothing is shipped with the game: DejaVu Sans is the default face and WenQuanYi Micro Hei covers
// Chinese; a text falls back along `FallbackChain` for every character its own face lacks.
class FontLibrary {
public:
    static constexpr const char* kDefaultFamily = "DejaVu Sans";
    static constexpr const char* kChineseFamily = "WenQuanYi Micro Hei";

    static FontLibrary& Instance();

    // The face fontconfig matches for the family (its closest substitute when the family is not
    // installed); null when no font can be found or read at all (logged once per family).
    std::shared_ptr<Font> Family(const std::string& family);
    // The faces tried in order for a text asking for `family`: that one, then the default and the
    // Chinese face; missing faces are left out.
    std::vector<std::shared_ptr<Font>> FallbackChain(const std::string& family);

private:
    FontLibrary() = default;
    std::mutex m_mutex;
    std::map<std::string, std::shared_ptr<Font>> m_byFamily;
    std::map<std::string, std::vector<std::shared_ptr<Font>>> m_chains;
};

}  // namespace engine
