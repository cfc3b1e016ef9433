/*
 * Connects lower parts of the game to the objects that can answer them: small adapters implement
 * the interfaces, and one function installs them into a world. The adapters that deal with a level
 * keep just a world pointer and look the running GameController up again on each call, so a
 * controller that replaces another is found without installing anything anew. With no controller,
 * questions get a neutral answer (false, 0 or an empty list) and commands do nothing, except that
 * an air strike still calls its end callback.
 */
#include "game/app/GameWiring.h"

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "game/app/GameController.h"
#include "game/data/AnalyticsReceivers.h"
#include "game/data/NewLevelGroup.h"
#include "game/data/SystemLanguage.h"
#include "game/enemies/AIPlaneController.h"
#include "game/enemies/CharacterController.h"
#include "game/enemies/EnemyHooks.h"
#include "game/enemies/EnemyLevelCast.h"
#include "game/enemies/HPHUD.h"
#include "game/level/LevelCast.h"
#include "game/level/MapController.h"
#include "game/platform/TipPopup.h"
#include "game/platform/VornApplication.h"
#include "game/platform/VornUtils.h"
#include "game/player/PlayerLevel.h"
#include "game/player/PlayerView.h"
#include "game/screens/LevelFlow.h"
#include "game/ui/UGUITipsPanel.h"

