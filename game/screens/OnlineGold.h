#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/CommonInheritTool.h"
#include "game/ui/SliderProgressBars.h"

namespace game {

// The gold pot: `i_OneGoldCount` gold every `f_OneTime` seconds while the game is in the foreground,
// up to a cap that grows with the chapter at which the fill cycle began. Collecting a large pot asks
// for confirmation first; collecting (or declining the confirmation) starts a new cycle.
//
// The fill is read from the "OnlineEarnings" action timer; time away is taken out of it when the game
// regains focus, and a clock set back before the cycle began reads as an empty pot.
class OnlineGold : public CommonInheritTool {
public:
    static constexpr const char* kCycleTimer = "OnlineEarnings";
    static constexpr const char* kRestKey = "OfflineRestTime";
    static constexpr const char* kLevelKey = "OnlineLevel";
    static constexpr int kConfirmAbove = 5000;

    engine::Ref<engine::Button> btn_Get;
    engine::Ref<SliderProgressBars> progress_One;
    engine::Ref<SliderProgressBars> progress_Max;
    engine::Ref<engine::Text> tx_Gold;
    float f_OneTime = 15;
    int i_OneGoldCount = 50;
    int i_MaxGoldCount = 24000;
    float time = 0;
    float timeOne = 0;
    float timeResidue = 0;
    int i_NowGold = 0;
    int i_OnlineLevel = 1;
    // The game has focus (per world; a new world starts with it).
    static bool b_Online();

    // The cap for a fill cycle begun at chapter `level`, with `levelRows` rows in the level table.
    static int CapFor(int level, int levelRows);

    void UpdateMaxValue();
    void OnClickGet();
    // Empties the pot and begins a new cycle at the current chapter.
    void RestTime();
    void DoDownTime();
    // Focus gained: the time away is taken out of the cycle.
    static void OnlineRestTime();
    // Focus lost: the cycle's time so far is kept.
    static void OfflineRestTime();

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void Start() override;
    void FixedUpdate() override;
};

}  // namespace game
