/*
 * Fills a settings object from JSON text and keeps one for the current world. LoadFile reads the
 * bytes and hands them to FromJson, which sets the fields through small readers; a wrong type or
 * an unfit number mostly ends the load with a message. Instance asks the world's resources on
 * first use and falls back to the built-in defaults, and ListSceneStyle picks one of two style
 * lists by test group.
 */
#include "game/app/GameSetting.h"

#include <optional>
#include <stdexcept>
#include <type_traits>

#include "engine/resources/JsonDocument.h"
#include "engine/resources/JsonFieldReader.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"

namespace game {

namespace {

// The run's settings: the loaded asset, or the defaults when there is none.
struct SettingSlot {
    // The world is accepted but not used; the slot starts empty and Instance fills it.
    explicit SettingSlot(engine::World&) {}
    std::shared_ptr<GameSetting> setting;
};

// A missing or null name leaves the field as it was, which is how defaults survive a partial file.
// A glm::vec2 goes to the overload below, since a plain function wins over a template on an equal
// match.
template <class T>
void Read(const nlohmann::json& j, const char* name, T& field) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    // bool counts as arithmetic in C++, so it is excluded by name and read by get, which accepts
    // only true or false.
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        // A value the field cannot hold (1e30 in an int) is an error, not an undefined conversion.
        const std::optional<T> n = it->is_number() ? engine::JsonFieldReader::NumberOf<T>(*it) : std::nullopt;
        if (!n) throw std::invalid_argument(std::string("'") + name + "' should be a number in range");
        field = *n;
    } else {
        field = it->get<T>();
    }
}

// Both numbers are read before the field is touched, so [10, "x"] throws on the second and leaves
// the field unchanged. A value that is too short or no array throws from at; extra elements are
// ignored, so [10, 20, 30] gives (10, 20).
void Read(const nlohmann::json& j, const char* name, glm::vec2& field) {
    if (auto it = j.find(name); it != j.end() && !it->is_null()) {
        float xy[2];
        for (std::size_t i = 0; i < 2; ++i) {
            const nlohmann::json& e = it->at(i);
            const std::optional<float> n = e.is_number() ? engine::JsonFieldReader::NumberOf<float>(e) : std::nullopt;
            if (!n) throw std::invalid_argument(std::string("'") + name + "' should be 2 numbers in range");
            xy[i] = *n;
        }
        field = glm::vec2(xy[0], xy[1]);
    }
}

// Unlike Read, a missing or null name gives an empty list. Within an entry, absent names keep the
// defaults of SceneStyle, and each entry adds one style, so positions match the file.
std::vector<GameSetting::SceneStyle> ReadStyles(const nlohmann::json& j, const char* name) {
    std::vector<GameSetting::SceneStyle> styles;
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return styles;
    for (const auto& s : *it) {
        GameSetting::SceneStyle style;
        Read(s, "SceneStyleName", style.SceneStyleName);
        Read(s, "SkinIcon_1", style.SkinIcon_1);
        Read(s, "BossLevelName", style.BossLevelName);
        Read(s, "AwardLevelName", style.AwardLevelName);
        Read(s, "Kill", style.Kill);
        Read(s, "LevelList", style.LevelList);
        styles.push_back(std::move(style));
    }
    return styles;
}

}  // namespace

GameSetting& GameSetting::Instance() {
    engine::World& world = engine::World::Current();
    SettingSlot& slot = world.Service<SettingSlot>();
    if (!slot.setting) {
        slot.setting = world.resources().Load<GameSetting>(kResourcePath);
        // Storing the defaults also means that a failed load is not tried again on later calls for
        // this slot.
        if (!slot.setting) slot.setting = std::make_shared<GameSetting>();
    }
    return *slot.setting;
}

// The group is asked for on each call, so the chosen list can change during a run. With no
// NewLevelGroup installed, group 0 selects lis_SceneStyle.
const std::vector<GameSetting::SceneStyle>& GameSetting::ListSceneStyle() const {
    return ListSceneStyle(NewLevelGroup ? NewLevelGroup() : 0);
}

