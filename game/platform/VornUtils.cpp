/*
 * Resolves the game's language, debounces clicks and reports the sound and vibration switches. The
 * chosen language and the click times are services of the current world. GetLanguage prefers the
 * choice stored by SetLanguage, else it derives a name from the environment's locale. Without a
 * world, a choice is ignored and each click is accepted.
 */
#include "game/platform/VornUtils.h"

#include <array>
#include <cstdlib>
#include <map>
#include <utility>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/services/Haptics.h"
#include "game/services/SoundManager.h"

namespace game {
namespace {

// Changes ASCII letters only, so other bytes pass through and the result does not depend on the C
// locale.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Language names as the platform reports them, and the ISO 639-1 codes that map to them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 24> kLanguages{{
    {"af", "afrikaans"}, {"ar", "arabic"},    {"cs", "czech"},      {"da", "danish"},  {"de", "german"},
    {"el", "greek"},     {"en", "english"},   {"es", "spanish"},    {"fi", "finnish"}, {"fr", "french"},
    {"he", "hebrew"},    {"hu", "hungarian"}, {"id", "indonesian"}, {"it", "italian"}, {"ja", "japanese"},
    {"ko", "korean"},    {"nl", "dutch"},     {"no", "norwegian"},  {"pl", "polish"},  {"pt", "portuguese"},
    {"ru", "russian"},   {"sv", "swedish"},   {"th", "thai"},       {"tr", "turkish"},
}};

// The real time of each key's last accepted click, for the run.
struct ClickTimes {
    explicit ClickTimes(engine::World&) {}
    std::map<std::string, double, std::less<>> last;
};

// "chinesesimplified" and plain "chinese" are one language for the game.
std::string Canonical(std::string name) {
    return name == "chinesesimplified" ? "chinese" : name;
}

}  // namespace

std::string VornUtils::SystemLocale() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        // A variable set to empty text counts as unset, and the next one is tried.
        if (value && *value) return value;
    }
    return "";
}

std::string VornUtils::LanguageFromLocale(std::string_view locale) {
    std::string code = Lower(locale);
    // Drop the encoding and modifier ("zh_cn.utf-8@pinyin" -> "zh_cn").
    if (const auto cut = code.find_first_of(".@"); cut != std::string::npos) code.resize(cut);
    // "C" and "POSIX" name no language. The test follows the cut, so "C.UTF-8" is English too.
    if (code.empty() || code == "c" || code == "posix") return "english";
    const auto sep = code.find_first_of("_-");
    // "pt_BR.UTF-8" is "pt_br" by now and splits into "pt" and "br"; without a separator the whole
    // code is the language.
    const std::string language = code.substr(0, sep);
    const std::string region = sep == std::string::npos ? "" : code.substr(sep + 1);
    // Chinese is decided before the table because it needs the region: "zh-Hant" and "zh_TW" are
    // traditional, "zh" and "zh_SG" plain "chinese".
    if (language == "zh") {
        if (region == "tw" || region == "hk" || region == "mo" || region == "hant")
            return "chinesetraditional";
        return "chinese";
    }
    for (const auto& [iso, name] : kLanguages)
        if (language == iso) return std::string(name);
    // The second pass accepts full names, such as "german", and compares the whole code, not just
    // its first part.
    for (const auto& [iso, name] : kLanguages)
        if (code == name) return std::string(name);
    if (code == "chinese" || code == "chinesesimplified") return "chinese";
    if (code == "chinesetraditional") return code;
    return "unknown";
}

namespace {

// The language chosen for a world; none means the system locale's.
struct ChosenLanguage {
    explicit ChosenLanguage(engine::World&) {}
    std::optional<std::string> language;
};

}  // namespace

void VornUtils::SetLanguage(std::optional<std::string> language) {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return;
    std::optional<std::string>& chosen = world->Service<ChosenLanguage>().language;
    if (!language) {
        chosen.reset();
        return;
    }
    const std::string lower = Lower(*language);
    // A bare language name stays as given; anything else is read as a locale code.
    const std::string fromLocale = LanguageFromLocale(lower);
    // A name the tables lack is kept in lower case: "Vietnamese" is stored as "vietnamese", while
    // "zh_CN.UTF-8" becomes "chinese".
    chosen = Canonical(fromLocale == "unknown" ? lower : fromLocale);
}

std::string VornUtils::GetLanguage() {
    // FindService can yield null, which means the same as no choice: the locale decides.
    if (const engine::World* world = engine::World::CurrentOrNull())
        if (const ChosenLanguage* chosen = world->FindService<ChosenLanguage>(); chosen && chosen->language)
            return *chosen->language;
    return Canonical(LanguageFromLocale(SystemLocale()));
}

bool VornUtils::CanClick(const std::string& key, float t) {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return true;
    const double now = world->time().realtimeSinceStartup();
    auto& last = world->Service<ClickTimes>().last;
    const auto it = last.find(key);
    // Refused clicks do not move the stored time, so steady tapping still gets through. With t =
    // 0.5 and a click accepted at 10.0, 10.3 and exactly 10.5 are refused and 10.6 passes. Real
    // time keeps this working while the time scale is 0.
    if (it != last.end() && !(now - it->second > engine::Time::Seconds(t))) return false;
    last[key] = now;
    return true;
}

bool VornUtils::IsOpenMusicEffect() {
    return !SoundManager::IsBackgroundMute();
}

bool VornUtils::IsOpenSoundEffect() {
    return !SoundManager::IsSoundEffectMute();
}

bool VornUtils::IsOpenVibrateEffect() {
    // Asks the installed haptics, so with a registered facade this is the facade's own switch.
    return Haptics::Current().CanTapticImpact();
}

engine::Transform* VornUtils::FindChild(const engine::Transform* parent, std::string_view name) {
    return parent ? parent->FindDeep(name) : nullptr;
}

}  // namespace game
