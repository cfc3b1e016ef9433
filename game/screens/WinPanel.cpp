/*
 * Runs two chains side by side from SuperOnStart. The gold chain keeps the reward text and raised
 * label in step with the pointer in Update, then goes from a button handler through PayAndFly to
 * DoNext, which fires ED_OnNext. The unlock chain goes from WeaponExp through OnTweenEnd or
 * PopupBullet, with touches switched off while its timers are pending. The button paths share
 * b_next, which blocks a second choice, and m_paid, which limits payment to one. Timer, flight and
 * ad callbacks hold an engine::Ref to the panel and test it first, because the panel may be gone
 * when they run.
 */
#include "game/screens/WinPanel.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <memory>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Sprite.h"
#include "game/data/Archives.h"
#include "game/data/BulletTemplate.h"
#include "game/data/GameManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/GameSetting.h"
#include "game/data/MoneyManager.h"
#include "game/platform/AdManager.h"
#include "game/platform/VornApplication.h"
#include "game/screens/BulletUnlockPanel.h"
#include "game/screens/NewWeaponPanel.h"
#include "game/screens/ScreenUtils.h"
#include "game/services/SKUtils.h"
#include "game/services/SoundManager.h"
#include "game/services/TimerManager.h"
#include "game/data/CurrencyGold.h"
#include "game/ui/ParticleFly.h"
#include "game/ui/UGUITipsPanel.h"
#include "game/ui/UIManager.h"

