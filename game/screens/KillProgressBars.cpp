/*
 * Keeps the kill total of the current scene style, shows it on a bar, and decides which special
 * level and which style come next. The state lives in the archives as counts and text signs;
 * `Now`, `Next` and `kill` are this component's copies. UpdateData reads the archives into the
 * widgets. AddKill stores the new total, starts the bar animation and calls ScheduleAfterKills,
 * which may move the signs to another style while the bar still shows the old one.
 */
#include "game/screens/KillProgressBars.h"

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/data/Archives.h"
#include "game/data/MapTemplate.h"
#include "game/screens/LevelFlow.h"
#include "game/screens/ScreenUtils.h"
#include "game/services/SKUtils.h"
#include "game/ui/UGUIAtlas.h"

namespace game {

COLOSSUS_COMPONENT(KillProgressBars);

namespace {

constexpr int kAwardEvery = 4;  // the count that, once exceeded, schedules the bonus level

const std::vector<GameSetting::SceneStyle>& Styles() {
    return GameSetting::Instance().ListSceneStyle();
}

// With three styles, 2 stays 2, while 3 and -1 become 0. An empty list also gives 0, so callers
// must check that the list is not empty before they index with the result.
int ValidIndex(int index) {
    const int n = static_cast<int>(Styles().size());
    return index >= 0 && index < n ? index : 0;
}

}  // namespace

void KillProgressBars::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("go_Main", go_Main);
    archive.Field("go_Boss", go_Boss);
    archive.Field("sp_now", sp_now);
    archive.Field("sp_next", sp_next);
    archive.Field("bossTips", bossTips);
    archive.Field("bossTips2", bossTips2);
    archive.Field("progressBars", progressBars);
    archive.Field("b_BossTips", b_BossTips);
}

void KillProgressBars::LoadState() {
    CommonInheritTool::LoadState();
    engine::GameObject& root = *gameObject();
    ScreenUtils::BindObject(go_Main, root, "go_Main");
    ScreenUtils::BindObject(go_Boss, root, "go_Boss");
    ScreenUtils::Bind(sp_now, root, "sp_now");
    ScreenUtils::Bind(sp_next, root, "sp_next");
    ScreenUtils::Bind(bossTips, root, "bossTips");
    ScreenUtils::Bind(bossTips2, root, "bossTips2");
    ScreenUtils::Bind(progressBars, root, "progressBars");
}

int KillProgressBars::NowStyleIndex() {
    return ValidIndex(Archives::GetSignIndex(ArchivesType::SceneStyle, ActionType::NowSceneStyle, "0"));
}

int KillProgressBars::NextStyleIndex() {
    // Index 1 does not exist in a list of one style, so ValidIndex turns it into 0 there.
    return ValidIndex(Archives::GetSignIndex(ArchivesType::SceneStyle, ActionType::NextSceneStyle, "1"));
}

// The result points into the settings' list, so it should not be kept across a change of that
// list.
const GameSetting::SceneStyle* KillProgressBars::NowStyle() {
    const auto& styles = Styles();
    return styles.empty() ? nullptr : &styles[static_cast<std::size_t>(NowStyleIndex())];
}

void KillProgressBars::Awake() {
    UpdateData();
}

// `Now` and `Next` keep the values read here even when the signs change later; OnBarArrived relies
// on that. The new style appears on the next call.
void KillProgressBars::UpdateData() {
    Now = NowStyleIndex();
    Next = NextStyleIndex();
    kill = Archives::GetArchiveCount(ArchivesType::SceneKill);
    const auto& styles = Styles();
    if (!styles.empty()) {
        const GameSetting::SceneStyle& now = styles[static_cast<std::size_t>(Now)];
        if (progressBars) {
            // A style with Kill 20 gets the unit text "/20" and a bar maximum of 20.
            progressBars->unit = "/" + std::to_string(now.Kill);
            progressBars->MaxValue = static_cast<float>(now.Kill);
            progressBars->SetValue(static_cast<float>(kill));
        }
        if (sp_now) sp_now->SetSprite(UGUIAtlas::GetSprite(AtlasType::Game, now.SkinIcon_1));
        if (sp_next)
            sp_next->SetSprite(
                UGUIAtlas::GetSprite(AtlasType::Game, styles[static_cast<std::size_t>(Next)].SkinIcon_1));
    }
    if (b_BossTips) {
        const std::string boss =
            Archives::GetSignArchive(ArchivesType::SceneStyle, ActionType::AddBossLevel, "");
        // A signed name counts only if the map table has a row for it; an unknown name shows the
        // normal group.
        const bool scheduled = !boss.empty() && MapTemplate::Tem(boss) != nullptr;
        if (go_Boss) go_Boss->SetActive(scheduled);
        if (go_Main) go_Main->SetActive(!scheduled);
    }
}

