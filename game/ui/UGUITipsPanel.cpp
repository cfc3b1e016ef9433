/*
 * Shows short popups through three slots kept per world, one each for text tips, shot tips and
 * icon tips. A static Popup call reuses the slot's panel or has Make create one, then fills its
 * child objects and starts its animator. Text and shot panels go to "NoState" and wait until
 * Update starts "outtips"; icon panels instead queue their entries and play "popuptop" for one at
 * a time. The relay set up in Start brings the "DestroyTips" and "PopupNextTop" animation events
 * back to the panel.
 */
#include "game/ui/UGUITipsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/StringTemplate.h"
#include "game/services/SKUtils.h"
#include "game/ui/UGUIAnimationEvent.h"
#include "game/ui/UGUIAtlas.h"
#include "game/ui/UIManager.h"

namespace game {

COLOSSUS_COMPONENT(UGUITipsPanel);

namespace {

struct TipsSlots {
    explicit TipsSlots(engine::World&) {}
    engine::Ref<UGUITipsPanel> tips;
    engine::Ref<UGUITipsPanel> shot;
    engine::Ref<UGUITipsPanel> icon;
};

TipsSlots* Slots() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? &world->Service<TipsSlots>() : nullptr;
}

// Without a row the key itself is the text, so a missing entry shows on screen.
std::string RowText(const std::string& key) {
    auto row = StringTemplate::Tem(key);
    return row ? row->text : key;
}

// Null both when no child has the name and when the child lacks the component, so callers test
// once.
template <class T>
T* ChildComponent(UGUITipsPanel& panel, const char* name) {
    engine::Transform* child = panel.transform()->FindDeep(name);
    return child ? child->gameObject()->GetComponent<T>() : nullptr;
}

void SetChildActive(UGUITipsPanel& panel, const char* name, bool active) {
    if (engine::Transform* child = panel.transform()->FindDeep(name)) child->gameObject()->SetActive(active);
}

}  // namespace

UGUITipsPanel* UGUITipsPanel::mPopupTipsPanel() {
    TipsSlots* s = Slots();
    return s ? s->tips.Get() : nullptr;
}
UGUITipsPanel* UGUITipsPanel::mPopupHeadShotPanel() {
    TipsSlots* s = Slots();
    return s ? s->shot.Get() : nullptr;
}
UGUITipsPanel* UGUITipsPanel::mPopupIconTipsPanel() {
    TipsSlots* s = Slots();
    return s ? s->icon.Get() : nullptr;
}

UGUITipsPanel* UGUITipsPanel::Make(const char* templatePath) {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return nullptr;
    auto tmpl = world->resources().Load<engine::Template>(templatePath);
    if (!tmpl) {
        engine::Log::Warning(std::string("tips template missing: ") + templatePath);
        return nullptr;
    }
    engine::GameObject* top = UIManager::CanvasTop();
    engine::GameObject* go = world->Instantiate(*tmpl, top ? top->transform() : nullptr);
    if (!go) return nullptr;
    UGUITipsPanel* panel = go->GetComponent<UGUITipsPanel>();
    // A template that lacks the component gets one here.
    return panel ? panel : go->AddComponent<UGUITipsPanel>();
}

void UGUITipsPanel::Awake() {
    mAnimator = GetComponent<engine::Animator>();
}

void UGUITipsPanel::Start() {
    UGUIAnimationEvent* relay = GetComponent<UGUIAnimationEvent>();
    if (!relay) relay = gameObject()->AddComponent<UGUIAnimationEvent>();
    // A Ref, not a raw pointer, so a callback run after the panel is gone does nothing.
    engine::Ref<UGUITipsPanel> self(this);
    relay->SetCallBackEvent("DestroyTips", [self] {
        if (self) self->DestroyTips();
    });
    relay->SetCallBackEvent("PopupNextTop", [self] {
        if (self) self->PopupNextTop();
    });
}

void UGUITipsPanel::Update() {
    // A negative m_openAt means nothing is waiting. The 1e-9 lets a time that falls short by
    // rounding count as reached.
    if (m_openAt < 0 || engine::Time::Get().time() + 1e-9 < m_openAt) return;
    m_openAt = -1;
    OpenAnimator();
}

void UGUITipsPanel::Play(const char* state) {
    if (mAnimator && mAnimator->controller()) mAnimator->Play(state);
}

void UGUITipsPanel::OpenAnimator() {
    Play("outtips");
}

