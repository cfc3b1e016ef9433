#pragma once

#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/WeaponTemplate.h"
#include "game/screens/KillProgressBars.h"
#include "game/ui/SliderProgressBars.h"
#include "game/ui/UITool.h"

namespace game {

// The win screen ("UI/Prefabs/WinPanel_B", and "UI/Prefabs/WinPanel_D" with the penetration result).
// It counts up the level's gold, swings a pointer over seven multiplier labels for a rewarded ad,
// advances the awaited weapon's parts and the scene's kill progress, may offer a new weapon or a newly
// unlocked ammunition, and hands back through ED_OnNext once the gold flight lands. It does not close
// itself.
//
// The win's gold is never only on screen: the level's end stores it as a pending reward at x1 in the
// commit that advances the chapter; Next (x1) or the rewarded video (the multiplier) pays the final
// amount and clears the pending reward in one commit at the click, and the flight only shows it (the
// counters hold the new balance back until the coins land). A start that finds a pending reward, left
// by a quit or a kill on this screen, pays it at x1.
//
// The opener sets the inputs in the open callback. While the panel is up the frame rate is capped at
// 30 and shadows are off; leaving restores both.
class WinPanel : public UITool {
public:
    static constexpr const char* kTemplateB = "UI/Prefabs/WinPanel_B";
    static constexpr const char* kTemplateD = "UI/Prefabs/WinPanel_D";
    static constexpr const char* kUnlockChapterKey = "PopupBulletUnlockChapter";
    static constexpr const char* kPendingRewardKey = "WinRewardPending";
    static constexpr float kPointerSwing = 300;

    // The x1 gold of a win: the level's gold times the penetration multiplier (1 + unit x penetrations,
    // at most 2).
    static float PenetrateFactor(int penetrate);
    static int BaseGoldOf(int characterGold, int shatterGold, int penetrate);
    // Stores `gold` as the pending win reward (inside the caller's commit of the level's end).
    static void StorePendingReward(int gold);
    // The pending win reward, 0 when there is none.
    static int PendingReward();
    // Pays a pending win reward at x1 and clears it, in one commit; nothing when there is none.
    static void PayPendingReward();

    // --- inputs
    int i_characterGold = 0;
    int i_shatterGold = 0;
    int i_KillCount = 0;
    int i_Penetrate = 0;
    engine::ED_Void ED_OnNext;

    // --- state
    float f_Penetrate = 1;
    bool b_next = false;
    bool b_move = false;
    float tempRankNo = 0;
    int tempPosNo = 0;
    int oldFrame = -1;
    engine::ShadowQuality oldShadow = engine::ShadowQuality::All;

    // --- template references
    engine::Ref<engine::RawImage> RawBg;
    engine::Ref<engine::Button> btn_Next;
    engine::Ref<engine::Button> btn_Ads;
    engine::Ref<engine::Text> tx_level;
    engine::Ref<engine::Text> tx_character;
    engine::Ref<engine::Text> tx_shatter;
    engine::Ref<engine::Text> tx_all;
    engine::Ref<engine::Text> tx_RrewardNumberText;
    engine::Ref<engine::Text> tx_penetrate;
    engine::Ref<engine::GameObject> go_WeaponExp;
    engine::Ref<SliderProgressBars> slider_WeaponExp;
    engine::Ref<engine::Image> img_fill;
    engine::Ref<engine::Image> img_bg_1;
    engine::Ref<engine::Image> img_bg_2;
    engine::Ref<engine::RectTransform> mPointRectTrans;
    std::vector<engine::Ref<engine::RectTransform>> numberTextList;
    engine::Ref<KillProgressBars> KillProgress;

    void OnClickNext();
    void OnClickAds();
    void CallBackClickDouble(bool rewarded);
    void DoNext();
    void WeaponExp();
    void OnTweenEnd(WeaponTemplate::RowPtr temp_weapon, int count);
    void PopupBullet();
    // The multiplier and label index under the pointer's horizontal position.
    float GetCurrentRank() const;
    int GetCurrentPosNo() const;
    static float RankAt(float x);
    static int PosNoAt(float x);

    // The gold the player leaves with: without the ad, and with the multiplier under the pointer.
    int BaseGold() const;
    int AdGold() const;

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void SuperOnAwake() override;
    void SuperOnStart() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartPointer();
    void StopPointer();
    void MoveLabel(int index, float height, float duration);
    void HideLeaveButtons();
    bool BulletCheckDue() const;
    void ShowNext();
    // Pays `gold` and clears the pending reward in one commit, then flies `particles` coins; the
    // counters show the new balance when they land, and the panel hands back then.
    void PayAndFly(int gold, int particles, const char* from);

    bool m_restored = true;
    bool m_labelsReturning = false;
    bool m_paid = false;
    bool m_nextDue = false;  // the second before Next shows is over
};

}  // namespace game
