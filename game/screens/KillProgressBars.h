#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/data/CommonInheritTool.h"
#include "game/data/GameSetting.h"
#include "game/ui/SliderProgressBars.h"

namespace game {

// The win screen's bar of kills made in the current scene style. Filling it schedules the style's
// boss level and moves on to the next style; every fifth ordinary win (with the bonus-level test on)
// schedules the style's bonus level.
//
// Scene-style signs that name no style of the list in force count as style 0; with a single style the
// next style is that style.
class KillProgressBars : public CommonInheritTool {
public:
    engine::Ref<engine::GameObject> go_Main;
    engine::Ref<engine::GameObject> go_Boss;
    engine::Ref<engine::Image> sp_now;
    engine::Ref<engine::Image> sp_next;
    engine::Ref<engine::Animator> bossTips;
    engine::Ref<engine::Animator> bossTips2;
    engine::Ref<SliderProgressBars> progressBars;
    bool b_BossTips = false;
    int Now = 0;
    int Next = 1;
    int kill = 0;

    // Reads the style signs and the kill count into the bar and its icons; with b_BossTips, shows the
    // boss group when a boss level is scheduled and the normal group otherwise.
    void UpdateData();
    // Adds `count` kills, animates the bar to the new total, then runs the bonus-level and style-change
    // steps.
    void AddKill(int count);

    // The two scheduling steps after `total` kills in the current style (the in-game skip button runs
    // them too): the bonus-level count (on when the bonus-level test is on and the level that ended
    // was no bonus level), then the boss level and the change of style once `total` reaches the
    // style's Kill.
    static void ScheduleAfterKills(int total);

    // The style indices the signs hold, made valid for the list in force.
    static int NowStyleIndex();
    static int NextStyleIndex();
    // The current style, or null when the list is empty.
    static const GameSetting::SceneStyle* NowStyle();

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void Awake() override;

private:
    void OnBarArrived(int total);
};

}  // namespace game
