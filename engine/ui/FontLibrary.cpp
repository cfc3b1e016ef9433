/*
 * Resolves family names to loaded faces through fontconfig and caches the results for the life of
 * the process. Family looks in its cache, otherwise has fontconfig match a file and loads it with
 * Font::FromFile. FallbackChain builds on Family and caches whole chains separately. One mutex
 * guards both caches and is not recursive, so it must be free whenever Family is called.
 */
#include "engine/ui/FontLibrary.h"

#include <cstdlib>

#include <fontconfig/fontconfig.h>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"

namespace engine {

namespace {
// On failure returns null with `error` filled in and leaves `matched` alone; the caller presets it
// to the requested name.
std::shared_ptr<Font> MatchFamily(const std::string& family, std::string& matched, std::string& error) {
    // Faces are read into memory on their own, so fontconfig's state is only needed for lookups; it is
    // released at exit so that leak checkers see a clean process.
    static const bool initialised = [] {
        // A static local's initialiser runs once even with several threads, so FcFini is
        // registered at most once.
        const bool ok = FcInit() == FcTrue;
        if (ok) std::atexit([] { FcFini(); });
        return ok;
    }();
    if (!initialised) {
        error = "fontconfig cannot be initialised";
        return nullptr;
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Fontconfig requires both substitution steps before matching: the first applies the
    // configured rules, the second fills in properties still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) {
        error = "no font matches '" + family + "'";
        return nullptr;
    }
    FcChar8* file = nullptr;
    int index = 0;
    FcChar8* matchedFamily = nullptr;
    std::shared_ptr<Font> font;
    // The strings fetched here belong to `match`, so they must be used or copied before it is
    // destroyed below.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        font = Font::FromFile(reinterpret_cast<const char*>(file), index, error);
        if (font && FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch && matchedFamily)
            matched = reinterpret_cast<const char*>(matchedFamily);
    } else {
        error = "the font matched for '" + family + "' has no file";
    }
    FcPatternDestroy(match);
    return font;
}
}  // namespace

FontLibrary& FontLibrary::Instance() {
    static FontLibrary library;
    return library;
}

std::shared_ptr<Font> FontLibrary::Family(const std::string& family) {
    // Held through the load as well, so two threads asking for the same new family cannot both
    // read the file; the second waits and finds the cached face.
    std::lock_guard lock(m_mutex);
    if (auto it = m_byFamily.find(family); it != m_byFamily.end()) return it->second;
    std::string error;
    std::string matched = family;
    std::shared_ptr<Font> font = MatchFamily(family, matched, error);
    if (font)
        font->m_family = matched;
    else
        Log::Warning("font '" + family + "': " + error);
    // A null result is cached too, so a family that failed is neither looked up nor logged again.
    m_byFamily.emplace(family, font);
    return font;
}

std::vector<std::shared_ptr<Font>> FontLibrary::FallbackChain(const std::string& family) {
    {
        // Scoped so that the lock is released before Family takes the same mutex.
        std::lock_guard lock(m_mutex);
        if (auto it = m_chains.find(family); it != m_chains.end()) return it->second;
    }
    std::vector<std::shared_ptr<Font>> chain;
    for (const std::string& f : {family, std::string(kDefaultFamily), std::string(kChineseFamily)}) {
        std::shared_ptr<Font> font = Family(f);
        if (!font) continue;
        bool seen = false;
        // Different names can resolve to one file. Asking for the default family, for example,
        // yields the same face twice, and only the first is kept.
        for (const auto& c : chain)
            seen = seen || c->file() == font->file();
        if (!seen) chain.push_back(font);
    }
    std::lock_guard lock(m_mutex);
    // Another thread may have stored this chain in the meantime; emplace then keeps the earlier
    // entry.
    m_chains.emplace(family, chain);
    return chain;
}

}  // namespace engine
