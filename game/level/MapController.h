#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/rig/CameraPath.h"
#include "game/data/CommonInheritTool.h"
#include "game/level/EnemyLevel.h"
#include "game/level/LevelMap.h"

namespace game {

class LevelCast;

// The kind of protected target a level shows (only shown; losing one does not end the level).
enum class ProtectionTarget { Aircraft = 0, Build = 1, People = 2 };

// The controller at the root of every level template. It knows the level's enemies (humanoid giants,
// flyers, giant apes, sirens) and small humans, starts them with the intro, wins the level when the last
// enemy dies and loses it when the giants have completed `MaxHp` attacks in play (or no small human is
// left to attack); attacks completed during the intro do not count. On a bonus level it keeps spawning copies of `model`. During bullet time it freezes the level.
//
// The characters are held as components and reached through LevelCast, so the level depends on no
// character class. Win and loss are each raised at most once: their callbacks are cleared when raised.
class MapController : public CommonInheritTool, public EnemyLevel {
public:
    static constexpr const char* kEnvName = "env";
    static constexpr float kLoseDelay = 1.0f;

    int MaxHp = 1;
    bool b_award = false;
    glm::vec2 RandomPos_Z{0, 0};
    glm::vec2 RandomRot_Y{0, 0};
    float intervalTime = 3.5f;
    float AwardGameTime = 60;
    int i_KillAward = 0;
    // The inactive giant that bonus giants are copied from.
    engine::Ref<engine::Component> model;
    ProtectionTarget protectionTarget = ProtectionTarget::Aircraft;
    int i_EnemyCount = 0;
    std::vector<engine::Ref<engine::Component>> lis_LosePropAircraft;
    std::vector<engine::Ref<engine::Component>> lis_LosePropShatterMain;
    std::vector<engine::Ref<engine::Component>> lis_LoseSmallHumanController;
    int i_TargetCount = 0;
    engine::ED_Void ED_OnGameWin;
    engine::ED_Void ED_OnGameLose;
    engine::ED_Void_I ED_OnCharacterDie;
    engine::Ref<engine::Transform> tran_temporary;
    std::vector<engine::Ref<engine::Component>> lis_Giants;
    std::vector<engine::Ref<engine::Component>> lis_GiantFlys;
    std::vector<engine::Ref<engine::Component>> lis_CharacterKingKong;
    std::vector<engine::Ref<engine::Component>> lis_CharacterSiren;
    std::vector<engine::Ref<engine::Component>> lis_SmallHuman;
    engine::Ref<engine::CameraPath> sCameraPath;
    std::vector<engine::Ref<engine::Component>> lis_CharacterController;
    int i_PenetrateTimes = 0;

    void Fields(engine::FieldArchive& archive) override;
    // The authoring step: fills the four enemy lists and the small humans from the active objects under
    // the root, and counts the enemies.
    void LoadState() override;

    // --- the intro (forwarded by the game controller)
    void StartMovie();
    void GiantsAttack();
    void LookSmallHuman();
    void LookGiants();
    void ReadyComplete();
    void EndMovieView();

    // --- bullet time: freezes every animated character, then releases it.
    void AnimatorBulletTimeStart(float timescale);
    void AnimatorBulletTimeEnd();

    // The live characters of the level, in collection order.
    std::vector<engine::Component*> GetLiveCharacter() const;
    // The small human the giants go for: the last one in the list that can die and is alive; null when
    // there is none.
    engine::Component* GetLiveSmallHuman() const;
    // The same as the characters ask for it.
    engine::Component* FindLiveSmallHuman() override { return GetLiveSmallHuman(); }
    engine::Transform* LevelTransform() override { return transform(); }
    // The level as the in-game screen reads it.
    LevelMap& Map() { return m_map; }

    // Raise the outcome once, then clear its callback.
    void GameWin();
    void GameLose();

    // The level's own reactions (subscribed to its characters).
    void OnCharacterDie();
    void OnAwardCharacterDie();
    void OnActionComplete();

    // The enemy lists in their fixed order: giants, flyers, giant apes, sirens.
    std::vector<engine::Component*> Enemies() const;
    int EnemyListsLength() const;

protected:
    // Starts the bonus spawner on a bonus level, collects the characters, subscribes to the enemies and
    // turns shadow casting off under "env".
    void Start() override;
    // Counts enemies that left the level without dying (destroyed) as gone.
    void Update() override;

private:
    // The cast installed in this level's world; null when none is.
    LevelCast* Cast() const;
    struct EnemyFate {
        engine::Ref<engine::Component> enemy;
        bool dead = false;
        bool gone = false;
    };
    class ScreenView : public LevelMap {
    public:
        explicit ScreenView(MapController& level) : m_level(level) {}
        const engine::Object* LevelObject() const override { return &m_level; }
        int TargetCount() const override { return m_level.i_TargetCount; }
        bool IsAwardLevel() const override { return m_level.b_award; }
        float AwardGameTime() const override { return m_level.AwardGameTime; }
        int GiantCount() const override { return m_level.EnemyListsLength(); }
        void GameWin() override { m_level.GameWin(); }
        void GameLose() override { m_level.GameLose(); }

    private:
        MapController& m_level;
    };

    engine::Routine AwardSpawner();
    void SpawnAwardGiant();
    void Subscribe(engine::Component& enemy, bool award);
    bool m_losing = false;
    // Every ordinary enemy subscribed, in order, with whether it died or left.
    std::vector<EnemyFate> m_fates;
    // Set by EndMovieView: attacks completed before it (during the intro) do not count.
    bool m_inPlay = false;
    ScreenView m_map{*this};
};

}  // namespace game
