/*
 * Runs the sign-in calendar: it decides whether a day can be claimed, fills the cells and records
 * each claim. Progress sits in the archive as a day count, a marker for the second cycle and the
 * next date on which a claim is allowed. UpdateTask shows the rows and remembers the claimable
 * cell in CanSignInItem; a button passes that cell a multiplier, and the cell's ED_OnSignIn leads
 * back to RecordSignIn. A claim then closes the panel, and m_closed turns away later clicks and
 * video answers.
 */
#include "game/screens/SignInPanel.h"

#include <charconv>
#include <string>

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/data/ActionType.h"
#include "game/data/Archives.h"
#include "game/data/GameManager.h"
#include "game/platform/AdManager.h"
#include "game/screens/OffLinePanel.h"
#include "game/screens/ScreenUtils.h"
#include "game/services/SKUtils.h"
#include "game/ui/UGUITipsPanel.h"
#include "game/ui/UIManager.h"

namespace game {

COLOSSUS_COMPONENT(SignInPanel);

void SignInPanel::Fields(engine::FieldArchive& archive) {
    UITool::Fields(archive);
    archive.Field("btn_Can", btn_Can);
    archive.Field("btn_Ads", btn_Ads);
    archive.Field("btn_No", btn_No);
    archive.Field("btn_Close", btn_Close);
    archive.Field("lis_SignInItem", lis_SignInItem);
}

void SignInPanel::LoadState() {
    UITool::LoadState();
    engine::GameObject& root = *gameObject();
    ScreenUtils::Bind(btn_Can, root, "btn_Can");
    ScreenUtils::Bind(btn_Ads, root, "btn_Ads");
    ScreenUtils::Bind(btn_No, root, "btn_No");
    ScreenUtils::Bind(btn_Close, root, "btn_Close");
    // Cells set beforehand keep their order; otherwise the order of the search decides which row a
    // cell shows.
    if (lis_SignInItem.empty())
        for (SignInItem* cell : GetComponentsInChildren<SignInItem>(true)) lis_SignInItem.emplace_back(cell);
}

// LastSignInTime holds the first date on which the next claim is allowed, because RecordSignIn
// stores tomorrow in it. The whole text must parse as a number; empty text or trailing characters
// give today instead, which leaves the claim open.
int SignInPanel::NextClaimDate() {
    const std::string today = SKUtils::GetDateToday();
    const std::string stored = Archives::GetSignArchive(ArchivesType::SignIn, ActionType::LastSignInTime, today);
    int date = 0;
    const auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), date);
    if (error != std::errc() || end != stored.data() + stored.size()) return SignInItem::Today();
    return date;
}

std::vector<SignInTemplate::RowPtr> SignInPanel::CurrentCycle() {
    const int cycle = Archives::IsHaveArchive(ArchivesType::SignIn, kCycleKey) ? 1 : 0;
    std::vector<SignInTemplate::RowPtr> rows;
    // With kDays at 7, the first cycle takes levels 0 to 6 and the second 7 to 13.
    for (const SignInTemplate::RowPtr& row : SignInTemplate::Lis())
        if (row->Level >= kDays * cycle && row->Level < kDays * cycle + kDays) rows.push_back(row);
    return rows;
}

bool SignInPanel::PopupSignInPanel() {
    if (GameManager::Inst().Chapter() <= 2) return false;
    const int day = Archives::GetArchiveCount(ArchivesType::SignIn, kDayKey);
    if (SignInItem::Today() < NextClaimDate()) return false;
    // The date alone is not enough: a table without a row for this day has nothing to offer.
    for (const SignInTemplate::RowPtr& row : CurrentCycle())
        if (row->Level == day) return true;
    return false;
}

// With kDays at 7, the seventh claim brings the count to 7 and sets the marker, so levels 7 to 13
// follow. From then on a count of 14 drops back to 7, and the second cycle repeats.
void SignInPanel::RecordSignIn() {
    Archives::SignArchive(ArchivesType::SignIn, ActionType::LastSignInTime, SKUtils::GetDateTodayAddDay(1));
    const int day = Archives::AddArchiveCount(ArchivesType::SignIn, kDayKey, 1, "null");
    const bool second = Archives::IsHaveArchive(ArchivesType::SignIn, kCycleKey);
    if (day > kDays - 1 && !second)
        Archives::AddArchive(ArchivesType::SignIn, kCycleKey, "null");
    else if (second && day > 2 * kDays - 1)
        Archives::AddArchiveCount(ArchivesType::SignIn, kDayKey, -kDays, "null");
}

