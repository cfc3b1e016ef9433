#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/CommonInheritTool.h"

namespace game {

// The home screen's shortcut to the timed gifts: it counts down to the first gift not claimed today
// and then reads "@receive" (the animation bool "b_timeend" marks a gift that can be claimed). It is
// hidden up to the second chapter and once every gift of the day is claimed. A tap opens the gift list;
// when the list closes the shortcut looks again.
class OnlineTips : public CommonInheritTool {
public:
    engine::Ref<engine::Animator> an_self;
    engine::Ref<engine::Text> tx_time;
    engine::Ref<engine::Button> btn_Panel;
    std::string timekey;

    void InitOnlineData();
    void UpdateTime();
    void OnClickOpenPanel();

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void Start() override;
    void Update() override;

private:
    bool m_counting = false;
    double m_nextRefresh = 0;
};

}  // namespace game
