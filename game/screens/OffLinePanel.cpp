/*
 * Pays gold for time spent outside the game. CloseGame stores the leave moment under kLeaveTimer,
 * and OpenGame reads it back and either runs the sign-in check or, after a short delay, opens the
 * panel with the seconds away. The panel works out its gold once when it starts, and both buttons
 * end in Collect, which pays, clears the timer and calls OpenGame again so the calendar gets its
 * turn. The open panel and calendar are held per world, so repeated focus events do not stack
 * them.
 */
#include "game/data/CurrencyGold.h"
#include "game/screens/OffLinePanel.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"
#include "game/data/Archives.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/GameSetting.h"
#include "game/data/LargeNumberController.h"
#include "game/data/MoneyManager.h"
#include "game/platform/AdManager.h"
#include "game/screens/ScreenUtils.h"
#include "game/screens/SignInPanel.h"
#include "game/services/SoundManager.h"
#include "game/services/TimerManager.h"
#include "game/ui/ParticleFly.h"
#include "game/ui/UGUITipsPanel.h"
#include "game/ui/UIManager.h"

namespace game {

COLOSSUS_COMPONENT(OffLinePanel);

namespace {

// The panels a world has open; a reload that destroys them leaves empty handles.
struct OpenRewardPanels {
    explicit OpenRewardPanels(engine::World&) {}
    engine::Ref<OffLinePanel> offLine;
    engine::Ref<engine::GameObject> signIn;
};

}  // namespace

engine::Ref<OffLinePanel>& OffLinePanel::sOffLinePanel() {
    return engine::World::Current().Service<OpenRewardPanels>().offLine;
}

engine::Ref<engine::GameObject>& OffLinePanel::sSignInPanel() {
    return engine::World::Current().Service<OpenRewardPanels>().signIn;
}

void OffLinePanel::Fields(engine::FieldArchive& archive) {
    UITool::Fields(archive);
    archive.Field("tran_Light", tran_Light);
    archive.Field("tx_Earnings", tx_Earnings);
    archive.Field("btn_Get", btn_Get);
    archive.Field("btn_Ads", btn_Ads);
}

void OffLinePanel::LoadState() {
    UITool::LoadState();
    engine::GameObject& root = *gameObject();
    ScreenUtils::Bind(tx_Earnings, root, "tx_Earnings");
    ScreenUtils::Bind(btn_Get, root, "btn_Get");
    ScreenUtils::Bind(btn_Ads, root, "btn_Ads");
    // A link that is already set is kept; the child is looked up by name only when there is none.
    if (!tran_Light)
        if (engine::GameObject* light = ScreenUtils::ChildObject(root, "tran_Light"))
            tran_Light = light->transform();
}

// Minutes are rounded up and the product is cut to whole gold. At 601 seconds and level 2 that is
// 11 minutes times 2 * 3.2 + 4.8 = 11.2, so 123.2 gives 123 gold.
int OffLinePanel::GoldFor(float seconds, int profitLevel) {
    const float minutes = std::ceil(seconds / 60.0f);
    return static_cast<int>(minutes * (static_cast<float>(profitLevel) * 3.2f + 4.8f));
}

// A stored count of 3 gives level 2. A missing or zero count would give -1 and is held at 0, so
// GoldFor keeps its base rate of 4.8 a minute.
int OffLinePanel::ProfitLevel() {
    return std::max(Archives::GetArchiveCount(ArchivesType::ProfitLevel, 0) - 1, 0);
}

// Losing focus and being paused can both lead here for one absence. The key check keeps the first
// moment, and also the one behind a reward that is still uncollected.
void OffLinePanel::CloseGame() {
    if (!GamePlayerPrefs::HasKey(kLeaveTimer)) GamePlayerPrefs::SetActionTimer(kLeaveTimer, 0);
}

void OffLinePanel::OpenGame() {
    if (!GamePlayerPrefs::HasKey(kLeaveTimer)) {
        SignInCheck();
        return;
    }
    // x is the least time away that earns anything, y the most that is paid for.
    const glm::vec2 bounds = GameSetting::Instance().v2_OfflineEarningsTime;
    float away = static_cast<float>(GamePlayerPrefs::GetActionTimer(kLeaveTimer, 0));
    // Also a clock set back before the leave moment: nothing is owed.
    if (away < bounds.x) {
        SignInCheck();
        // The short absence is dropped, so the next CloseGame can record a new moment.
        GamePlayerPrefs::DeleteKey(kLeaveTimer);
        return;
    }
    away = std::min(away, bounds.y);
    if (UIManager* ui = UIManager::Instance()) ui->ShowMaskTime(1);
    // A panel already on screen keeps the time it was opened with. The leave key stays until
    // Collect.
    if (sOffLinePanel()) return;
    TimerManager* timers = TimerManager::Instance();
    if (!timers) return;
    // A second return within the delay replaces the first one's opening.
    timers->DoKill(TimerId(kOpenTimerId));
    // The open panel is checked again when the delay ends, because one may have appeared since the
    // timer was set.
    if (auto* handler = timers->DoTime(0.7f, [away] {
            if (!sOffLinePanel()) OpenPanel(away);
        }))
        handler->SetId(TimerId(kOpenTimerId));
}

void OffLinePanel::OpenPanel(float seconds) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    engine::ED_1Param<OffLinePanel*> setUp;
    // OfflineTime has to be in place before SuperOnStart, which turns it into gold.
    setUp.Add([seconds](OffLinePanel* panel) { panel->OfflineTime = seconds; });
    sOffLinePanel() =
        ui->Open<OffLinePanel>(kTemplate, UIManager::CanvasTop(), setUp, UIManager::OpenType::FadeIn);
}

