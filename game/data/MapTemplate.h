#pragma once

#include <string>

#include "game/data/ConfigTable.h"

namespace game {

// One row per level, keyed by the level key the level choice builds (a scene style's name and
// the chapter digits, a style's boss or bonus key, or an entry of a style's level list).
class MapTemplate : public ConfigTable<MapTemplate> {
public:
    static constexpr const char* kTableName = "MapTemplate";

    int CameraType = 0;
    int ABTest = 0;
    bool IsBoss = false;
    int LevelIndex = 0;
    std::string LevelPrefab;
    int SceneType = 0;
    int Gold = 0;
    std::string Icon;
    std::string strName;
    std::string strData;
    std::string strTips;
    float NodexRotY = 0;
    std::string NodePrefab;
    bool IsTreasureBox = false;
    int TreasureBoxGold = 0;

    template <class V>
    void Columns(V& v) {
        v("CameraType", CameraType);
        v("ABTest", ABTest);
        v("IsBoss", IsBoss);
        v("LevelIndex", LevelIndex);
        v("LevelPrefab", LevelPrefab);
        v("SceneType", SceneType);
        v("Gold", Gold);
        v("Icon", Icon);
        v("strName", strName);
        v("strData", strData);
        v("strTips", strTips);
        v("NodexRotY", NodexRotY);
        v("NodePrefab", NodePrefab);
        v("IsTreasureBox", IsTreasureBox);
        v("TreasureBoxGold", TreasureBoxGold);
    }
};

}  // namespace game
