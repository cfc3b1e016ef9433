#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Transform.h"

namespace game {

// The platform layer's small utility set: the language, click debouncing, the settings switches and the
// child finders the authoring steps use.
class VornUtils {
public:
    // The language's name in lower case ("english", "chinese", "japanese"...): the one set with
    // SetLanguage, else the system locale's. Simplified Chinese is reported as "chinese".
    static std::string GetLanguage();

    // Chooses the language for the current world (the command line's --lang): a language name in any
    // letter case ("Chinese", "chinesesimplified", "english") or a locale code ("zh_CN.UTF-8", "en").
    // Null goes back to the system locale. Without a world there is nothing to choose for.
    static void SetLanguage(std::optional<std::string> language);

    // The language name of a locale code such as "zh_CN.UTF-8", "zh-Hans", "en_US" or "C";
    // "unknown" for a code it does not know. A code of a language name is taken as that name.
    static std::string LanguageFromLocale(std::string_view locale);

    // The system locale code: LC_ALL, then LC_MESSAGES, then LANG; "" when none is set.
    static std::string SystemLocale();

    // True when more than `t` seconds of real time since start have passed since the last true answer
    // for `key`, and then records now as that answer; the first call for a key is true. Buttons debounce
    // with CanClick("click", 0.5).
    static bool CanClick(const std::string& key, float t);

    // The settings switches: music and sound effects on (the negations of the stored mute switches),
    // vibration on (the haptics switch).
    static bool IsOpenMusicEffect();
    static bool IsOpenSoundEffect();
    static bool IsOpenVibrateEffect();

    // The first descendant of `parent` (not itself; depth-first, inactive ones included) named `name`;
    // null when there is none or no parent.
    static engine::Transform* FindChild(const engine::Transform* parent, std::string_view name);
    static engine::GameObject* FindChildObject(const engine::Transform* parent, std::string_view name) {
        engine::Transform* found = FindChild(parent, name);
        return found ? found->gameObject() : nullptr;
    }
    // The component T on that descendant; null when either is missing.
    template <class T>
    static T* FindChild(const engine::Transform* parent, std::string_view name) {
        engine::Transform* found = FindChild(parent, name);
        return found ? found->gameObject()->GetComponent<T>() : nullptr;
    }
};

}  // namespace game
