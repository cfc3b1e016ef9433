/*
 * Drives one upgrade row: it reads the level and price of its type, then shows either the gold
 * button with a pulse or the video button. Both ways of paying end in LevelUp, which raises the
 * stored level, refreshes the row and may open the five-level offer. UpdateLevel is the single
 * refresh point, reached from Start, from the gold and level callbacks and after each purchase or
 * failure. The scale tweens share the row's game object as their tag, so one kill stops whichever
 * is running.
 */
#include "game/screens/AttributeLevelUp.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"
#include "game/data/Archives.h"
#include "game/data/GameManager.h"
#include "game/data/GameSetting.h"
#include "game/data/MoneyManager.h"
#include "game/platform/AdManager.h"
#include "game/screens/LevelUpAdsPanel.h"
#include "game/screens/ScreenUtils.h"
#include "game/screens/Upgrades.h"
#include "game/ui/UGUIAtlas.h"
#include "game/ui/UGUITipsPanel.h"
#include "game/ui/UIManager.h"

namespace game {

COLOSSUS_COMPONENT(AttributeLevelUp);

namespace {
// A row follows all three levels, not just its own, so an upgrade made in another row refreshes
// this one too.
constexpr ArchivesType kFollowed[] = {ArchivesType::ProfitLevel, ArchivesType::ViewLevel, ArchivesType::RangeLevel};

// Without a money manager the balance counts as 0, so any row with a positive price falls back to
// the video button.
int Gold() {
    MoneyManager* money = MoneyManager::Instance();
    return money ? money->GetMoney(MoneyType::Gold).i_Count : 0;
}

void Show(const engine::Ref<engine::Button>& button, bool on) {
    if (button) button->gameObject()->SetActive(on);
}
}  // namespace

void AttributeLevelUp::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("en_ArchivesType", en_ArchivesType);
    archive.Field("img_icon", img_icon);
    archive.Field("tx_price", tx_price);
    archive.Field("tx_level", tx_level);
    archive.Field("btn_Gold", btn_Gold);
    archive.Field("btn_Ads", btn_Ads);
    archive.Field("btn_un", btn_un);
    archive.Field("particle", particle);
}

void AttributeLevelUp::LoadState() {
    CommonInheritTool::LoadState();
    engine::GameObject& root = *gameObject();
    ScreenUtils::Bind(img_icon, root, "icon");
    ScreenUtils::Bind(tx_price, root, "tx_price");
    ScreenUtils::Bind(tx_level, root, "tx_level");
    ScreenUtils::Bind(btn_Gold, root, "gold");
    ScreenUtils::Bind(btn_Ads, root, "free");
    ScreenUtils::Bind(btn_un, root, "btn_un");
    ScreenUtils::Bind(particle, root, "particle");
}

void AttributeLevelUp::Start() {
    // Leaving before Subscribe means a hidden row has neither callbacks nor click handlers.
    if (GameManager::Inst().Chapter() <= 1) {
        gameObject()->SetActive(false);
        return;
    }
    Subscribe();
    if (btn_Gold) {
        // Removing before adding keeps a single handler when Start runs again; with two, one tap
        // would call the purchase twice.
        btn_Gold->onClick.Remove(this, &AttributeLevelUp::OnClickGlod);
        btn_Gold->onClick.Add(this, &AttributeLevelUp::OnClickGlod);
    }
    if (btn_Ads) {
        btn_Ads->onClick.Remove(this, &AttributeLevelUp::OnClickAds);
        btn_Ads->onClick.Add(this, &AttributeLevelUp::OnClickAds);
    }
    if (btn_un) {
        btn_un->onClick.Remove(this, &AttributeLevelUp::OnClickUn);
        btn_un->onClick.Add(this, &AttributeLevelUp::OnClickUn);
    }
    UpdateLevel();
}

void AttributeLevelUp::Subscribe() {
    // The row's address is the key for each subscription, which lets a repeated Start replace them
    // and OnDestroy drop them.
    const engine::DelegateKey key(this);
    engine::Ref<AttributeLevelUp> self(this);
    if (MoneyManager* money = MoneyManager::Instance()) {
        engine::ED_Void_I& changed = money->GetMoney(MoneyType::Gold).ED_OnBalanceChanged;
        changed.Remove(key);
        changed.Add(
            key,
            [self](int) {
                if (self) self->UpdateLevel();
            },
            [self] { return static_cast<bool>(self); });
    }
    for (ArchivesType type : kFollowed) {
        Archives::RemoveCallback(type, key);
        Archives::AddCallback(
            type, key,
            [self] {
                if (self) self->UpdateLevel();
            },
            [self] { return static_cast<bool>(self); });
    }
}

void AttributeLevelUp::OnDestroy() {
    if (MoneyManager* money = MoneyManager::Instance())
        money->GetMoney(MoneyType::Gold).ED_OnBalanceChanged.RemoveAll(this);
    Archives::RemoveCallbacksOf(this);
    // The pulse restarts itself on completion, so it has to be killed here rather than left to run
    // out.
    StopPulse();
    CommonInheritTool::OnDestroy();
}