// The calendar opens only when none is open and PopupSignInPanel agrees. The handle is stored so
// that later returns to the game find it.
void OffLinePanel::SignInCheck() {
    if (sSignInPanel()) return;
    if (!SignInPanel::PopupSignInPanel()) return;
    sSignInPanel() = ScreenUtils::OpenPlain(kSignInTemplate, UIManager::CanvasTop(), false);
}

void OffLinePanel::SuperOnAwake() {
    if (btn_Get) btn_Get->onClick.Add(this, &OffLinePanel::OnClickGet);
    if (btn_Ads) btn_Ads->onClick.Add(this, &OffLinePanel::OnClickAds);
}

void OffLinePanel::SuperOnStart() {
    if (tran_Light) {
        engine::Ref<engine::Transform> light = tran_Light;
        // The getter and setter both outlive this method, so they share the angle on the heap.
        auto angle = std::make_shared<float>(0.0f);
        engine::Tweens::To<float>(
            [angle] { return *angle; },
            [angle, light](float a) {
                *angle = a;
                // The floor turns the light in whole degrees, 72 of them a second for a full turn
                // in 5 seconds. The handle is tested on each step in case the light goes first.
                if (light)
                    light->SetLocalRotation(glm::angleAxis(glm::radians(std::floor(a)), glm::vec3(0, 0, 1)));
            },
            360.0f, 5.0f)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1)
            .SetId(engine::TweenId(this))
            .SetTarget(tran_Light.Get());
    }
    // The amount is fixed here for the panel's whole life. The text may show it shortened, while
    // Collect pays from goldCount.
    goldCount = GoldFor(OfflineTime, ProfitLevel());
    if (tx_Earnings)
        tx_Earnings->SetText(LargeNumberController::ToText(
            LargeNumberController::ToScientificCountForFloat(static_cast<float>(goldCount))));
}

void OffLinePanel::OnClickGet() {
    Collect(1, "OfflineEarnings");
}

void OffLinePanel::OnClickAds() {
    // Checked before the video starts, so that none is watched for a reward Collect would then
    // refuse.
    if (m_collected) return;
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    // The video can outlast the panel; the handle turns a late answer into a no-op.
    engine::Ref<OffLinePanel> self(this);
    ads->PlayIncentivizedAndTag(
        "OfflineX2", "Gift_Offline",
        [self](bool rewarded) {
            if (self) self->CallBackClickDouble(rewarded);
        },
        nullptr, false, this);
}

void OffLinePanel::CallBackClickDouble(bool rewarded) {
    // A failed video leaves the reward uncollected, so both buttons still work.
    if (!rewarded) {
        UGUITipsPanel::PopupForTemp("@adsfail");
        return;
    }
    Collect(2, "OfflineX2");
}

// Both buttons and the video's answer meet here, and m_collected lets just the first one pay. The
// flag is needed because the panel stays around while it fades out.
void OffLinePanel::Collect(int multiple, const char* label) {
    if (m_collected) return;
    m_collected = true;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect("gold_get");
    const int gold = goldCount * multiple;
    // The time away is spent and the gold paid in one commit at the click; the coins only show it.
    CurrencyGold::HoldBack(gold);
    {
        GamePlayerPrefs::Transaction transaction;
        if (MoneyManager* money = MoneyManager::Instance()) money->Add(MoneyType::Gold, gold, label);
        GamePlayerPrefs::DeleteKey(kLeaveTimer);
    }
    ParticleFly::Fly(transform()->position(), gold, [gold] { CurrencyGold::Release(gold); });
    // The light turns until the fade is over: its tween dies with the panel.
    if (UIManager* ui = UIManager::Instance())
        ui->Close(this, UIManager::CloseType::FadeOutAndDestroy, {}, 0.3f, engine::Ease::Linear);
    else
        DirectDestroy();
    // The fading panel must no longer count as open, or it would block the next offer.
    sOffLinePanel().Reset();
    // Collected: the next check finds no time away and turns to the calendar.
    GamePlayerPrefs::SetActionTimer(kLeaveTimer, 0);
    // This call deletes the fresh timer again in its short-absence branch, leaving the key free
    // for the next CloseGame.
    OpenGame();
}

}  // namespace game
