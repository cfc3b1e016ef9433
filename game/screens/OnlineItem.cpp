/*
 * Shows one timed gold gift as claimed, counting down or ready, and pays it. LoadTemp picks the
 * state and its buttons; while a countdown runs, Update refreshes the text each second and
 * UpdateTime loads the row again once it ends. Both claim buttons lead to Claim, which checks the
 * gift anew, pays and records it, then raises ED_DoUpdateList for the list to refresh.
 */
#include "game/data/CurrencyGold.h"
#include "game/screens/OnlineItem.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/data/Archives.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/MoneyManager.h"
#include "game/platform/AdManager.h"
#include "game/screens/ScreenUtils.h"
#include "game/services/SKUtils.h"
#include "game/services/SoundManager.h"
#include "game/ui/ParticleFly.h"
#include "game/ui/UGUITipsPanel.h"

namespace game {

COLOSSUS_COMPONENT(OnlineItem);

void OnlineItem::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("btn_get", btn_get);
    archive.Field("btn_ad", btn_ad);
    archive.Field("btn_time", btn_time);
    archive.Field("btn_received", btn_received);
    archive.Field("tx_time", tx_time);
    archive.Field("tx_count", tx_count);
}

void OnlineItem::LoadState() {
    CommonInheritTool::LoadState();
    engine::GameObject& root = *gameObject();
    ScreenUtils::Bind(btn_get, root, "btn_get");
    ScreenUtils::Bind(btn_ad, root, "btn_ad");
    ScreenUtils::Bind(btn_time, root, "btn_time");
    ScreenUtils::Bind(btn_received, root, "btn_received");
    ScreenUtils::Bind(tx_time, root, "tx_time");
    ScreenUtils::Bind(tx_count, root, "tx_count");
}

void OnlineItem::Awake() {
    if (btn_get) btn_get->onClick.Add(this, &OnlineItem::OnClickGet);
    if (btn_ad) btn_ad->onClick.Add(this, &OnlineItem::OnClickAd);
    if (btn_time) btn_time->onClick.Add(this, &OnlineItem::OnClickTime);
    if (btn_received) btn_received->onClick.Add(this, &OnlineItem::OnClickReceived);
}

// A gift is ready when it has no Online archive entry and its countdown has ended, both looked up
// by the same key. Callers test the row for null first.
bool OnlineItem::Claimable(const OnlineTemplate& row) {
    return !Archives::IsHaveArchive(ArchivesType::Online, row.key) && !GamePlayerPrefs::IsCountdown(row.key, 0);
}

void OnlineItem::LoadTemp(const OnlineTemplate::RowPtr& row) {
    // The row can be given another gift, so the previous countdown is stopped before anything
    // else. With a null row the buttons stay as they were.
    m_counting = false;
    temp_Online = row;
    if (!row) return;
    if (tx_count) tx_count->SetText(std::to_string(row->AwardGold));
    const bool claimed = Archives::IsHaveArchive(ArchivesType::Online, row->key);
    // Claimed wins over counting, so exactly one state shows: received, the timer, or the get and
    // ad buttons together.
    const bool counting = !claimed && GamePlayerPrefs::IsCountdown(row->key, 0);
    if (btn_received) btn_received->gameObject()->SetActive(claimed);
    if (btn_time) btn_time->gameObject()->SetActive(counting);
    if (btn_get) btn_get->gameObject()->SetActive(!claimed && !counting);
    if (btn_ad) btn_ad->gameObject()->SetActive(!claimed && !counting);
    if (counting) {
        m_counting = true;
        m_nextRefresh = engine::Time::Get().unscaledTime() + 1.0;
        // The time is written at once, or the old text would stand for a second.
        UpdateTime();
    }
}

void OnlineItem::Update() {
    if (!m_counting) return;
    // Unscaled time keeps the text moving when the game's time scale is changed or stopped.
    const double now = engine::Time::Get().unscaledTime();
    if (now < m_nextRefresh) return;
    // Counted from now and not from the missed moment, so a long frame causes one refresh and no
    // burst of them.
    m_nextRefresh = now + 1.0;
    UpdateTime();
}

void OnlineItem::UpdateTime() {
    if (!temp_Online) return;
    if (GamePlayerPrefs::IsCountdown(temp_Online->key, 0)) {
        if (tx_time) SKUtils::SetTimeText(tx_time.Get(), GamePlayerPrefs::GetCountdownTime(temp_Online->key, 0));
        return;
    }
    // The timer is over: the row turns claimable.
    LoadTemp(temp_Online);
}

void OnlineItem::OnClickGet() {
    Claim(1, "OnlineX1", temp_Online);
}

void OnlineItem::OnClickAd() {
    // Tested before the video, so that none is played for a gift that cannot be claimed.
    if (!temp_Online || !Claimable(*temp_Online)) return;
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    engine::Ref<OnlineItem> self(this);
    // The reward belongs to the gift whose button was pressed: the list may re-sort and give this
    // row another gift while the video plays.
    const OnlineTemplate::RowPtr pressed = temp_Online;
    ads->PlayIncentivizedAndTag(
        "OnlineX2", "Gift_Online",
        [self, pressed](bool watched) {
            if (self) self->CallBackClickDouble(watched, pressed);
        },
        nullptr, false, this);
}

void OnlineItem::CallBackClickDouble(bool watched, const OnlineTemplate::RowPtr& pressed) {
    if (!watched) {
        UGUITipsPanel::PopupForTemp("@adsfail");
        return;
    }
    // Claim tests the gift again, because it may have been claimed while the video ran; in that
    // case nothing is paid.
    Claim(2, "OnlineX2", pressed);
}

void OnlineItem::OnClickTime() {
    UGUITipsPanel::PopupForTemp("@daojishi");
}

// `row` may refer to temp_Online itself, which a list refresh can replace. Everything that reads
// it therefore has to come before ED_DoUpdateList.
void OnlineItem::Claim(int multiple, const char* label, const OnlineTemplate::RowPtr& row) {
    // A gift is paid once a day, and only once its timer is over.
    if (!row || !Claimable(*row)) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect("gold_get");
    const int gold = row->AwardGold * multiple;
    // Paid with what it spends, in one commit: a quit while the coins fly loses neither.
    CurrencyGold::HoldBack(gold);
    {
        GamePlayerPrefs::Transaction transaction;
        // This entry makes Claimable false, so a second click pays nothing. It shares the
        // transaction with the gold, so the gift is not marked as taken without its payment being
        // saved too.
        Archives::AddArchive(ArchivesType::Online, row->key, "null");
        if (MoneyManager* money = MoneyManager::Instance()) money->Add(MoneyType::Gold, gold, label);
    }
    ParticleFly::Fly(transform()->position(), gold, [gold] { CurrencyGold::Release(gold); });
    // The row does not switch its own buttons after a claim; they change when LoadTemp is next
    // called on it.
    ED_DoUpdateList.Invoke();
}

}  // namespace game