void SignInPanel::SuperOnAwake() {
    if (btn_Close) btn_Close->onClick.Add(this, &SignInPanel::OnClickOff);
    if (btn_No) btn_No->onClick.Add(this, &SignInPanel::OnClickOff);
    if (btn_Can) btn_Can->onClick.Add(this, &SignInPanel::OnClickCan);
    if (btn_Ads) btn_Ads->onClick.Add(this, &SignInPanel::OnClickAds);
}

void SignInPanel::SuperOnStart() {
    lis_SignInTemplate = CurrentCycle();
    UpdateTask();
}

void SignInPanel::UpdateTask() {
    CanSignInItem.Reset();
    for (std::size_t i = 0; i < lis_SignInItem.size(); ++i) {
        SignInItem* cell = lis_SignInItem[i].Get();
        if (!cell) continue;
        // UpdateTask runs again when a claim fails; a second subscription would record one claim
        // as two days.
        if (!m_subscribed) cell->ED_OnSignIn.Add(this, &SignInPanel::OnSignIn);
        // A cycle shorter than the calendar leaves its last cells empty.
        if (i >= lis_SignInTemplate.size()) {
            cell->gameObject()->SetActive(false);
            continue;
        }
        cell->gameObject()->SetActive(true);
        SignInItem* can = cell->ShowSignIn(lis_SignInTemplate[i]);
        if (can && !CanSignInItem) CanSignInItem = can;
    }
    m_subscribed = true;
    const bool can = static_cast<bool>(CanSignInItem);
    if (btn_Can) btn_Can->gameObject()->SetActive(can);
    if (btn_Ads) btn_Ads->gameObject()->SetActive(can);
    if (btn_No) btn_No->gameObject()->SetActive(!can);
}

void SignInPanel::OnSignIn() {
    RecordSignIn();
}

void SignInPanel::OnClickCan() {
    if (m_closed) return;
    if (SignInItem* cell = CanSignInItem.Get()) {
        cell->DoSignIn(1);
        Close();
        return;
    }
    UpdateTask();
    UGUITipsPanel::PopupForTemp("@getfail");
}

void SignInPanel::OnClickAds() {
    if (m_closed) return;
    if (!CanSignInItem) {
        UpdateTask();
        UGUITipsPanel::PopupForTemp("@getfail");
        return;
    }
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    engine::Ref<SignInPanel> self(this);
    ads->PlayIncentivizedAndTag(
        "SignInPanel_getWeapon", "Gift_Login",
        [self](bool watched) {
            if (self) self->CallbackAdsGet(watched);
        },
        nullptr, false, this);
}

void SignInPanel::CallbackAdsGet(bool watched) {
    // The calendar may have been closed while the video played, and the claimable cell is read
    // again now rather than kept from the click.
    if (m_closed) return;
    if (watched) {
        if (SignInItem* cell = CanSignInItem.Get()) {
            cell->DoSignIn(2);
            Close();
            return;
        }
    }
    UpdateTask();
    UGUITipsPanel::PopupForTemp(watched ? "@getfail" : "@adsfail");
}

void SignInPanel::OnClickOff() {
    Close();
}

void SignInPanel::Close() {
    if (m_closed) return;
    // Set first, since the panel may stay on screen while UIManager closes it and its buttons
    // could still be pressed.
    m_closed = true;
    if (UIManager* ui = UIManager::Instance())
        ui->Close(this, UIManager::CloseType::None, {}, 0.3f, engine::Ease::Linear);
    else
        DirectDestroy();
    OffLinePanel::sSignInPanel().Reset();
}

// Only a reference to this very object is cleared, so one that already points to another calendar
// stays.
void SignInPanel::OnDestroy() {
    // A reload that destroys the calendar must not leave the next offer blocked.
    if (OffLinePanel::sSignInPanel().Get() == gameObject()) OffLinePanel::sSignInPanel().Reset();
}

}  // namespace game