void KillProgressBars::AddKill(int count) {
    // The total is stored before the animation starts, so leaving the screen early loses no kills.
    const int total = Archives::AddArchiveCount(ArchivesType::SceneKill, count, "null");
    kill = total;
    // Runs while the bar moves; OnBarArrived turns it off again, also when there is no bar and it
    // is called directly.
    if (bossTips2) bossTips2->SetEnabled(true);
    engine::Ref<KillProgressBars> self(this);
    if (progressBars)
        progressBars->LerpAdd(static_cast<float>(total), [self, total] {
            if (self) self->OnBarArrived(total);
        });
    else
        OnBarArrived(total);
    // Does not wait for the bar, so the schedule is written even if the screen closes during the
    // animation.
    ScheduleAfterKills(total);
}

void KillProgressBars::OnBarArrived(int total) {
    // The style has changed by now when the kills filled it: the bar belongs to the style it showed.
    const auto& styles = Styles();
    // An empty list gives 0, which any total from 0 up reaches.
    const int needed = styles.empty() ? 0 : styles[static_cast<std::size_t>(ValidIndex(Now))].Kill;
    if (bossTips && total >= needed) bossTips->SetEnabled(true);
    if (bossTips2) {
        bossTips2->SetEnabled(false);
        // The identity rotation: puts the object upright again whatever angle the animator left it
        // at.
        bossTips2->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
}

void KillProgressBars::ScheduleAfterKills(int total) {
    const auto& styles = Styles();
    if (styles.empty()) return;
    // Taken before the signs change below, so both level names come from the style the kills were
    // made in.
    const GameSetting::SceneStyle& now = styles[static_cast<std::size_t>(NowStyleIndex())];

    LevelFlow* flow = LevelFlow::Current();
    // Without a flow only the bonus step is skipped; the boss step below still runs.
    if (flow && flow->BonusLevelTestOn() && !flow->IsAwardLevel()) {
        // Four counted wins store 1 to 4 and schedule nothing. The fifth gives 5 > 4, sets the
        // count back to 0 and signs the bonus level.
        if (Archives::AddArchiveCount(ArchivesType::AwardLevel, 1, "null") > kAwardEvery) {
            Archives::SetArchiveCount(ArchivesType::AwardLevel, 0, "null");
            Archives::SignArchive(ArchivesType::SceneStyle, ActionType::AddAwardLevel, now.AwardLevelName);
        }
    }

    if (total < now.Kill) return;
    Archives::SignArchive(ArchivesType::SceneStyle, ActionType::AddBossLevel, now.BossLevelName);
    const int n = static_cast<int>(styles.size());
    const int next = NextStyleIndex();
    // With three styles, next 0 gives after 1 and next 1 gives after 2. Next 2 is the last, so
    // after is drawn from 0 and 1. With a single style after stays equal to next.
    int after = next;
    if (next + 1 < n) {
        after = next + 1;
    } else if (n > 1) {
        // Uniform over the other styles.
        std::vector<int> others;
        for (int i = 0; i < n; ++i)
            if (i != next) others.push_back(i);
        after = SKUtils::Random(others).value_or(next);
    }
    // The style signs are text, as every reader of them takes them.
    Archives::SignArchive(ArchivesType::SceneStyle, ActionType::NowSceneStyle, std::to_string(next));
    // The old next style has become the current one, and `after` takes its place as the next.
    Archives::SignArchive(ArchivesType::SceneStyle, ActionType::NextSceneStyle, std::to_string(after));
}

}  // namespace game