const std::vector<GameSetting::SceneStyle>& GameSetting::ListSceneStyle(int newLevelGroup) const {
    constexpr int kGroupC = 2;
    constexpr int kGroupD = 3;
    // Groups 2 and 3 get lis_SceneStyleTestBoss; any other number, such as 0, 1 or 4, gets
    // lis_SceneStyle.
    return newLevelGroup == kGroupC || newLevelGroup == kGroupD ? lis_SceneStyleTestBoss : lis_SceneStyle;
}

// Fields are written one after another, so a false result can leave the earlier ones already
// changed; a caller should discard the object then, as LoadFile does.
bool GameSetting::FromJson(const std::string& text, std::string& error) {
    try {
        std::optional<nlohmann::json> parsed = engine::JsonDocument::Parse(text, error);
        if (!parsed) return false;
        const nlohmann::json& j = *parsed;
        // Looking up a name in a JSON array finds nothing, so without this test such a file would
        // pass as one with every setting missing.
        if (!j.is_object()) {
            error = "the settings are not a JSON object";
            return false;
        }
        Read(j, "CamareMaxAngle_X", CamareMaxAngle_X);
        Read(j, "CamareMaxAngle_Y", CamareMaxAngle_Y);
        Read(j, "Camare_X_Offect", Camare_X_Offect);
        Read(j, "Camare_Y_Offect", Camare_Y_Offect);
        Read(j, "CamareSmoothFactor", CamareSmoothFactor);
        Read(j, "ABTestTimerTest", ABTestTimerTest);
        Read(j, "ABTestBonusLevel", ABTestBonusLevel);
        Read(j, "ABTestNewLevel", ABTestNewLevel);
        Read(j, "v2_OfflineEarningsTime", v2_OfflineEarningsTime);
        Read(j, "i_BulletUnlockTime", i_BulletUnlockTime);
        Read(j, "f_FollowCameraWaitTime", f_FollowCameraWaitTime);
        Read(j, "f_RanerAllDestroy", f_RanerAllDestroy);
        Read(j, "f_HitDelayed", f_HitDelayed);
        Read(j, "f_FollowTimeScale", f_FollowTimeScale);
        Read(j, "f_BulletFollowTimeScale", f_BulletFollowTimeScale);
        Read(j, "f_VibrationAmplitude", f_VibrationAmplitude);
        Read(j, "f_AdsProb", f_AdsProb);
        Read(j, "f_force", f_force);
        if (auto it = j.find("dieMaterial"); it != j.end() && it->is_array()) {
            // The file's list replaces the present one instead of adding to it, and an empty array
            // leaves it empty. A value that is no array is passed over.
            dieMaterial.clear();
            for (const auto& path : *it)
                dieMaterial.emplace_back(path.get<std::string>());
        }
        Read(j, "f_PenetrateUnit", f_PenetrateUnit);
        // Assigned even when the name is missing, which empties the list, while the Read calls
        // keep their field.
        lis_SceneStyle = ReadStyles(j, "lis_SceneStyle");
        lis_SceneStyleTestBoss = ReadStyles(j, "lis_SceneStyleTestBoss");
        Read(j, "AdQualityKey", AdQualityKey);
        return true;
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return false;
    } catch (const std::invalid_argument& e) {
        // Comes from the number checks in the two Read functions; the handler above takes the
        // library's own errors, such as a wrong type.
        error = e.what();
        return false;
    }
}

std::shared_ptr<GameSetting> GameSetting::LoadFile(const std::filesystem::path& file, const std::string&,
                                                   std::string& error) {
    // Binary mode hands the parser the file's bytes without line-end translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the file";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto setting = std::make_shared<GameSetting>();
    if (!setting->FromJson(text.str(), error)) return nullptr;
    return setting;
}

}  // namespace game
