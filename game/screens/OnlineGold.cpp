/*
 * Fills a gold pot from a stored timer instead of adding to a counter, so the amount can be
 * recomputed at any moment. DoDownTime turns the elapsed time into gold and refreshes the bars.
 * OnClickGet pays a small pot at once and hands a large one to OnlineBPanel, and both ways end in
 * RestTime, which begins the next cycle. The two static focus methods save the elapsed time and
 * put it back, so that time away does not fill the pot.
 */
#include "game/data/CurrencyGold.h"
#include "game/screens/OnlineGold.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <cmath>

#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/data/GameManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/MapTemplate.h"
#include "game/data/MoneyManager.h"
#include "game/screens/OnlineBPanel.h"
#include "game/screens/ScreenUtils.h"
#include "game/services/SoundManager.h"
#include "game/ui/ParticleFly.h"
#include "game/ui/UIManager.h"

namespace game {

COLOSSUS_COMPONENT(OnlineGold);

namespace {

// Whether the world's game has focus: the pot fills only then.
struct Focus {
    explicit Focus(engine::World&) {}
    bool online = true;
};

}  // namespace

// With no current world the answer is true, so this can be asked at any time.
bool OnlineGold::b_Online() {
    engine::World* world = engine::World::CurrentOrNull();
    return !world || world->Service<Focus>().online;
}

void OnlineGold::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("btn_Get", btn_Get);
    archive.Field("progress_One", progress_One);
    archive.Field("progress_Max", progress_Max);
    archive.Field("tx_Gold", tx_Gold);
    archive.Field("f_OneTime", f_OneTime);
    archive.Field("i_OneGoldCount", i_OneGoldCount);
}

void OnlineGold::LoadState() {
    CommonInheritTool::LoadState();
    engine::GameObject& root = *gameObject();
    ScreenUtils::Bind(btn_Get, root, "btn_Get");
    ScreenUtils::Bind(progress_One, root, "progress_One");
    ScreenUtils::Bind(progress_Max, root, "progress_Max");
    ScreenUtils::Bind(tx_Gold, root, "tx_Gold");
}

// The cap is a line per chapter band, tripled and rounded down to a full hundred. Chapter 5 gives
// 100 + 5 * 20 = 200, so 600; chapter 11 gives -500 + 11 * 80 = 380, tripled to 1140, so 1100.
// Chapters past the level table get the flat 36000, which is tested before the bands.
int OnlineGold::CapFor(int level, int levelRows) {
    if (level > levelRows) return 36000;
    int b = 100, c = 20;
    if (level > 30) {
        b = -13400, c = 600;
    } else if (level > 20) {
        b = -5900, c = 350;
    } else if (level > 10) {
        b = -500, c = 80;
    }
    return ((b + level * c) * 3 / 100) * 100;
}

void OnlineGold::Start() {
    if (btn_Get) btn_Get->onClick.Add(this, &OnlineGold::OnClickGet);
    // The cap comes first because DoDownTime compares the gold with it.
    UpdateMaxValue();
    DoDownTime();
}

void OnlineGold::FixedUpdate() {
    // The stored timer keeps running while focus is lost and is corrected only on return. Reading
    // it before then would count the time away, and a pot once seen as full stays full until
    // RestTime.
    if (b_Online()) DoDownTime();
}

void OnlineGold::UpdateMaxValue() {
    // The chapter stored when the cycle began decides the cap, so winning levels meanwhile does
    // not raise it before the next RestTime. The current chapter is passed as the default.
    i_OnlineLevel = GamePlayerPrefs::GetCount(kLevelKey, GameManager::Inst().Chapter());
    i_MaxGoldCount = CapFor(i_OnlineLevel, static_cast<int>(MapTemplate::Lis().size()));
    if (progress_Max) progress_Max->MaxValue = static_cast<float>(i_MaxGoldCount);
}

