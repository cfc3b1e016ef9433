/*
 * Adapts a MapController to the LevelMap interface by forwarding each call through a checked
 * reference. When that reference is empty, queries answer with null, zero or false and the win and
 * lose calls do nothing, so callers need no check of their own.
 */
#pragma once

#include "engine/core/Ref.h"
#include "game/level/LevelMap.h"
#include "game/level/MapController.h"

namespace game {

// The level's scene controller as the in-game overlay sees it.
class MapControllerLevel : public LevelMap {
public:
    explicit MapControllerLevel(MapController& map) : m_map(&map) {}

    const engine::Object* LevelObject() const override { return m_map.Get(); }
    int TargetCount() const override { return m_map ? m_map->i_TargetCount : 0; }
    bool IsAwardLevel() const override { return m_map && m_map->b_award; }
    float AwardGameTime() const override { return m_map ? m_map->AwardGameTime : 0.0f; }
    // Adds up four separate lists, so 2 giants, 1 flying giant and 1 siren count as 4.
    int GiantCount() const override {
        if (!m_map) return 0;
        return static_cast<int>(m_map->lis_Giants.size() + m_map->lis_GiantFlys.size() +
                                m_map->lis_CharacterKingKong.size() + m_map->lis_CharacterSiren.size());
    }
    void GameWin() override {
        if (m_map) m_map->GameWin();
    }
    void GameLose() override {
        if (m_map) m_map->GameLose();
    }

private:
    engine::Ref<MapController> m_map;
};

}  // namespace game
