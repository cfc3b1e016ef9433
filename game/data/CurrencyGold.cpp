/*
 * Shows a currency balance as a number that counts towards each new value, and keeps gold that is
 * still flying out of that number. A balance event reaches OnCurrencyChanged, which takes off the
 * held gold and starts a tween; each step of the tween goes through Show. The held amount and the
 * counter that Instance returns belong to the world, so all its counters share them. HoldBack
 * starts no count itself, so it has to come before the payment whose event applies it, and a
 * matching Release must follow.
 */
#include "game/data/CurrencyGold.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

COLOSSUS_COMPONENT(CurrencyGold);

namespace {

// Keeps the first counter that wakes; a later one takes the slot only once it is empty again.
struct LastCounter {
    explicit LastCounter(engine::World&) {}
    engine::Ref<CurrencyGold> counter;
};

// The gold paid but still flying, and every live counter that must show the balance without it.
struct HeldGold {
    explicit HeldGold(engine::World&) {}
    std::int64_t gold = 0;
    std::vector<engine::Ref<CurrencyGold>> counters;
};

// Null when there is no current world, which turns HoldBack and Release into no-ops and makes
// HeldBack 0.
HeldGold* Held() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? &world->Service<HeldGold>() : nullptr;
}

// Loops over a copy, so a counter that wakes or is destroyed meanwhile cannot invalidate the
// iteration. Passes the full balance, because OnCurrencyChanged subtracts the held gold itself.
void Refresh(HeldGold& held) {
    std::vector<engine::Ref<CurrencyGold>> counters = held.counters;
    for (const engine::Ref<CurrencyGold>& counter : counters)
        if (CurrencyGold* c = counter.Get(); c && c->c_CurrencyData) c->OnCurrencyChanged(c->c_CurrencyData->i_Count);
}

}  // namespace

void CurrencyGold::HoldBack(int gold) {
    if (HeldGold* held = Held(); held && gold > 0) held->gold += gold;
}

void CurrencyGold::Release(int gold) {
    HeldGold* held = Held();
    if (!held || gold <= 0) return;
    // Stops at 0 when more is released than was held: 30 held and 50 released leaves 0.
    held->gold = std::max<std::int64_t>(0, held->gold - gold);
    Refresh(*held);
}

std::int64_t CurrencyGold::HeldBack() {
    const HeldGold* held = Held();
    return held ? held->gold : 0;
}

CurrencyGold* CurrencyGold::Instance() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? world->Service<LastCounter>().counter.Get() : nullptr;
}

// The shown value and the followed record are left out, being run-time state that Show and Awake
// fill in.
void CurrencyGold::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("tran_an", tran_an);
    archive.Field("sp_Icon", sp_Icon);
    archive.Field("tx_Currency", tx_Currency);
    archive.Field("en_CurrencyType", en_CurrencyType);
}

void CurrencyGold::Awake() {
    // Screens that cover the scene's counter show one of their own; the scene's stays the one
    // gold flies to.
    engine::Ref<CurrencyGold>& last = gameObject()->world().Service<LastCounter>().counter;
    if (!last) last = this;
    // Held gold changes only what gold counters show, so only they need a refresh on Release.
    if (en_CurrencyType == MoneyType::Gold) gameObject()->world().Service<HeldGold>().counters.emplace_back(this);
    MoneyManager* money = MoneyManager::Instance();
    if (!money) return;
    m_manager = money;
    c_CurrencyData = &money->GetMoney(en_CurrencyType);
    c_CurrencyData->ED_OnBalanceChanged.Add(this, &CurrencyGold::OnCurrencyChanged);
    OnCurrencyChanged(c_CurrencyData->i_Count);
}

void CurrencyGold::OnDestroy() {
    // The record lives as long as its manager; once the manager is gone there is
    // nothing to leave.
    if (c_CurrencyData && m_manager)
        c_CurrencyData->ED_OnBalanceChanged.Remove(this, &CurrencyGold::OnCurrencyChanged);
    c_CurrencyData = nullptr;
    if (engine::GameObject* go = gameObject()) {
        auto& counters = go->world().Service<HeldGold>().counters;
        // Drops references to counters already gone along with this one.
        std::erase_if(counters, [this](const engine::Ref<CurrencyGold>& c) { return !c || c.Get() == this; });
        engine::Ref<CurrencyGold>& last = go->world().Service<LastCounter>().counter;
        if (last.Get() == this) last.Reset();
    }
}

void CurrencyGold::OnCurrencyChanged(int count) {
    // With a balance of 500 and 200 held the target is 300; with 600 held it is 0, not -100. The
    // subtraction is done in 64 bits because the held sum may exceed an int.
    if (en_CurrencyType == MoneyType::Gold)
        if (const HeldGold* held = Held())
            count = static_cast<int>(std::max<std::int64_t>(0, static_cast<std::int64_t>(count) - held->gold));
    const int from = i_GoldCount;
    engine::Tweens::To<int>([from] { return from; }, [this](int value) { Show(value); }, count, 0.3f)
        .SetTarget(this);
}

void CurrencyGold::Show(int value) {
    // Stored even without a text, since the next count starts from this value.
    i_GoldCount = value;
    if (tx_Currency) tx_Currency->SetText(std::to_string(value));
}

}  // namespace game
