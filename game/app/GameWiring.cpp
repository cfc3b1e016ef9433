#include "game/app/GameWiring.h"

#include <memory>

#include "engine/core/World.h"
#include "game/app/GameController.h"
#include "game/app/GameFlowLinks.h"
#include "game/app/ScreenFlowLinks.h"
#include "game/data/AnalyticsReceivers.h"
#include "game/data/GameSetting.h"
#include "game/data/SystemLanguage.h"
#include "game/enemies/EnemyHooks.h"
#include "game/enemies/EnemyLevelCast.h"
#include "game/platform/TipPopup.h"
#include "game/platform/VornApplication.h"
#include "game/platform/VornUtils.h"
#include "game/player/PlayerView.h"
#include "game/screens/ArmouryLinks.h"
#include "game/ui/UGUITipsPanel.h"

namespace game {

namespace {

// Analytics go to the platform facade, which fans them out to every receiver.
class FacadeAnalytics final : public AnalyticsReceivers {
public:
    bool Deliver(const std::string& eventName, const engine::AnalyticsParameters* parameters) override {
        VornApplication* facade = VornApplication::Current();
        if (!facade) return false;
        facade->EngineAnalyticsCustom(eventName, parameters);
        return true;
    }
};

class PlatformLanguage final : public SystemLanguage {
public:
    std::string Language() override { return VornUtils::GetLanguage(); }
};

class TipsPanelPopup final : public TipPopup {
public:
    void Popup(const std::string& key) override { UGUITipsPanel::PopupForTemp(key); }
};

// The running scene's game controller shakes the camera; the player view holds the gold target.
class SceneEnemyHooks final : public EnemyHooks {
public:
    explicit SceneEnemyHooks(engine::World& world) : m_world(&world) {}
    void DoShake(engine::Transform* body) override {
        if (GameController* controller = GameController::Instance()) controller->DoShake(body);
    }
    engine::Transform* GoldTarget() override {
        PlayerView* view = m_world->FindObjectOfType<PlayerView>();
        return view ? view->tran_GoldFly.Get() : nullptr;
    }

private:
    engine::World* m_world;
};

}  // namespace

void GameWiring::Install(engine::World& world) {
    AnalyticsReceivers::Install(world, std::make_unique<FacadeAnalytics>());
    SystemLanguage::Install(world, std::make_unique<PlatformLanguage>());
    TipPopup::Install(world, std::make_unique<TipsPanelPopup>());
    EnemyHooks::Install(world, std::make_unique<SceneEnemyHooks>(world));
    // The link tables below are still shared by the whole process; installing them with every world
    // keeps one installer for each and puts back whatever a previous world's user replaced.
    EnemyLevelCast::Install();
    ScreenFlowLinks::Install(GameFlowLinks::Get());
    ArmouryLinks::Install();
    // The scene styles follow the running controller's new-level group.
    GameSetting::NewLevelGroup = [] {
        const GameController* gc = GameController::Instance();
        return gc ? static_cast<int>(gc->en_abTestNewLevel) : 0;
    };
}

}  // namespace game
