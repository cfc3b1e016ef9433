/*
 * Draws one calendar cell and pays out its reward. ShowSignIn stores the row and compares its
 * Level with the archived day count to choose one of three states; DoSignIn later reads that
 * stored row and branches to gold or goods. Both branches raise ED_OnSignIn, through which
 * SignInPanel moves the count on, so the cell does not write the calendar's progress itself.
 * ShowSignIn has to run first, since DoSignIn does nothing without a row.
 */
#include "game/data/GamePlayerPrefs.h"
#include "game/data/CurrencyGold.h"
#include "game/screens/SignInItem.h"

#include <string>

#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/data/Archives.h"
#include "game/data/GameManager.h"
#include "game/data/MoneyManager.h"
#include "game/player/PlayerView.h"
#include "game/screens/ScreenUtils.h"
#include "game/screens/SignInPanel.h"
#include "game/services/SKUtils.h"
#include "game/services/SoundManager.h"
#include "game/ui/ParticleFly.h"
#include "game/ui/UGUIAtlas.h"
#include "game/ui/UGUITipsPanel.h"

namespace game {

COLOSSUS_COMPONENT(SignInItem);

void SignInItem::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("go_end", go_end);
    archive.Field("go_can", go_can);
    archive.Field("go_wait", go_wait);
    archive.Field("tx_time", tx_time);
    archive.Field("tx_description", tx_description);
    archive.Field("tx_goods_name", tx_goods_name);
    archive.Field("sp_icon", sp_icon);
    archive.Field("sp_bg", sp_bg);
    archive.Field("b_autoBg", b_autoBg);
}

void SignInItem::LoadState() {
    CommonInheritTool::LoadState();
    engine::GameObject& root = *gameObject();
    ScreenUtils::BindObject(go_end, root, "go_end");
    ScreenUtils::BindObject(go_can, root, "go_can");
    ScreenUtils::BindObject(go_wait, root, "go_wait");
    ScreenUtils::Bind(tx_time, root, "tx_time");
    ScreenUtils::Bind(tx_description, root, "tx_description");
    ScreenUtils::Bind(tx_goods_name, root, "tx_goods_name");
    ScreenUtils::Bind(sp_icon, root, "sp_icon");
    ScreenUtils::Bind(sp_bg, root, "sp_bg");
}

int SignInItem::Today() {
    // std::stoi throws on text that does not start with a number, so this relies on GetDateToday
    // giving digits.
    return std::stoi(SKUtils::GetDateToday());
}

// The day label takes Level modulo 7 and adds 1, so it starts over in the second week: level 0
// gives day 1 and level 9 gives day 3.
SignInItem* SignInItem::ShowSignIn(const SignInTemplate::RowPtr& row) {
    sSignInTemplate = row;
    if (!row) return nullptr;
    // The count is also the Level of the next day to claim. With a count of 3, levels 0 to 2 show
    // as claimed, level 3 is claimable once the date is reached, and higher levels wait.
    const int day = Archives::GetArchiveCount(ArchivesType::SignIn, SignInPanel::kDayKey);
    const int from = SignInPanel::NextClaimDate();
    enum class State { End, Can, Wait } state = State::Wait;
    if (row->Level < day)
        state = State::End;
    else if (row->Level == day && Today() >= from)
        state = State::Can;
    if (go_end) go_end->SetActive(state == State::End);
    if (go_can) go_can->SetActive(state == State::Can);
    if (go_wait) go_wait->SetActive(state == State::Wait);

    // The cell's place in the week on top; the reward below says what it is, so the row's name (which
    // repeats the amount) is not shown a second time.
    if (tx_time) tx_time->SetText(ScreenUtils::FormatTemp("@signin_day", {std::to_string(row->Level % 7 + 1)}));
    // Both texts below are switched on each call, because a cell can be filled again with a row of
    // the other kind.
    const bool gold = row->RewardType == SignInPanel::kGold;
    if (tx_description) {
        tx_description->gameObject()->SetActive(gold);
        if (gold) tx_description->SetText(std::to_string(row->RewardCount));
    }
    if (tx_goods_name) {
        tx_goods_name->gameObject()->SetActive(!gold);
        if (!gold) SKUtils::SetTextFromTemp(tx_goods_name.Get(), "@signin_" + row->RewardKey);
    }
    if (sp_icon) sp_icon->SetSprite(UGUIAtlas::GetSprite(AtlasType::Game, gold ? "jinbi" : "icon_" + row->RewardKey));
    if (sp_bg && b_autoBg) sp_bg->SetSprite(UGUIAtlas::GetSprite(AtlasType::Game, gold ? "bg_icon1" : "bg_icon2"));
    return state == State::Can ? this : nullptr;
}

void SignInItem::DoSignIn(int v) {
    if (!sSignInTemplate) return;
    if (sSignInTemplate->RewardType == SignInPanel::kGold)
        OnClickGoldGet(v);
    else
        OnClickGoodsGet();
}

void SignInItem::OnClickGoldGet(int v) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect("gold_get");
    // A RewardCount of 50 pays 100 with `v` 2. The same figure is held back, paid and later
    // released, so the three must stay equal.
    const int gold = sSignInTemplate->RewardCount * v;
    // The day is spent and the gold paid in one commit at the click; the coins only show it.
    CurrencyGold::HoldBack(gold);
    {
        // The braces end the transaction before the coins fly. ED_OnSignIn is raised inside them
        // so that the calendar's writes fall in the same transaction as the gold.
        GamePlayerPrefs::Transaction transaction;
        if (MoneyManager* money = MoneyManager::Instance()) money->Add(MoneyType::Gold, gold, "SignIn_getGold");
        ED_OnSignIn.Invoke();
    }
    ParticleFly::Fly(transform()->position(), gold, [gold] { CurrencyGold::Release(gold); });
    UGUITipsPanel::PopupForTemp("@getsuccess");
}

void SignInItem::OnClickGoodsGet() {
    const std::string& key = sSignInTemplate->RewardKey;
    // DoSignIn has already taken out gold, so whatever is not a weapon here is handled as
    // ammunition.
    if (sSignInTemplate->RewardType == SignInPanel::kWeapon) {
        Archives::AddArchive(ArchivesType::Weapon, key, "null");
        Archives::UseArchiveItem(ArchivesType::Weapon, key);
    } else {
        Archives::AddArchive(ArchivesType::Bullet, key, "null");
        Archives::UseArchiveItem(ArchivesType::Bullet, key);
    }
    // The new item is put to use above before the player's view reloads its weapon, so the reload
    // can pick it up.
    if (PlayerView* view = gameObject()->world().FindObjectOfType<PlayerView>(true)) view->LoadWeapon(true);
    ED_OnSignIn.Invoke();
    UGUITipsPanel::PopupForTemp("@getsuccess");
}

}  // namespace game