void OnlineGold::DoDownTime() {
    // A full pot no longer reads the timer. Only RestTime, by zeroing i_NowGold, gets it out of
    // this branch.
    if (i_NowGold >= i_MaxGoldCount) {
        if (progress_One) progress_One->SetValue(progress_One->MaxValue);
        if (progress_Max) progress_Max->SetValue(static_cast<float>(i_MaxGoldCount));
        if (tx_Gold) tx_Gold->SetText(std::to_string(i_MaxGoldCount));
        return;
    }
    // A clock set back before the cycle began reads as an empty pot.
    time = std::max(0.0f, static_cast<float>(GamePlayerPrefs::GetActionTimer(kCycleTimer, 2)));
    // The remainder drives the small bar and the whole steps make the gold. After 100 seconds at
    // 15 seconds and 50 gold a step, the bar stands at 10 and the pot holds 6 * 50 = 300. A step
    // time of zero or less yields no gold.
    timeOne = f_OneTime > 0 ? std::fmod(time, f_OneTime) : 0.0f;
    // In 64 bits, with the steps held below what any pot can use: a timer from long ago (or never
    // set, counting from the epoch) fills the pot without overflowing.
    const std::int64_t steps =
        f_OneTime > 0 ? static_cast<std::int64_t>(std::min(1e9, std::floor(static_cast<double>(time) / f_OneTime))) : 0;
    // A billion steps of 50 gold make 5e10, too much for an int, so the clamp to the cap has to
    // come before the cast.
    i_NowGold = static_cast<int>(std::clamp<std::int64_t>(steps * i_OneGoldCount, std::numeric_limits<int>::min(),
                                                          i_MaxGoldCount));
    if (progress_One) {
        progress_One->MaxValue = f_OneTime;
        progress_One->SetValue(timeOne);
    }
    if (progress_Max) progress_Max->SetValue(static_cast<float>(i_NowGold));
    if (tx_Gold) tx_Gold->SetText(std::to_string(i_NowGold));
}

void OnlineGold::OnClickGet() {
    if (i_NowGold <= 0) return;
    // A copy is needed, as RestTime zeroes i_NowGold before the coins fly.
    const int gold = i_NowGold;
    // With a cap of 600, 300 gold asks for confirmation and 250 is paid directly. Anything above
    // kConfirmAbove asks, even when it is less than half the cap.
    if (gold > kConfirmAbove || gold * 2 >= i_MaxGoldCount) {
        UIManager* ui = UIManager::Instance();
        engine::Ref<OnlineGold> self(this);
        engine::ED_1Param<OnlineBPanel*> setUp;
        // The panel offers the amount held at the click. Whatever the pot gains behind it is
        // dropped when RestTime runs.
        setUp.Add([self, gold](OnlineBPanel* panel) {
            panel->i_GoldCount = gold;
            panel->ED_OnGet.Add([self] {
                if (self) self->RestTime();
            });
        });
        if (ui && ui->Open<OnlineBPanel>(OnlineBPanel::kTemplate, UIManager::Canvas(), setUp,
                                         UIManager::OpenType::FadeIn))
            return;
        // Without the confirmation the pot is paid as a small one would be.
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect("gold_get");
    const glm::vec3 from = progress_One ? progress_One->transform()->position() : transform()->position();
    // The pot is emptied and its gold paid in one commit at the click; the coins only show it.
    CurrencyGold::HoldBack(gold);
    {
        GamePlayerPrefs::Transaction transaction;
        if (MoneyManager* money = MoneyManager::Instance()) money->Add(MoneyType::Gold, gold, "OnlineBPanel_AdgetGold");
        RestTime();
    }
    ParticleFly::Fly(from, gold, [gold] { CurrencyGold::Release(gold); });
}

// The chapter is stored before UpdateMaxValue, which reads it back to set the new cap.
void OnlineGold::RestTime() {
    i_NowGold = 0;
    GamePlayerPrefs::SetInt(kLevelKey, GameManager::Inst().Chapter());
    UpdateMaxValue();
    GamePlayerPrefs::SetActionTimer(kCycleTimer, 0);
}

void OnlineGold::OnlineRestTime() {
    engine::World::Current().Service<Focus>().online = true;
    if (!GamePlayerPrefs::HasKey(kRestKey)) return;
    const double ran = GamePlayerPrefs::StringToDouble(GamePlayerPrefs::GetString(kRestKey));
    GamePlayerPrefs::DeleteKey(kRestKey);
    // Starting the timer `ran` seconds in the past resumes the cycle where it stopped: 100 seconds
    // at focus loss read as 100 again after an hour away. The key is deleted first, so a second
    // focus gain in a row leaves the cycle alone.
    GamePlayerPrefs::SetActionTimer(kCycleTimer, -ran);
}

void OnlineGold::OfflineRestTime() {
    engine::World::Current().Service<Focus>().online = false;
    // The elapsed time goes into the preferences instead of a member, so it does not depend on
    // this object still being there.
    GamePlayerPrefs::SetString(
        kRestKey, GamePlayerPrefs::DoubleToString(GamePlayerPrefs::GetActionTimer(kCycleTimer, 2)));
}

}  // namespace game
