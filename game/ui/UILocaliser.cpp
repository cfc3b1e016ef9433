/*
 * Fills text and image elements from the string table when their object name starts with "@", and
 * registers that step, together with the tips display, for a world. Localise is handed over as a
 * plain function, so it keeps no state between calls.
 */
#include "game/ui/UILocaliser.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/StringTemplate.h"
#include "game/services/PoolManager.h"
#include "game/services/SKUtils.h"
#include "game/ui/UGUIAtlas.h"
#include "game/ui/UGUITipsPanel.h"

namespace game {

namespace {
bool Tagged(const engine::Component* c) {
    return c->gameObject()->name().starts_with("@");
}
}  // namespace

void UILocaliser::Localise(engine::GameObject& root) {
    for (engine::Text* text : root.GetComponentsInChildren<engine::Text>(true)) {
        if (!Tagged(text)) continue;
        // The lookup key keeps its leading "@", so the table rows must carry it as well.
        if (auto row = StringTemplate::Tem(text->gameObject()->name()))
            SKUtils::SetText(text, row->text, false);
    }
    for (engine::Image* image : root.GetComponentsInChildren<engine::Image>(true)) {
        if (!Tagged(image)) continue;
        // Here the row's text is a sprite name, not something the player reads.
        if (auto row = StringTemplate::Tem(image->gameObject()->name()))
            image->SetSprite(UGUIAtlas::GetSprite(AtlasType::Game, row->text));
    }
}

void UILocaliser::Install(engine::World& world) {
    PoolManager::SetLocaliser(world, &UILocaliser::Localise);
    SKUtils::SetTipsPresenter(world, 
        [](const std::string& text, const glm::vec4& colour) { UGUITipsPanel::PopupTips(text, colour); });
}

}  // namespace game
