#pragma once

#include <functional>
#include <string>

namespace game {

// Fetches the texts of the ten tables from the engine's resources, once per world, choosing the
// string table by the language (`VornUtils::GetLanguage`). The tables parse their text on first use.
class ConfigManager {
public:
    // Optional mapping of the language name before the string table is chosen, for the current world;
    // the game never sets it.
    static std::function<std::string(const std::string&)>& onLanguageConvert();

    // Fetches every table text and hands it to its table; later calls do nothing. The order is fixed:
    // ACCLevelTemplate, BulletTemplate, MapTemplate, MessageTemplate, OnlineTemplate, SignIn30Template,
    // SignInTemplate, SoundTemplate, the string table ("StringTemplate_Chinese" when the language is
    // "chinese", else "StringTemplate"), WeaponTemplate.
    static void Initialize();
    // Forgets the fetch and fetches again; every table is parsed afresh on its next use.
    static void Reset();
    static bool IsInitialized() { return s_initialized(); }

    // The text of the text resource `name` of the current world, read without keeping the resource
    // cached. A missing resource is logged and yields "" (an empty table).
    static std::string GetConfigText(const std::string& name);

    // The resource name of the string table for a language name.
    static std::string StringTableFor(const std::string& language);

private:
    // Whether the current world has read its tables (per world: a new world reads them again).
    static bool& s_initialized();
};

}  // namespace game
