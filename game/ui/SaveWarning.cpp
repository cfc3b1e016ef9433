/*
 * Polls the preference store in Update and switches a text strip on or off to match. The strip is
 * built at the first failure and then kept, so later failures only refresh its text and reactivate
 * it. Until then m_strip and m_text are empty, which the query methods report as not showing and
 * an empty text.
 */
#include "game/ui/SaveWarning.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/StringTemplate.h"

namespace game {

COLOSSUS_COMPONENT(SaveWarning);

namespace {

// A key without a row comes back as itself, so the strip still says something.
std::string RowText(const char* key) {
    auto row = StringTemplate::Tem(std::string(key));
    return row ? row->text : std::string(key);
}

}  // namespace

SaveWarning* SaveWarning::Install(engine::World& world) {
    engine::GameObject* go = world.CreateGameObject("SaveWarning");
    world.DontDestroyOnLoad(go);
    return go->AddComponent<SaveWarning>();
}

bool SaveWarning::Showing() const {
    return m_strip && m_strip->activeSelf();
}

std::string SaveWarning::ShownText() const {
    return Showing() && m_text ? m_text->GetText() : std::string();
}

void SaveWarning::Build() {
    engine::World& world = gameObject()->world();
    engine::GameObject* strip = world.CreateGameObject("SaveWarningCanvas");
    // Hiding switches off this child, not the object itself, whose Update has to notice the next
    // failure.
    strip->transform()->SetParent(gameObject()->transform(), false);
    auto* canvas = strip->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    canvas->overrideSorting = true;

    engine::GameObject* band = world.CreateGameObject("band");
    band->transform()->SetParent(strip->transform(), false);
    auto* bandRect = band->AddComponent<engine::RectTransform>();
    // Anchored to both top corners, so a width delta of 0 means the parent's full width; the band
    // covers 170 to 320 units below the top edge.
    bandRect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    bandRect->SetPivot({0.5f, 1.0f});
    bandRect->SetSizeDelta({0.0f, 150.0f});
    // Below the top bar, so that the gold counter and the settings button stay in sight.
    bandRect->SetAnchoredPosition({0.0f, -170.0f});
    auto* image = band->AddComponent<engine::Image>();
    image->color = {0.55f, 0.08f, 0.06f, 0.88f};
    image->raycastTarget = false;

    engine::GameObject* label = world.CreateGameObject("tx_save");
    label->transform()->SetParent(band->transform(), false);
    auto* labelRect = label->AddComponent<engine::RectTransform>();
    labelRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // On stretched anchors the delta is relative to the band: 150 - 16 leaves the label 134 units
    // high.
    labelRect->SetSizeDelta({-40.0f, -16.0f});
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = 40;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->resizeTextForBestFit = true;
    text->resizeTextMaxSize = 44;
    text->resizeTextMinSize = 18;
    text->color = {1.0f, 0.96f, 0.9f, 1.0f};
    text->raycastTarget = false;

    m_strip = engine::Ref<engine::GameObject>(strip);
    m_text = engine::Ref<engine::Text>(text);
}

void SaveWarning::Update() {
    const engine::PreferenceStore* store = gameObject()->world().prefs();
    // Without a store nothing counts as failing.
    const bool failing = store && store->SavesFailing();
    if (!failing) {
        if (m_strip && m_strip->activeSelf()) m_strip->SetActive(false);
        return;
    }
    if (!m_strip) Build();
    // The rows are read each time it shows: the language may have been switched meanwhile.
    const std::string shown = RowText(kSavingFailedKey) + "\n" + RowText(kFreeSpaceKey);
    // Written only on a change, as this runs each frame while saving fails, and before activation,
    // so that text in the old language does not reappear.
    if (m_text && m_text->GetText() != shown) m_text->SetText(shown);
    if (!m_strip->activeSelf()) m_strip->SetActive(true);
}

}  // namespace game
