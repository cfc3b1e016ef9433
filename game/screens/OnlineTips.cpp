/*
 * Drives a small timer for the first timed gift in table order that has no archive entry.
 * InitOnlineData picks the gift's key and decides between hidden, counting and ready; while
 * counting, Update calls UpdateTime about once a second. When the countdown ends, UpdateTime
 * clears m_counting, which stops the polling. Closing the gift list runs InitOnlineData again,
 * which may pick another gift.
 */
#include "game/screens/OnlineTips.h"

#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/data/Archives.h"
#include "game/data/GameManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/OnlineTemplate.h"
#include "game/screens/OnlinePanel.h"
#include "game/screens/ScreenUtils.h"
#include "game/services/SKUtils.h"

namespace game {

COLOSSUS_COMPONENT(OnlineTips);

void OnlineTips::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("an_self", an_self);
    archive.Field("tx_time", tx_time);
    archive.Field("btn_Panel", btn_Panel);
}

void OnlineTips::LoadState() {
    CommonInheritTool::LoadState();
    engine::GameObject& root = *gameObject();
    if (!an_self) an_self = GetComponent<engine::Animator>();
    ScreenUtils::Bind(tx_time, root, "tx_time");
    ScreenUtils::Bind(btn_Panel, root, "btn_Panel");
}

void OnlineTips::Start() {
    if (GameManager::Inst().Chapter() <= 2) {
        // Returning here leaves the button unwired and timekey empty, so no gift is looked up.
        gameObject()->SetActive(false);
        return;
    }
    if (btn_Panel) btn_Panel->onClick.Add(this, &OnlineTips::OnClickOpenPanel);
    InitOnlineData();
}

void OnlineTips::InitOnlineData() {
    m_counting = false;
    timekey.clear();
    for (const OnlineTemplate::RowPtr& row : OnlineTemplate::Lis())
        if (!Archives::IsHaveArchive(ArchivesType::Online, row->key)) {
            timekey = row->key;
            break;
        }
    if (timekey.empty()) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    if (GamePlayerPrefs::IsCountdown(timekey, 0)) {
        if (an_self) an_self->SetBool("b_timeend", false);
        m_counting = true;
        // Zero makes the next Update refresh at once instead of waiting for a time left from an
        // earlier gift.
        m_nextRefresh = 0;
        UpdateTime();
        return;
    }
    UpdateTime();
}

void OnlineTips::Update() {
    if (!m_counting) return;
    // Unscaled time keeps the refresh going while the game's time scale is 0. A refresh at 12.3
    // sets the next for 13.3 or later.
    const double now = engine::Time::Get().unscaledTime();
    if (now < m_nextRefresh) return;
    m_nextRefresh = now + 1.0;
    UpdateTime();
}

void OnlineTips::UpdateTime() {
    if (timekey.empty()) return;
    if (GamePlayerPrefs::IsCountdown(timekey, 0)) {
        if (tx_time) SKUtils::SetTimeText(tx_time.Get(), GamePlayerPrefs::GetCountdownTime(timekey, 0));
        return;
    }
    m_counting = false;
    if (tx_time) SKUtils::SetTextFromTemp(tx_time.Get(), "@receive");
    if (an_self) an_self->SetBool("b_timeend", true);
}

void OnlineTips::OnClickOpenPanel() {
    // The list may outlive this object, so the callback checks the Ref before using it.
    engine::Ref<OnlineTips> self(this);
    OnlinePanel::Open([self] {
        if (self) self->InitOnlineData();
    });
}

}  // namespace game
