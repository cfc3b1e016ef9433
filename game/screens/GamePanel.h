#pragma once

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Callbacks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/LevelMap.h"
#include "game/services/TimerId.h"
#include "game/ui/SliderProgressBars.h"
#include "game/ui/UITool.h"

namespace game {

class MapController;

// The in-game overlay ("UI/Prefabs/GamePanel"): the target count, the level's time limit (a bonus
// level's own, else the timer test group's), restart and skip buttons, the lost protection targets and
// the two reward-weapon buttons. The countdown ends a bonus level as a win and any other as a loss; it
// stops when the overlay goes.
class GamePanel : public UITool {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/GamePanel";
    // The reward-weapon button placed under go_Rpg (for "rpg") and go_Det (for "det") when the overlay
    // is made.
    static constexpr const char* kRpgButtonTemplate = "UI/Prefabs/RPGButton";
    static constexpr float kWarningSeconds = 5;

    engine::ED_Void ED_OnNext;
    LevelMap* mapController = nullptr;
    float f_Tiemdown = 0;

    engine::Ref<engine::Button> btn_rest;
    engine::Ref<engine::Button> btn_next;
    engine::Ref<engine::Text> tx_max;
    engine::Ref<engine::Text> tx_time;
    engine::Ref<engine::Animator> an_time;
    engine::Ref<engine::GameObject> go_Rpg;
    engine::Ref<engine::GameObject> go_Det;
    engine::Ref<SliderProgressBars> progressBars;
    engine::Ref<engine::Image> sp_LoseIcon;

    void LoadMapData(LevelMap& map);
    // The level's scene controller; the overlay keeps its own view of it.
    void LoadMapData(MapController& map);
    void TimeDown();
    void OnClickRest();
    void OnClickNext();
    bool TimerRunning() const { return m_timerRunning; }

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void SuperOnAwake() override;
    void SuperOnStart() override {}
    void OnDestroy() override;

private:
    // The level, while it still exists.
    LevelMap* Map() const;
    void StopTimer();
    void PlaceRewardButton(engine::GameObject* holder, const char* weaponKey);

    engine::Ref<engine::Object> m_mapLife;
    std::unique_ptr<LevelMap> m_ownedMap;
    bool m_timerRunning = false;
    TimerId m_timerId;
};

}  // namespace game