void AttributeLevelUp::UpdateLevel() {
    i_level = Upgrades::AttributeLevel(en_ArchivesType);
    // The price depends on the level read just above, so the order matters. Later affordability
    // checks use this stored price.
    i_Price = Upgrades::AttributePrice(en_ArchivesType, i_level);
    if (img_icon) {
        img_icon->SetSprite(UGUIAtlas::GetSprite(AtlasType::Game, "icon_" + ToString(en_ArchivesType)));
        // The native size comes from the sprite, so it must be applied after the sprite is set.
        img_icon->SetNativeSize();
    }
    if (tx_level) tx_level->SetText("Lv." + std::to_string(i_level));
    if (tx_price) tx_price->SetText(std::to_string(i_Price));
    // A balance equal to the price is enough: with 100 gold and a price of 100 the gold button
    // shows.
    if (Gold() >= i_Price) {
        Show(btn_Gold, true);
        Show(btn_Ads, false);
        // The random delay lets rows refreshed together start their pulses out of step.
        MyPingPong(0.8f, 0.85f, engine::World::Current().random().Range(0.1f, 1.0f));
    } else {
        // The pulse must stop first, or it and the shrink below would both drive the same scale.
        StopPulse();
        engine::Tweens::DOScale(transform(), 0.8f, 0.3f).SetEase(engine::Ease::Linear).SetId(gameObject());
        Show(btn_Gold, false);
        Show(btn_Ads, true);
    }
}

// The scale starts from wherever it is now; `from` only serves as the target of the next half. A
// call with 0.8 and 0.85 grows to 0.85, then calls itself with 0.85 and 0.8 and no delay to shrink
// back.
void AttributeLevelUp::MyPingPong(float from, float to, float delay) {
    StopPulse();
    engine::Ref<AttributeLevelUp> self(this);
    engine::Tweens::DOScale(transform(), to, 0.5f)
        .SetEase(engine::Ease::Linear)
        .SetDelay(delay)
        .SetId(gameObject())
        .OnComplete([self, from, to] {
            if (self) self->MyPingPong(to, from, 0.0f);
        });
}

void AttributeLevelUp::StopPulse() {
    engine::Tweens::Kill(engine::TweenId(gameObject()));
}

void AttributeLevelUp::OnClickGlod() {
    if (Gold() < i_Price) {
        UGUITipsPanel::PopupUI(kNotEnoughGold);
        // Refreshing here swaps in the video button if the displayed state was out of date.
        UpdateLevel();
        return;
    }
    MoneyManager* money = MoneyManager::Instance();
    if (!money) return;
    // The gold and the level are stored as one commit.
    money->Buy(MoneyType::Gold, i_Price, kFrom, [this] { LevelUp(1); });
}

void AttributeLevelUp::OnClickAds() {
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    // The answer arrives through a callback, so the row is held by a Ref and tested before use in
    // case it has been destroyed meanwhile.
    engine::Ref<AttributeLevelUp> self(this);
    ads->PlayIncentivizedAndTag(
        "LevelUp" + ToString(en_ArchivesType),
        en_ArchivesType == ArchivesType::RangeLevel ? "Upgrade_Damage" : "Upgrade_Coin",
        [self](bool rewarded) {
            if (self) self->CallbackAds(rewarded);
        },
        nullptr, false, this);
}

void AttributeLevelUp::CallbackAds(bool rewarded) {
    if (rewarded) {
        LevelUp(1);
        return;
    }
    UGUITipsPanel::PopupForTemp("@adsfail");
    UpdateLevel();
}

void AttributeLevelUp::PlayEffect() {
    if (particle) particle->Play();
    // Invoking a copy keeps the running list stable if a listener adds or removes callbacks on the
    // field.
    const engine::ED_Void callback = ED_LevelUpCallback;
    callback.Invoke();
}

bool AttributeLevelUp::RollOffer() {
    const int p = Archives::GetArchiveCount(ArchivesType::Probability, Archives::AdLevelUp);
    const int r = engine::World::Current().random().Range(0, 100);
    // A stored chance of 0 still hits when r is 0. At 30, r from 0 to 30 hits, which is 31 draws
    // in 100, and from 99 upwards no draw can miss.
    if (p < r) {
        Archives::AddArchiveCount(ArchivesType::Probability, Archives::AdLevelUp, GameSetting::Instance().f_AdsProb, kFrom);
        return false;
    }
    Archives::SetArchiveCount(ArchivesType::Probability, Archives::AdLevelUp, 0, kFrom);
    return true;
}

void AttributeLevelUp::LevelUp(int count) {
    PlayEffect();
    Archives::AddArchiveCount(en_ArchivesType, count, kFrom);
    UpdateLevel();
    // UpdateLevel has just stored the next level's price, so this tests the next purchase, not the
    // one just made. While that is affordable no roll happens and the stored chance stays as it
    // is.
    if (Gold() >= i_Price) return;
    if (!RollOffer()) return;
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    engine::Ref<AttributeLevelUp> self(this);
    const ArchivesType type = en_ArchivesType;
    engine::ED_1Param<LevelUpAdsPanel*> setUp;
    setUp.Add([self, type](LevelUpAdsPanel* panel) {
        panel->en_ArchivesType = type;
        panel->ED_LevelUp.Add([self] {
            if (self) self->OnCloseLevelUpAdsPanel();
        });
    });
    ui->Open<LevelUpAdsPanel>(LevelUpAdsPanel::kTemplate, UIManager::CanvasTop(), setUp, UIManager::OpenType::Popup,
                              0.3f, engine::Ease::InOutSine);
}

// Adds no level itself; it replays the effect and reads the stored level again.
void AttributeLevelUp::OnCloseLevelUpAdsPanel() {
    PlayEffect();
    UpdateLevel();
}

void AttributeLevelUp::OnClickUn() {
    // Names the sight level after the current one: at level 4 the tip reads "Need Sight lv.5".
    UGUITipsPanel::PopupUI(kNeedSight + std::to_string(Upgrades::AttributeLevel(ArchivesType::ViewLevel) + 1));
}

}  // namespace game
