#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/fx/Material.h"
#include "engine/resources/Resources.h"

namespace engine {
class World;
}

namespace game {

// The designer's settings asset, loaded once per run from the resource "GameSetting" (a JSON object
// of the fields below by name; a field it leaves out keeps the default of a new asset). Without the
// resource the defaults are used. A field of the wrong type refuses the whole asset, naming the field.
class GameSetting {
public:
    static constexpr const char* kResourcePath = "GameSetting";

    // One scene style: a theme a run of chapters shares.
    struct SceneStyle {
        // Prefix of this style's level keys: the name followed by the chapter digits is a level key.
        std::string SceneStyleName;
        std::string SkinIcon_1;
        std::string BossLevelName;
        std::string AwardLevelName;
        // Kills needed in this style before its boss level is due.
        int Kill = 10;
        // Level keys a level of this style is drawn from.
        std::vector<std::string> LevelList;
    };

    float CamareMaxAngle_X = 7;
    float CamareMaxAngle_Y = 7;
    float Camare_X_Offect = -5;
    float Camare_Y_Offect = 0;
    float CamareSmoothFactor = 3;
    std::string ABTestTimerTest = "TimerTest";
    std::string ABTestBonusLevel = "BonusLevel";
    std::string ABTestNewLevel = "newlevel";
    glm::vec2 v2_OfflineEarningsTime{300, 21600};
    int i_BulletUnlockTime = 1;
    float f_FollowCameraWaitTime = 2;
    float f_RanerAllDestroy = 30;
    float f_HitDelayed = 0.004f;
    float f_FollowTimeScale = 0.2f;
    float f_BulletFollowTimeScale = 0.03f;
    float f_VibrationAmplitude = 0.5f;
    int f_AdsProb = 10;
    float f_force = 0.5f;
    std::vector<engine::ResourceRef<engine::Material>> dieMaterial;
    float f_PenetrateUnit = 0.5f;
    std::vector<SceneStyle> lis_SceneStyle;
    std::vector<SceneStyle> lis_SceneStyleTestBoss;
    // The ad-quality SDK's application key (a GUID); the command line's --ad-quality-key overrides it.
    std::string AdQualityKey;

    // The settings of the current run, loaded on first use (a refused asset is logged as an error and
    // the defaults are used).
    static GameSetting& Instance();
    // Loads the run's settings into the world, for Instance() to answer. Without the resource: the
    // defaults, true. A resource that cannot be read, or that has a field of the wrong shape, leaves
    // the defaults in force and gives false with one line naming the file and the field in `error`;
    // start-up ends the run on it, as the installation's own files must be sound.
    static bool LoadForRun(engine::World& world, std::string& error);

    // The scene styles in force: lis_SceneStyleTestBoss for the new-level groups C and D (2 and 3),
    // otherwise lis_SceneStyle. Read-only. Without a group, the current world's (NewLevelGroup).
    const std::vector<SceneStyle>& ListSceneStyle() const;
    const std::vector<SceneStyle>& ListSceneStyle(int newLevelGroup) const;

    // --- the resource type
    static std::vector<std::string> Extensions() { return {".json"}; }
    static std::shared_ptr<GameSetting> LoadFile(const std::filesystem::path& file, const std::string& path,
                                                 std::string& error);
    // Reads the fields from JSON text; false with the reason when it is not an object of the right types.
    bool FromJson(const std::string& text, std::string& error);
};

}  // namespace game
