/*
 * Runs the in-level overlay: the countdown and the restart and skip buttons. The awake hook has to
 * come before LoadMapData, because it makes the timer id that the countdown is tagged with and
 * killed by. LoadMapData picks the time limit and starts a one-second timer, whose ticks reach
 * TimeDown until it stops the timer and ends the level through the map. Restart hands over to
 * ED_OnNext, while skip updates the chapter and kill records itself and then calls on LevelFlow.
 */
#include "game/screens/GamePanel.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/data/Archives.h"
#include "game/data/GameManager.h"
#include "game/data/MapTemplate.h"
#include "game/player/RPGButton.h"
#include "game/screens/KillProgressBars.h"
#include "game/screens/LevelFlow.h"
#include "game/screens/MapControllerLevel.h"
#include "game/screens/ScreenUtils.h"
#include "game/services/PoolManager.h"
#include "game/services/SKUtils.h"
#include "game/services/TimerManager.h"

namespace game {

COLOSSUS_COMPONENT(GamePanel);

namespace {

// Seconds of the timer test groups B, C and D.
float GroupTime(int group) {
    switch (group) {
        case 1:
            return 30;
        case 2:
            return 40;
        case 3:
            return 50;
        default:
            // Zero means no limit: LoadMapData then hides the clock and starts no timer.
            return 0;
    }
}

}  // namespace

void GamePanel::Fields(engine::FieldArchive& archive) {
    UITool::Fields(archive);
    archive.Field("btn_rest", btn_rest);
    archive.Field("btn_next", btn_next);
    archive.Field("tx_max", tx_max);
    archive.Field("tx_time", tx_time);
    archive.Field("an_time", an_time);
    archive.Field("go_Rpg", go_Rpg);
    archive.Field("go_Det", go_Det);
    archive.Field("progressBars", progressBars);
    archive.Field("sp_LoseIcon", sp_LoseIcon);
}

void GamePanel::LoadState() {
    UITool::LoadState();
    engine::GameObject& root = *gameObject();
    ScreenUtils::Bind(btn_rest, root, "btn_rest");
    ScreenUtils::Bind(btn_next, root, "btn_next");
    ScreenUtils::Bind(tx_max, root, "tx_max");
    ScreenUtils::Bind(tx_time, root, "tx_time");
    ScreenUtils::Bind(an_time, root, "an_time");
    ScreenUtils::BindObject(go_Rpg, root, "go_Rpg");
    ScreenUtils::BindObject(go_Det, root, "go_Det");
    ScreenUtils::Bind(progressBars, root, "progressBars");
    ScreenUtils::Bind(sp_LoseIcon, root, "sp_LoseIcon");
}

void GamePanel::SuperOnAwake() {
    m_timerId = TimerId(this);
    if (btn_rest) btn_rest->onClick.Add(this, &GamePanel::OnClickRest);
    if (btn_next) btn_next->onClick.Add(this, &GamePanel::OnClickNext);
    PlaceRewardButton(go_Rpg.Get(), "rpg");
    PlaceRewardButton(go_Det.Get(), "det");
}

void GamePanel::PlaceRewardButton(engine::GameObject* holder, const char* weaponKey) {
    PoolManager* pool = PoolManager::Instance();
    if (!holder || !pool) return;
    // Its key is read when it starts, after this.
    if (engine::GameObject* button = pool->CreatePool(kRpgButtonTemplate, holder->transform()))
        if (auto* rpg = button->GetComponent<RPGButton>()) rpg->WeaponKey = weaponKey;
}

void GamePanel::OnDestroy() {
    StopTimer();
    UITool::OnDestroy();
}

LevelMap* GamePanel::Map() const {
    // The raw pointer cannot tell that the level is gone, so m_mapLife, a Ref to the level's
    // engine object, is tested with it. Callers must handle null.
    return mapController && m_mapLife ? mapController : nullptr;
}

void GamePanel::LoadMapData(MapController& map) {
    // The panel owns this wrapper because the other overload stores only a raw pointer to it.
    m_ownedMap = std::make_unique<MapControllerLevel>(map);
    LoadMapData(*m_ownedMap);
}

void GamePanel::LoadMapData(LevelMap& map) {
    mapController = &map;
    m_mapLife = const_cast<engine::Object*>(map.LevelObject());
    if (tx_max) tx_max->SetText(std::to_string(map.TargetCount()));
    if (progressBars) progressBars->gameObject()->SetActive(false);

    // Loading a second level while a countdown runs would otherwise leave two timers, each taking
    // a second off the same value.
    StopTimer();
    // A bonus level without a time of its own falls back to the test group, as ordinary levels do.
    // With no LevelFlow the group is 0 and there is no limit.
    if (map.IsAwardLevel() && map.AwardGameTime() > 0) {
        f_Tiemdown = map.AwardGameTime();
    } else {
        const LevelFlow* flow = LevelFlow::Current();
        f_Tiemdown = GroupTime(flow ? flow->TimerTestGroup() : 0);
    }
    // The parent of the time text is switched, so whatever sits beside the text under it is shown
    // or hidden too.
    engine::GameObject* group = nullptr;
    if (tx_time)
        if (engine::Transform* parent = tx_time->transform()->parent()) group = parent->gameObject();
    if (f_Tiemdown <= 0) {
        f_Tiemdown = 0;
        if (group) group->SetActive(false);
        return;
    }
    if (group) group->SetActive(true);
    if (tx_time) SKUtils::SetTimeText(tx_time.Get(), f_Tiemdown);
    engine::Ref<GamePanel> self(this);
    if (TimerManager* timers = TimerManager::Instance()) {
        if (auto* handler = timers->DoTime(1.0f, 1.0f, [self] {
                if (self) self->TimeDown();
            }))
            handler->SetId(m_timerId);
        m_timerRunning = true;
    }
}

void GamePanel::StopTimer() {
    // The flag makes repeated calls harmless, such as the one on destroy after the countdown has
    // already ended.
    if (!m_timerRunning) return;
    m_timerRunning = false;
    if (TimerManager* timers = TimerManager::Instance()) timers->DoKill(m_timerId);
}

void GamePanel::TimeDown() {
    // A tick that still arrives after StopTimer must not end the level.
    if (!m_timerRunning) return;
    f_Tiemdown -= 1;
    // From 30, the first tick shows 29, the twenty-fifth reaches 5 and switches the warning
    // animator on, and the thirtieth falls through to end the level.
    if (f_Tiemdown > 0) {
        if (f_Tiemdown <= kWarningSeconds && an_time) an_time->SetEnabled(true);
        if (tx_time) SKUtils::SetTimeText(tx_time.Get(), f_Tiemdown);
        return;
    }
    f_Tiemdown = 0;
    if (tx_time) SKUtils::SetTimeText(tx_time.Get(), 0);
    // Stopped before the map is told, so that if ending the level loads another one, the new
    // countdown is not killed here.
    StopTimer();
    if (LevelMap* map = Map()) {
        if (map->IsAwardLevel())
            map->GameWin();
        else
            map->GameLose();
    }
}

void GamePanel::OnClickRest() {
    // The weapon try-out mark is cleared on a restart, and written only when one is set.
    if (!Archives::GetSignArchive(ArchivesType::Weapon, ActionType::WeaponTryUse, "").empty())
        Archives::SignArchive(ArchivesType::Weapon, ActionType::WeaponTryUse, "");
    // Copied and cleared before the call, so a second click finds nothing to raise and handlers
    // added during the call are kept.
    const engine::ED_Void next = ED_OnNext;
    ED_OnNext.Clear();
    next.Invoke();
}

void GamePanel::OnClickNext() {
    LevelFlow* flow = LevelFlow::Current();
    // A level that has ended (or is reloading) is not skipped a second time.
    if (flow) {
        if (flow->NoGame()) return;
        flow->SetNoGame(true);
    }
    LevelMap* map = Map();
    // The level itself decides when it still exists, else the flow; with neither, the level counts
    // as an ordinary one.
    const bool award = map ? map->IsAwardLevel() : (flow && flow->IsAwardLevel());
    if (!award) GameManager::Inst().AddChapter();

    int count = map ? map->GiantCount() : 0;
    const std::string boss = Archives::GetSignArchive(ArchivesType::SceneStyle, ActionType::AddBossLevel, "");
    // A bonus level skipped while a boss is pending leaves the boss pending.
    if (!award && !boss.empty() && MapTemplate::Tem(boss)) {
        Archives::SetArchiveCount(ArchivesType::SceneKill, 0, "null");
        Archives::SignArchive(ArchivesType::SceneStyle, ActionType::AddBossLevel, "");
        // The kill tally has just been set to 0 for the boss, so this level's giants must not
        // count towards the new one.
        count = 0;
    }
    const int total = Archives::AddArchiveCount(ArchivesType::SceneKill, count, "null");
    KillProgressBars::ScheduleAfterKills(total);
    if (flow) flow->RestGame();
}

}  // namespace game
