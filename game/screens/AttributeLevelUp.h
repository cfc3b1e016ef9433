#pragma once

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/ArchivesType.h"
#include "game/data/CommonInheritTool.h"

namespace game {

// A row that raises one of the three player levels (`RangeLevel` damage, `ViewLevel` sight,
// `ProfitLevel` profit) for gold or a rewarded video, on the home screen and in the tutorial. It
// pulses while the next level is affordable; otherwise it shrinks and offers the video. After a level
// bought when the next one is out of reach it may offer five levels for a video (LevelUpAdsPanel):
// the stored chance ("ad_levelUp", in percent) grows by `GameSetting::f_AdsProb` with every roll that
// misses and is reset when the offer opens. Up to the first chapter the row hides itself.
//
// It follows the gold balance and the three levels while it lives, with one subscription each however
// often it starts, and drops all of them when destroyed.
class AttributeLevelUp : public CommonInheritTool {
public:
    static constexpr const char* kFrom = "LevelUp";
    static constexpr const char* kNotEnoughGold = "Not enough golds";
    static constexpr const char* kNeedSight = "Need Sight lv.";

    ArchivesType en_ArchivesType = ArchivesType::RangeLevel;
    engine::Ref<engine::Image> img_icon;
    engine::Ref<engine::Text> tx_price;
    engine::Ref<engine::Text> tx_level;
    engine::Ref<engine::Button> btn_Gold;
    engine::Ref<engine::Button> btn_Ads;
    engine::Ref<engine::Button> btn_un;
    engine::Ref<engine::ParticleSystem> particle;
    engine::ED_Void ED_LevelUpCallback;
    int i_level = 0;
    int i_Price = 0;

    void UpdateLevel();
    void OnClickGlod();
    void OnClickAds();
    void CallbackAds(bool rewarded);
    void LevelUp(int count);
    void OnCloseLevelUpAdsPanel();
    void OnClickUn();
    // The pulse: scales to `to` in 0.5 s after `delay`, then back towards `from`, for ever; tagged
    // with the row's object.
    void MyPingPong(float from, float to, float delay);
    void StopPulse();

    // The rewarded-upgrade roll after a purchase that leaves the next level out of reach: true when
    // the stored chance `p` is at least the drawn whole number r in 0..99 (the chance is then reset);
    // otherwise the chance grows by `f_AdsProb`.
    static bool RollOffer();

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void PlayEffect();
};

}  // namespace game