void UGUITipsPanel::ScheduleOpenAnimator(float seconds) {
    // Overwrites any earlier time, so each new tip on the same panel starts the full stay again.
    m_openAt = engine::Time::Get().time() + engine::Time::Seconds(seconds);
}

void UGUITipsPanel::PopupForTemp(const std::string& key) {
    // Looks the key up in the string table, whereas PopupUI shows its text as given.
    PopupTips(RowText(key), glm::vec4(1.0f));
}

void UGUITipsPanel::PopupUI(const std::string& txt) {
    PopupTips(txt, glm::vec4(1.0f));
}

void UGUITipsPanel::PopupTips(const std::string& txt, const glm::vec4& color) {
    TipsSlots* slots = Slots();
    if (!slots) return;
    // A panel being destroyed can still be in the slot; a tip written to it would vanish with it,
    // so a new one is made.
    if (!slots->tips || slots->tips->IsDestroying()) slots->tips = Make(kTipsTemplate);
    UGUITipsPanel* panel = slots->tips.Get();
    if (!panel) return;
    // Puts a reused panel back to "NoState" in case it is already playing "outtips" from the last
    // tip.
    panel->Play("NoState");
    panel->ScheduleOpenAnimator(kTipsStay);
    if (auto* text = ChildComponent<engine::Text>(*panel, "Text")) {
        text->color = color;
        SKUtils::SetText(text, txt, false);
    }
}

void UGUITipsPanel::PopupShotTips(const std::string& key, bool shot, bool cirt, bool b_double) {
    TipsSlots* slots = Slots();
    if (!slots) return;
    if (!slots->shot || slots->shot->IsDestroying()) slots->shot = Make(kShotTemplate);
    UGUITipsPanel* panel = slots->shot.Get();
    if (!panel) return;
    // The same key names both the sprite and the text row.
    if (auto* icon = ChildComponent<engine::Image>(*panel, "icon"))
        icon->SetSprite(UGUIAtlas::GetSprite(AtlasType::Game, key));
    if (auto* text = ChildComponent<engine::Text>(*panel, "tx_tips"))
        SKUtils::SetText(text, RowText(key), false);
    SetChildActive(*panel, "head", shot);
    if (cirt) SetChildActive(*panel, "cirt", true);
    if (b_double) SetChildActive(*panel, "man_2", true);
    panel->Play("NoState");
    panel->ScheduleOpenAnimator(kShotStay);
}

void UGUITipsPanel::PopupIconTips(const std::string& icon, const std::string& txt) {
    TipsSlots* slots = Slots();
    if (!slots) return;
    if (!slots->icon || slots->icon->IsDestroying()) slots->icon = Make(kShotTemplate);
    UGUITipsPanel* panel = slots->icon.Get();
    if (!panel) return;
    panel->lis_IconTipsData.push_back({icon, txt});
    // A size of 1 means nothing was showing. With three calls in a row the first entry is shown at
    // once and the other two wait for PopupNextTop.
    if (panel->lis_IconTipsData.size() == 1) panel->ShowIconTip(panel->lis_IconTipsData.front());
}

void UGUITipsPanel::ShowIconTip(const IconTipsData& data) {
    if (auto* image = ChildComponent<engine::Image>(*this, "icon"))
        image->SetSprite(UGUIAtlas::GetSprite(AtlasType::Game, data.Icon));
    if (auto* text = ChildComponent<engine::Text>(*this, "tx_tips")) SKUtils::SetText(text, data.Txt, false);
    Play("popuptop");
}

void UGUITipsPanel::DestroyTips() {
    if (TipsSlots* slots = Slots()) {
        slots->tips.Reset();
        slots->shot.Reset();
    }
    gameObject()->world().Destroy(gameObject());
}

void UGUITipsPanel::PopupNextTop() {
    // The front entry is the one on screen, kept in the list until now so that new calls queue
    // behind it.
    if (!lis_IconTipsData.empty()) lis_IconTipsData.pop_front();
    if (!lis_IconTipsData.empty()) {
        ShowIconTip(lis_IconTipsData.front());
        return;
    }
    // Frees the slot only if it still holds this panel, as PopupIconTips may have put a newer one
    // there.
    if (TipsSlots* slots = Slots(); slots && slots->icon.Get() == this) slots->icon.Reset();
    gameObject()->world().Destroy(gameObject());
}

}  // namespace game
