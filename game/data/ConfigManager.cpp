/*
 * Fills the config tables from text resources, once per world. Initialize settles the language,
 * fetches each text through GetConfigText and hands it to its table. The read flag and the
 * language hook live in a world service, so a hook has to be set before Initialize to influence
 * the string table; Reset reads everything again.
 */
#include "game/data/ConfigManager.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "game/data/ACCLevelTemplate.h"
#include "game/data/BulletTemplate.h"
#include "game/data/MapTemplate.h"
#include "game/data/MessageTemplate.h"
#include "game/data/OnlineTemplate.h"
#include "game/data/SignIn30Template.h"
#include "game/data/SignInTemplate.h"
#include "game/data/SoundTemplate.h"
#include "game/data/StringTemplate.h"
#include "game/data/SystemLanguage.h"
#include "game/data/WeaponTemplate.h"

namespace game {

// The match is exact and case-sensitive; any other language gets the plain table.
std::string ConfigManager::StringTableFor(const std::string& language) {
    return language == "chinese" ? "StringTemplate_Chinese" : "StringTemplate";
}

namespace {

struct TablesRead {
    explicit TablesRead(engine::World&) {}
    bool read = false;
    std::function<std::string(const std::string&)> languageConvert;
};

}  // namespace

bool& ConfigManager::s_initialized() { return engine::World::Current().Service<TablesRead>().read; }

std::function<std::string(const std::string&)>& ConfigManager::onLanguageConvert() {
    return engine::World::Current().Service<TablesRead>().languageConvert;
}

void ConfigManager::Initialize() {
    if (s_initialized()) return;
    // Set before the reads, so a nested call returns at once. A table whose text failed to load is
    // not retried until Reset.
    s_initialized() = true;
    std::string language = SystemLanguage::Get();
    // With no hook set, the system language is used unchanged.
    if (const auto& convert = onLanguageConvert()) language = convert(language);

    ACCLevelTemplate::SetSerializeCsv(GetConfigText("ACCLevelTemplate"));
    BulletTemplate::SetSerializeCsv(GetConfigText("BulletTemplate"));
    MapTemplate::SetSerializeCsv(GetConfigText("MapTemplate"));
    MessageTemplate::SetSerializeCsv(GetConfigText("MessageTemplate"));
    OnlineTemplate::SetSerializeCsv(GetConfigText("OnlineTemplate"));
    SignIn30Template::SetSerializeCsv(GetConfigText("SignIn30Template"));
    SignInTemplate::SetSerializeCsv(GetConfigText("SignInTemplate"));
    SoundTemplate::SetSerializeCsv(GetConfigText("SoundTemplate"));
    StringTemplate::SetSerializeCsv(GetConfigText(StringTableFor(language)));
    WeaponTemplate::SetSerializeCsv(GetConfigText("WeaponTemplate"));
}

void ConfigManager::Reset() {
    // The flag is reached through World::Current, so the world is checked first. The language hook
    // survives a reset and is applied again.
    if (!engine::World::CurrentOrNull()) return;
    s_initialized() = false;
    Initialize();
}

// Each failure is logged and gives an empty text, so Initialize goes on to the next table.
std::string ConfigManager::GetConfigText(const std::string& name) {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) {
        engine::Log::Error("table text \"" + name + "\": no world to load resources from");
        return "";
    }
    // Read straight from the file rather than through the resource cache: the text is handed to its
    // table and the resource is not kept.
    const auto file = world->resources().Locate(name, engine::TextAsset::Extensions());
    if (!file) {
        engine::Log::Error("table text \"" + name + "\": resource missing");
        return "";
    }
    std::string error;
    const auto asset = engine::TextAsset::LoadFile(*file, name, error);
    if (!asset) {
        engine::Log::Error("table text \"" + name + "\": " + error);
        return "";
    }
    return asset->text;
}

}  // namespace game