namespace game {

COLOSSUS_COMPONENT(WinPanel);

namespace {

// Rows with this UnlockType are skipped when the next awaited weapon or the next ammunition is
// picked.
constexpr const char* kSignIn = "signin";
constexpr float kLabelRaise = 30;

// The label-tween tag of one label.
engine::TweenId LabelId(const engine::RectTransform* label) {
    // Keyed by the label's own address, so stopping one label's tween leaves the other labels
    // moving.
    return engine::TweenId(label);
}

std::shared_ptr<engine::Sprite> IconSprite(const std::string& path) {
    return engine::Resources::Get().Load<engine::Sprite>(path);
}

void ShowSprite(engine::Image* image, const std::shared_ptr<engine::Sprite>& sprite) {
    if (!image) return;
    image->SetSprite(sprite);
    image->SetNativeSize();
}

}  // namespace

void WinPanel::Fields(engine::FieldArchive& archive) {
    UITool::Fields(archive);
    archive.Field("RawBg", RawBg);
    archive.Field("btn_Next", btn_Next);
    archive.Field("btn_Ads", btn_Ads);
    archive.Field("tx_level", tx_level);
    archive.Field("tx_character", tx_character);
    archive.Field("tx_shatter", tx_shatter);
    archive.Field("tx_all", tx_all);
    archive.Field("tx_RrewardNumberText", tx_RrewardNumberText);
    archive.Field("tx_penetrate", tx_penetrate);
    archive.Field("go_WeaponExp", go_WeaponExp);
    archive.Field("slider_WeaponExp", slider_WeaponExp);
    archive.Field("img_fill", img_fill);
    archive.Field("img_bg_1", img_bg_1);
    archive.Field("img_bg_2", img_bg_2);
    archive.Field("mPointRectTrans", mPointRectTrans);
    archive.Field("numberTextList", numberTextList);
    archive.Field("KillProgress", KillProgress);
}

void WinPanel::LoadState() {
    UITool::LoadState();
    engine::GameObject& root = *gameObject();
    ScreenUtils::Bind(RawBg, root, "RawBg");
    ScreenUtils::Bind(btn_Next, root, "btn_Next");
    ScreenUtils::Bind(btn_Ads, root, "btn_Ads");
    ScreenUtils::Bind(tx_level, root, "tx_level");
    ScreenUtils::Bind(tx_character, root, "tx_character");
    ScreenUtils::Bind(tx_shatter, root, "tx_shatter");
    ScreenUtils::Bind(tx_all, root, "tx_all");
    ScreenUtils::Bind(tx_RrewardNumberText, root, "tx_RrewardNumberText");
    ScreenUtils::Bind(tx_penetrate, root, "tx_penetrate");
    ScreenUtils::BindObject(go_WeaponExp, root, "go_WeaponExp");
    ScreenUtils::Bind(slider_WeaponExp, root, "slider_WeaponExp");
    ScreenUtils::Bind(img_fill, root, "img_fill");
    ScreenUtils::Bind(img_bg_1, root, "img_bg_1");
    ScreenUtils::Bind(img_bg_2, root, "img_bg_2");
    ScreenUtils::Bind(mPointRectTrans, root, "mPointRectTrans");
    // Runs only when the field archive supplied no labels. A missing child is skipped, not stored
    // as null, so later labels move down one index; the indices match PosNoAt only while all seven
    // exist.
    if (numberTextList.empty())
        for (int i = 0; i < 7; ++i)
            if (auto* label =
                    ScreenUtils::Child<engine::RectTransform>(root, "numberText_" + std::to_string(i)))
                numberTextList.emplace_back(label);
    ScreenUtils::Bind(KillProgress, root, "KillProgress");
}

void WinPanel::SuperOnAwake() {
    if (btn_Next) btn_Next->onClick.Add(this, &WinPanel::OnClickNext);
    if (btn_Ads) btn_Ads->onClick.Add(this, &WinPanel::OnClickAds);
}

// Grows linearly from 1 and is capped at 2: with a unit of 0.25, 2 penetrations give 1.5, and 4 or
// more give 2.
float WinPanel::PenetrateFactor(int penetrate) {
    return std::min(GameSetting::Instance().f_PenetrateUnit * static_cast<float>(penetrate) + 1.0f, 2.0f);
}

// Must stay the same formula as BaseGold, so that the stored pending reward equals what Next pays.
// The fraction is dropped once, after multiplying: 101 gold at 1.5 is 151.5 and becomes 151.
int WinPanel::BaseGoldOf(int characterGold, int shatterGold, int penetrate) {
    return static_cast<int>(PenetrateFactor(penetrate) * static_cast<float>(characterGold + shatterGold));
}

// A negative amount is stored as 0. The key then still exists, and PayPendingReward removes it
// without adding gold.
void WinPanel::StorePendingReward(int gold) { GamePlayerPrefs::SetInt(kPendingRewardKey, std::max(gold, 0)); }

int WinPanel::PendingReward() {
    // Read as a count: a damaged value cannot pay a negative or absurd amount.
    return GamePlayerPrefs::HasKey(kPendingRewardKey) ? GamePlayerPrefs::GetCount(kPendingRewardKey, 0) : 0;
}

void WinPanel::PayPendingReward() {
    if (!GamePlayerPrefs::HasKey(kPendingRewardKey)) return;
    MoneyManager* money = MoneyManager::Instance();
    if (!money) return;  // kept for a start that has the currency store
    // Read before the key is deleted below. The transaction then covers both the payment and the
    // deletion, so the same reward is not left behind to be paid again.
    const int gold = PendingReward();
    GamePlayerPrefs::Transaction transaction;
    if (gold > 0) money->Add(MoneyType::Gold, gold, "WinPanel");
    GamePlayerPrefs::DeleteKey(kPendingRewardKey);
}

void WinPanel::PayAndFly(int gold, int particles, const char* from) {
    // Comes before the payment, so the counters do not jump to the new balance ahead of the coins.
    // The landing callback releases the same amount.
    CurrencyGold::HoldBack(gold);
    {
        // The inner block ends the transaction before the flight starts, so the payment does not
        // wait for the animation.
        GamePlayerPrefs::Transaction transaction;
        if (MoneyManager* money = MoneyManager::Instance()) money->Add(MoneyType::Gold, gold, from);
        GamePlayerPrefs::DeleteKey(kPendingRewardKey);
    }
    engine::Ref<WinPanel> self(this);
    ParticleFly::Fly(transform()->position(), particles, [self, gold] {
        // Released even when the panel has been destroyed; otherwise the counters would go on
        // hiding gold that is already paid. Only DoNext depends on the panel.
        CurrencyGold::Release(gold);
        if (self) self->DoNext();
    });
}

void WinPanel::SuperOnStart() {
    if (btn_Next) btn_Next->gameObject()->SetActive(false);
    // Has to be set before BaseGold is called for the count-up below and before Update first works
    // out the reward text, since both multiply by it.
    f_Penetrate = PenetrateFactor(i_Penetrate);
    if (tx_penetrate) tx_penetrate->SetText("x" + ScreenUtils::ShortDecimal(f_Penetrate));

    engine::Ref<WinPanel> self(this);
    if (TimerManager* timers = TimerManager::Instance())
        timers->DoTime(1.0f, [self] {
            if (self) self->ShowNext();
        });

    ScreenUtils::CountUp({{tx_character.Get(), i_characterGold, 0.5f},
                          {tx_shatter.Get(), i_shatterGold, 0.5f},
                          {tx_all.Get(), BaseGold(), 0.6f}});

    if (KillProgress) KillProgress->AddKill(i_KillCount);
    WeaponExp();
    StartPointer();

    // The chapter has already advanced past the level just won (WeaponExp shows chapter - 1), so 4
    // and 21 mean that levels 3 and 20 were won.
    const int chapter = GameManager::Inst().Chapter();
    if (chapter == 4 || chapter == 21)
        if (VornApplication* app = VornApplication::Current(); app && app->CanRateInGame()) app->RateInGame();

    // The old values are saved before they are overwritten, and m_restored is cleared only
    // afterwards. A panel destroyed before this point therefore never writes back the placeholder
    // defaults.
    oldFrame = engine::Time::Get().targetFrameRate();
    oldShadow = engine::RenderSettings::Get().shadows();
    engine::Time::Get().SetTargetFrameRate(30);
    engine::RenderSettings::Get().SetShadows(engine::ShadowQuality::Disable);
    m_restored = false;
}

void WinPanel::ShowNext() {
    // Recorded even while an ad holds b_next. If the second runs out during the ad, the button
    // stays hidden, and a failed ad can then show it at once from CallBackClickDouble.
    m_nextDue = true;
    if (btn_Next && !b_next) btn_Next->gameObject()->SetActive(true);
}

int WinPanel::BaseGold() const {
    return static_cast<int>(f_Penetrate * static_cast<float>(i_characterGold + i_shatterGold));
}

// Uses the same expression as the reward text in Update, so the amount shown is the amount paid.
// Truncation happens once, at the end: rank 1.5, factor 1.5 and 101 gold give 227.25, so 227;
// truncating the x1 gold first would give 226.
int WinPanel::AdGold() const {
    return static_cast<int>(tempRankNo * (f_Penetrate * static_cast<float>(i_characterGold + i_shatterGold)));
}

float WinPanel::RankAt(float x) {
    static constexpr float kRanks[] = {1, 1.5f, 2, 3, 2, 1.5f, 1};
    // PosNoAt returns 0 to 6 for any x, which keeps the index inside these seven ranks.
    return kRanks[PosNoAt(x)];
}

// Each band includes its upper edge: 35 is still band 3 (rank 3), 36 is band 4 (rank 2), and
// anything above 200 is band 6.
int WinPanel::PosNoAt(float x) {
    if (x <= -200) return 0;
    if (x <= -110) return 1;
    if (x <= -35) return 2;
    if (x <= 35) return 3;
    if (x <= 110) return 4;
    if (x <= 200) return 5;
    return 6;
}

// Without a pointer, x counts as 0, which lies in the middle band: rank 3.
float WinPanel::GetCurrentRank() const {
    return RankAt(mPointRectTrans ? mPointRectTrans->anchoredPosition().x : 0.0f);
}

int WinPanel::GetCurrentPosNo() const {
    return PosNoAt(mPointRectTrans ? mPointRectTrans->anchoredPosition().x : 0.0f);
}

// The legs cover 300, 600 and 300 units in 0.5, 1 and 0.5 seconds, so a pointer starting at 0
// moves at a steady 600 units per second and each loop ends where the next begins. The middle band
// is 70 units wide, so each pass over it lasts about 0.12 seconds.
void WinPanel::StartPointer() {
    if (!mPointRectTrans) return;
    engine::Ref<engine::RectTransform> pointer = mPointRectTrans;
    auto leg = [pointer](float to, float duration) {
        return engine::Tweens::To<float>([pointer] { return pointer ? pointer->anchoredPosition().x : 0.0f; },
                                         [pointer](float x) {
                                             if (!pointer) return;
                                             glm::vec2 p = pointer->anchoredPosition();
                                             p.x = x;
                                             pointer->SetAnchoredPosition(p);
                                         },
                                         to, duration)
            .SetEase(engine::Ease::Linear);
    };
    engine::Tweens::NewSequence()
        .Append(leg(-kPointerSwing, 0.5f))
        .Append(leg(kPointerSwing, 1.0f))
        .Append(leg(0, 0.5f))
        .SetLoops(-1)
        .SetId(engine::TweenId(mPointRectTrans.Get()))
        .SetTarget(mPointRectTrans.Get());
}

void WinPanel::StopPointer() {
    if (mPointRectTrans) engine::Tweens::Kill(engine::TweenId(mPointRectTrans.Get()));
}

void WinPanel::MoveLabel(int index, float height, float duration) {
    // The template may hold fewer than seven labels, so an index without a label is ignored.
    if (index < 0 || index >= static_cast<int>(numberTextList.size())) return;
    engine::Ref<engine::RectTransform> label = numberTextList[static_cast<std::size_t>(index)];
    if (!label) return;
    // Ends this label's previous move first, so that a raise and a drop never write its y at the
    // same time.
    engine::Tweens::Kill(LabelId(label.Get()));
    engine::Tweens::To<float>([label] { return label ? label->anchoredPosition().y : 0.0f; },
                              [label](float y) {
                                  if (!label) return;
                                  glm::vec2 p = label->anchoredPosition();
                                  p.y = y;
                                  label->SetAnchoredPosition(p);
                              },
                              height, duration)
        .SetId(LabelId(label.Get()))
        .SetTarget(label.Get());
}

void WinPanel::Update() {
    if (b_move) {
        // After Next is clicked, the labels are sent back once. Without this flag every frame
        // would restart their tweens.
        if (!m_labelsReturning) {
            m_labelsReturning = true;
            for (int i = 0; i < static_cast<int>(numberTextList.size()); ++i)
                MoveLabel(i, 0, 0.6f);
        }
        return;
    }
    const float rank = GetCurrentRank();
    // Comparing ranks is enough to notice a step into a neighbouring band, because adjacent bands
    // always differ. tempRankNo starts at 0, below the lowest rank of 1, so the first frame always
    // fills in the text and raises a label.
    if (rank == tempRankNo) return;
    tempRankNo = rank;
    if (tx_RrewardNumberText)
        tx_RrewardNumberText->SetText(std::to_string(
            static_cast<int>(rank * (f_Penetrate * static_cast<float>(i_characterGold + i_shatterGold)))));
    const int index = GetCurrentPosNo();
    MoveLabel(index, kLabelRaise, 0.3f);
    // Skipped when the index is unchanged, because lowering the same label would cancel the raise
    // just started.
    if (tempPosNo != index) MoveLabel(tempPosNo, 0, 0.6f);
    tempPosNo = index;
}

void WinPanel::HideLeaveButtons() {
    if (btn_Ads) btn_Ads->gameObject()->SetActive(false);
    if (mPointRectTrans) mPointRectTrans->gameObject()->SetActive(false);
    if (btn_Next) btn_Next->gameObject()->SetActive(false);
}

// b_next also rejects this click while an accepted ad is running. b_move makes Update stop
// following the pointer and lower the labels.
void WinPanel::OnClickNext() {
    if (b_next) return;
    b_next = true;
    b_move = true;
    HideLeaveButtons();
    if (m_paid) return;
    m_paid = true;
    PayAndFly(BaseGold(), i_characterGold + i_shatterGold, "WinPanel");
}

// The panel is locked only if the ad is accepted. On refusal the pointer keeps swinging and both
// choices stay open.
void WinPanel::OnClickAds() {
    if (b_next) return;
    AdManager* ads = AdManager::Instance();
    engine::Ref<WinPanel> self(this);
    const bool accepted = ads && ads->PlayIncentivizedAndTag(
                                     "DoubleWin", "End_Level_Winnings",
                                     [self](bool rewarded) {
                                         if (self) self->CallBackClickDouble(rewarded);
                                     },
                                     nullptr, false, this);
    if (accepted) {
        // Freezes the pointer where it is, because the reward callback reads the multiplier from
        // its position.
        StopPointer();
        b_next = true;
    } else {
        b_next = false;
    }
}

void WinPanel::CallBackClickDouble(bool rewarded) {
    if (!rewarded) {
        b_next = false;
        UGUITipsPanel::PopupForTemp("@adsfail");
        // The player may still leave without the multiplier.
        if (m_nextDue) ShowNext();
        return;
    }
    // The rank the player stopped at; the pointer has not moved since the ad was accepted.
    tempRankNo = GetCurrentRank();
    const int index = GetCurrentPosNo();
    if (index < static_cast<int>(numberTextList.size()))
        if (engine::RectTransform* label = numberTextList[static_cast<std::size_t>(index)].Get()) {
            if (engine::Transform* parent = label->transform()->parent()) parent->SetAsLastSibling();
            engine::Tweens::DOScale(label->transform(), 1.8f, 0.3f);
        }
    HideLeaveButtons();
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect("gold_get");
    if (m_paid) return;
    // Set before paying, and shared with OnClickNext, so the win is paid by one route only.
    m_paid = true;
    // The coin count leaves out the penetration factor, unlike the gold: rank 3, factor 1.5 and
    // 100 gold ask for 300 particles but pay 450.
    const int particles = static_cast<int>(tempRankNo * static_cast<float>(i_characterGold + i_shatterGold));
    PayAndFly(AdGold(), particles, "WinPanelX2");
}

void WinPanel::DoNext() {
    // Restores the settings before the opener's callback runs, and marks it done so that a later
    // OnDestroy does not overwrite what the next screen has set.
    if (!m_restored) {
        m_restored = true;
        engine::Time::Get().SetTargetFrameRate(oldFrame);
        engine::RenderSettings::Get().SetShadows(oldShadow);
    }
    SKUtils::TapticImpact(TapticImpactType::Medium);
    // Invokes a local copy after clearing the member, so a repeated DoNext finds nothing to call
    // and the callback does not depend on the panel's member while it runs.
    const engine::ED_Void next = ED_OnNext;
    ED_OnNext.Clear();
    next.Invoke();
}

void WinPanel::OnDestroy() {
    // A panel taken away before the player left (a scene reload) still gives back what it changed.
    if (!m_restored) {
        m_restored = true;
        engine::Time::Get().SetTargetFrameRate(oldFrame);
        engine::RenderSettings::Get().SetShadows(oldShadow);
    }
    UITool::OnDestroy();
}

// Measures chapters since PopupBullet last ran, counting from 1 if it never has. With an interval
// of 5 the check is first due at chapter 6; PopupBullet then stores 6, and the next is due at 11.
bool WinPanel::BulletCheckDue() const {
    // In 64 bits: the difference of two stored chapters never overflows.
    const std::int64_t chapter = GameManager::Inst().Chapter();
    return chapter - GamePlayerPrefs::GetCount(kUnlockChapterKey, 1) >=
           static_cast<std::int64_t>(GameSetting::Instance().i_BulletUnlockTime);
}

// With no awaited weapon the parts bar is hidden and only the ammunition check remains. Otherwise
// the bar first shows the old count, and after 0.6 seconds the win's parts are added and
// OnTweenEnd decides what follows.
void WinPanel::WeaponExp() {
    const int chapter = GameManager::Inst().Chapter();
    if (tx_level) tx_level->SetText(ScreenUtils::FormatTemp("@1004", {std::to_string(chapter - 1)}));

    const std::string key = Archives::GetSignArchive(ArchivesType::Weapon, ActionType::WaitLevelUp, "");
    // An awaited weapon the table does not know is treated as none.
    const WeaponTemplate::RowPtr weapon = key.empty() ? nullptr : WeaponTemplate::Tem(key);
    if (!weapon) {
        if (go_WeaponExp) go_WeaponExp->SetActive(false);
        if (BulletCheckDue()) PopupBullet();
        return;
    }
    if (go_WeaponExp) go_WeaponExp->SetActive(true);
    const auto fill = IconSprite("UI/Sprite/Icon/wep_fill_" + key);
    ShowSprite(img_fill.Get(), fill);
    ShowSprite(img_bg_2.Get(), fill);
    ShowSprite(img_bg_1.Get(), IconSprite("UI/Sprite/Icon/wep_bg_" + key));
    if (slider_WeaponExp) {
        slider_WeaponExp->MaxValue = static_cast<float>(weapon->UnlockCount);
        slider_WeaponExp->SetValue(
            static_cast<float>(Archives::GetArchiveCount(ArchivesType::WeaponDebris, key)));
    }
    // Touches stay off while the timers are pending; OnTweenEnd, PopupBullet or their timers
    // switch them back on.
    SetTouchSwitch(false);
    engine::Ref<WinPanel> self(this);
    if (TimerManager* timers = TimerManager::Instance())
        timers->DoTime(0.6f, [self, weapon] {
            if (!self) return;
            const int total = Archives::AddArchiveCount(ArchivesType::WeaponDebris, weapon->key,
                                                        weapon->GetProgress, "winpanel");
            if (self->slider_WeaponExp) self->slider_WeaponExp->LerpAdd(static_cast<float>(total));
            self->OnTweenEnd(weapon, total);
        });
}

// Called right after the bar's move is started, not when it finishes. With an UnlockCount of 10
// and 3 parts per win, 6 stored parts become 9 and fall short, and the next win reaches 12 and
// unlocks the weapon. An unlock skips the ammunition check, but the stored chapter is untouched,
// so the check is still due at the next win.
void WinPanel::OnTweenEnd(WeaponTemplate::RowPtr temp_weapon, int count) {
    if (!temp_weapon) return;
    if (count < temp_weapon->UnlockCount) {
        if (!BulletCheckDue()) {
            SetTouchSwitch(true);
            return;
        }
        PopupBullet();
        return;
    }
    engine::Ref<WinPanel> self(this);
    if (TimerManager* timers = TimerManager::Instance())
        timers->DoTime(0.2f, [self, temp_weapon] {
            if (!self) return;
            NewWeaponPanel::Open(temp_weapon);
            self->SetTouchSwitch(true);
        });
    // Cleared before the search, so when no row qualifies at the next level no weapon is awaited
    // and the next win screen hides the bar.
    Archives::SignArchive(ArchivesType::Weapon, ActionType::WaitLevelUp, "");
    for (const WeaponTemplate::RowPtr& row : WeaponTemplate::Lis())
        if (row->Level == temp_weapon->Level + 1 && row->UnlockType != kSignIn)
            Archives::SignArchive(ArchivesType::Weapon, ActionType::WaitLevelUp, row->key);
}

void WinPanel::PopupBullet() {
    // Written before anything is looked up, so the interval restarts even when no ammunition is
    // left or no row matches.
    GamePlayerPrefs::SetInt(kUnlockChapterKey, GameManager::Inst().Chapter());
    // The stored count doubles as the BulletIndex of the next ammunition: a count of 2 looks for
    // index 2, and finding it raises the count to 3. A count equal to the table size means there
    // is nothing left to offer.
    const int level = Archives::GetArchiveCount(ArchivesType::Bullet, "level");
    if (level >= static_cast<int>(BulletTemplate::Lis().size())) {
        SetTouchSwitch(true);
        return;
    }
    SetTouchSwitch(false);
    engine::Ref<WinPanel> self(this);
    if (TimerManager* timers = TimerManager::Instance())
        timers->DoTime(0.2f, [self, level] {
            if (!self) return;
            BulletTemplate::RowPtr found;
            for (const BulletTemplate::RowPtr& row : BulletTemplate::Lis())
                if (row->BulletIndex == level && row->UnlockType != kSignIn) {
                    found = row;
                    break;
                }
            // With no matching row the count stays as it is and no panel opens; touches still come
            // back on below.
            if (found) {
                Archives::AddArchiveCount(ArchivesType::Bullet, "level", 1, "null");
                BulletUnlockPanel::Open(found);
            }
            self->SetTouchSwitch(true);
        });
}

}  // namespace game