namespace game {

namespace {

// Analytics go to the platform facade, which fans them out to every receiver.
class FacadeAnalytics final : public AnalyticsReceivers {
public:
    // False means there was no facade to take the event. True means just that the event was handed
    // over, not that a receiver accepted it.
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
        if (GameController* controller = GameController::Of(*m_world)) controller->DoShake(body);
    }
    // Searches the world on each call, so the target belongs to the view that exists now. The
    // result is null when there is no player view, and the caller has to check for that.
    engine::Transform* GoldTarget() override {
        PlayerView* view = m_world->FindObjectOfType<PlayerView>();
        return view ? view->tran_GoldFly.Get() : nullptr;
    }

private:
    // Not owned: the hooks must not be called once this world is gone.
    engine::World* m_world;
};

// The level-loop screens ask the world's running game controller afresh on every question; between
// controllers they see a group-A game with no level running.
class ControllerFlow final : public LevelFlow {
public:
    explicit ControllerFlow(engine::World& world) : m_world(&world) {}
    bool BonusLevelTestOn() const override {
        const GameController* c = Controller();
        return c && c->BonusLevelTestOn();
    }
    bool IsAwardLevel() const override {
        const GameController* c = Controller();
        return c && c->IsAwardLevel();
    }
    // Group 0 stands in when no controller runs, so a caller cannot tell that case from a
    // controller that answers 0.
    int TimerTestGroup() const override {
        const GameController* c = Controller();
        return c ? c->TimerTestGroup() : 0;
    }
    bool NoGame() const override {
        const GameController* c = Controller();
        return c && c->NoGame();
    }
    void SetNoGame(bool value) override {
        if (GameController* c = Controller()) c->SetNoGame(value);
    }
    void RestGame() override {
        if (GameController* c = Controller()) c->RestGame();
    }

private:
    // The single place where this class finds its controller. The result may be null and should
    // not be kept between calls, since the next scene brings another controller.
    GameController* Controller() const { return GameController::Of(*m_world); }
    engine::World* m_world;
};

// The player view's questions about the level are answered by the running controller and its level.
class ControllerPlayerLevel final : public PlayerLevel {
public:
    explicit ControllerPlayerLevel(engine::World& world) : m_world(&world) {}
    void HideRewardWeapon() override {
        if (GameController* c = Controller()) c->HideRewardWeapon();
    }
    void ShowRewardWeapon() override {
        if (GameController* c = Controller()) c->ShowRewardWeapon();
    }
    void AnimatorBulletTimeStart(float timescale) override {
        if (GameController* c = Controller()) c->AnimatorBulletTimeStart(timescale);
    }
    void AnimatorBulletTimeEnd() override {
        if (GameController* c = Controller()) c->AnimatorBulletTimeEnd();
    }
    // Goes over a snapshot of the live characters. Both the reference and its sHPHUD are tested,
    // so a character without a HUD is skipped and the others still show their aim.
    void ShowAimOnLiveCharacters() override {
        for (const engine::Ref<CharacterController>& character : LiveCharacters())
            if (character && character->sHPHUD) character->sHPHUD->SetAimActive(true);
    }
    // `onEnd` must hold a callable: without planes it is called directly, before this method
    // returns, and calling an empty std::function throws. With planes it is moved into the event
    // given to DoAttack, so a caller has to cope with both an immediate and a later call.
    void AirStrike(std::function<void()> onEnd) override {
        GameController* c = Controller();
        AIPlaneController* planes = c && c->View() ? c->View()->aIPlaneController.Get() : nullptr;
        if (!planes) {
            onEnd();
            return;
        }
        engine::ED_Void end;
        end.Add(std::move(onEnd));
        planes->DoAttack(LiveCharacters(), std::move(end));
    }
    bool IsBonusLevel() const override {
        const GameController* c = Controller();
        return c && c->IsAwardLevel();
    }
    // Reads i_EnemyCount from the level itself; 0 also covers a controller that has no
    // sMapController yet.
    int EnemyCount() const override {
        const GameController* c = Controller();
        return c && c->sMapController ? c->sMapController->i_EnemyCount : 0;
    }
    void AddPenetrateTimes() override {
        GameController* c = Controller();
        if (c && c->sMapController) ++c->sMapController->i_PenetrateTimes;
    }
    // True for each group other than A; with no controller it is false, the same answer group A
    // gets.
    bool NewLevelTest() const override {
        const GameController* c = Controller();
        return c && c->en_abTestNewLevel != GameController::ABTest::A;
    }

private:
    GameController* Controller() const { return GameController::Of(*m_world); }
    // Builds a new vector on each call, so callers may keep or change it without touching the
    // level's own list. GetLiveCharacter yields plain components, and the cast drops those that
    // are not a CharacterController.
    std::vector<engine::Ref<CharacterController>> LiveCharacters() const {
        std::vector<engine::Ref<CharacterController>> out;
        if (GameController* c = Controller())
            if (MapController* level = c->sMapController.Get())
                for (engine::Component* character : level->GetLiveCharacter())
                    if (auto* one = dynamic_cast<CharacterController*>(character)) out.emplace_back(one);
        return out;
    }
    engine::World* m_world;
};

// The scene styles follow the running controller's new-level group.
class ControllerNewLevelGroup final : public NewLevelGroup {
public:
    explicit ControllerNewLevelGroup(engine::World& world) : m_world(&world) {}
    // The enumerator's numeric value goes out as the group, so renumbering ABTest would change
    // what the scene styles are told.
    int Group() const override {
        const GameController* c = GameController::Of(*m_world);
        return c ? static_cast<int>(c->en_abTestNewLevel) : 0;
    }

private:
    engine::World* m_world;
};

}  // namespace

// Four of the adapters are given `world` because they look things up in it at call time; the
// others need no world to answer. A new interface of this kind needs its line here, or nothing in
// this function will supply an implementation for it.
void GameWiring::Install(engine::World& world) {
    AnalyticsReceivers::Install(world, std::make_unique<FacadeAnalytics>());
    SystemLanguage::Install(world, std::make_unique<PlatformLanguage>());
    TipPopup::Install(world, std::make_unique<TipsPanelPopup>());
    EnemyHooks::Install(world, std::make_unique<SceneEnemyHooks>(world));
    LevelCast::Install(world, std::make_unique<EnemyLevelCast>());
    LevelFlow::Install(world, std::make_unique<ControllerFlow>(world));
    PlayerLevel::Install(world, std::make_unique<ControllerPlayerLevel>(world));
    NewLevelGroup::Install(world, std::make_unique<ControllerNewLevelGroup>(world));
}

}  // namespace game
