/*
 * Decides how one level ends by counting what its characters report. LoadState sorts the
 * characters under the root into lists by kind, and Start subscribes to the enemies in them. The
 * death or disappearance of a listed enemy lowers i_EnemyCount, with the win at zero; an attack
 * completed in play lowers MaxHp, with a delayed loss when it runs out or no small human is left.
 * Start needs the lists and the count in place already, from LoadState or from the stored fields.
 * Bonus giants take a separate path, where a death only adds to i_KillAward.
 */
#include "game/level/MapController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/fx/RendererComponent.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/rig/PathCart.h"
#include "engine/tween/Tweens.h"
#include "game/level/LevelCast.h"
#include "game/services/SKUtils.h"

namespace game {

COLOSSUS_COMPONENT(MapController);

namespace {


// Each reference is resolved just before its call, so a component destroyed by an earlier callback
// in the same pass is skipped.
template <class F>
void ForLive(const std::vector<engine::Ref<engine::Component>>& list, F&& f) {
    // A copy: a callback may change the list.
    const std::vector<engine::Ref<engine::Component>> copy = list;
    for (const auto& ref : copy)
        if (engine::Component* c = ref.Get()) f(*c);
}

}  // namespace

LevelCast* MapController::Cast() const { return LevelCast::Of(gameObject()->world()); }

// lis_CharacterController is left out because Start rebuilds it; the fates and the play and loss
// flags belong to one run only.
void MapController::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("MaxHp", MaxHp);
    archive.Field("b_award", b_award);
    archive.Field("RandomPos_Z", RandomPos_Z);
    archive.Field("RandomRot_Y", RandomRot_Y);
    archive.Field("intervalTime", intervalTime);
    archive.Field("AwardGameTime", AwardGameTime);
    archive.Field("i_KillAward", i_KillAward);
    archive.Field("model", model);
    archive.Field("protectionTarget", protectionTarget);
    archive.Field("i_EnemyCount", i_EnemyCount);
    archive.Field("lis_LosePropAircraft", lis_LosePropAircraft);
    archive.Field("lis_LosePropShatterMain", lis_LosePropShatterMain);
    archive.Field("lis_LoseSmallHumanController", lis_LoseSmallHumanController);
    archive.Field("i_TargetCount", i_TargetCount);
    archive.Field("tran_temporary", tran_temporary);
    archive.Field("lis_Giants", lis_Giants);
    archive.Field("lis_GiantFlys", lis_GiantFlys);
    archive.Field("lis_CharacterKingKong", lis_CharacterKingKong);
    archive.Field("lis_CharacterSiren", lis_CharacterSiren);
    archive.Field("lis_SmallHuman", lis_SmallHuman);
    archive.Field("sCameraPath", sCameraPath);
    archive.Field("i_PenetrateTimes", i_PenetrateTimes);
}

void MapController::LoadState() {
    CommonInheritTool::LoadState();
    // Emptying the lists first lets this step run again, or over stored lists, without entering a
    // character twice.
    lis_Giants.clear();
    lis_GiantFlys.clear();
    lis_CharacterKingKong.clear();
    lis_CharacterSiren.clear();
    lis_SmallHuman.clear();
    // Active objects only: the bonus level's inactive `model` is no enemy of its own.
    for (engine::Component* c : GetComponentsInChildren<engine::Component>(false)) {
        // Humans are sorted out first and never reach the enemy lists, so they do not add to the
        // count that must fall to zero for a win.
        if (LevelCast::IsHuman(*c)) {
            lis_SmallHuman.emplace_back(c);
            continue;
        }
        switch (LevelCast::KindOf(*c)) {
            case LevelCast::Kind::Giant: lis_Giants.emplace_back(c); break;
            case LevelCast::Kind::Fly: lis_GiantFlys.emplace_back(c); break;
            case LevelCast::Kind::KingKong: lis_CharacterKingKong.emplace_back(c); break;
            case LevelCast::Kind::Siren: lis_CharacterSiren.emplace_back(c); break;
            case LevelCast::Kind::None: break;
        }
    }
    // Taken after the sorting: three giants, one flyer and two small humans give 4.
    i_EnemyCount = EnemyListsLength();
}

// Counts entries, including references whose enemy is gone, so it keeps the level's full size
// while i_EnemyCount falls.
int MapController::EnemyListsLength() const {
    return static_cast<int>(lis_Giants.size() + lis_GiantFlys.size() + lis_CharacterKingKong.size() +
                            lis_CharacterSiren.size());
}

std::vector<engine::Component*> MapController::Enemies() const {
    std::vector<engine::Component*> out;
    for (const auto* list : {&lis_Giants, &lis_GiantFlys, &lis_CharacterKingKong, &lis_CharacterSiren})
        for (const auto& ref : *list)
            if (engine::Component* c = ref.Get()) out.push_back(c);
    return out;
}

void MapController::Start() {
    if (b_award) StartRoutine(AwardSpawner());
    lis_CharacterController.clear();
    for (engine::Component* c : GetComponentsInChildren<engine::Component>(false))
        if (LevelCast::IsEnemy(*c)) lis_CharacterController.emplace_back(c);
    // Passing false makes these the ordinary enemies, whose deaths count towards the win.
    for (engine::Component* enemy : Enemies())
        Subscribe(*enemy, false);
    if (engine::Transform* env = transform()->Find(kEnvName)) {
        for (auto* renderer : env->gameObject()->GetComponentsInChildren<engine::RendererComponent>(true))
            renderer->SetShadowCastingMode(engine::ShadowCastingMode::Off);
    }
}

void MapController::Update() {
    // An enemy that has left the level without dying (a giant of move type 4 vanishes at the end of
    // its walk) can no longer die: it counts as gone, so that the level ends once every enemy is dead
    // or gone instead of waiting for ever.
    for (EnemyFate& fate : m_fates) {
        // An empty reference means the enemy was destroyed. Marking it gone before reporting keeps
        // the next frame from counting it again. With two enemies, one killed and one vanished,
        // the count goes 2, 1, 0 and the level is won.
        if (fate.dead || fate.gone || fate.enemy) continue;
        fate.gone = true;
        OnCharacterDie();
    }
}

void MapController::Subscribe(engine::Component& enemy, bool award) {
    engine::Ref<MapController> self(this);
    // The callback keeps an index and not a pointer, because m_fates may move its elements as it
    // grows. For a bonus giant the index belongs to no entry of its own, and the award branch
    // returns before using it.
    std::size_t fate = m_fates.size();
    // Recorded before the cast is looked up, so Update can notice a vanished enemy even when there
    // is no cast.
    if (!award) m_fates.push_back({engine::Ref<engine::Component>(&enemy), false, false});
    LevelCast* cast = Cast();
    if (!cast) return;
    // Bonus giants get this subscription too, so their completed attacks also cost MaxHp.
    cast->AddActionComplete(enemy, this, [self] {
        if (self) self->OnActionComplete();
    });
    cast->AddOnDie(enemy, this, [self, award, fate] {
        if (!self) return;
        if (award) {
            self->OnAwardCharacterDie();
            return;
        }
        if (fate < self->m_fates.size()) {
            // An enemy is counted once, whether its death or its disappearance is noticed first.
            if (self->m_fates[fate].dead || self->m_fates[fate].gone) return;
            self->m_fates[fate].dead = true;
        }
        self->OnCharacterDie();
    });
    cast->SetStart(enemy, true);
}

void MapController::StartMovie() {
    LevelCast* cast = Cast();
    if (!cast) return;
    for (engine::Component* enemy : Enemies())
        cast->StartMove(*enemy);
}

void MapController::GiantsAttack() {
    LevelCast* cast = Cast();
    if (!cast) return;
    ForLive(lis_Giants, [this, cast](engine::Component& g) { cast->DoAttack(g, tran_temporary.Get()); });
}

void MapController::LookSmallHuman() {
    if (LevelCast* cast = Cast()) ForLive(lis_SmallHuman, [cast](engine::Component& h) { cast->LookSmallHuman(h); });
}
void MapController::LookGiants() {
    if (LevelCast* cast = Cast()) ForLive(lis_SmallHuman, [cast](engine::Component& h) { cast->LookGiants(h); });
}
void MapController::ReadyComplete() {
    if (LevelCast* cast = Cast()) ForLive(lis_SmallHuman, [cast](engine::Component& h) { cast->ReadyComplete(h); });
}
void MapController::EndMovieView() {
    // Set before the cast is looked up, so attacks count from here on even in a world without one.
    m_inPlay = true;
    if (LevelCast* cast = Cast()) ForLive(lis_SmallHuman, [cast](engine::Component& h) { cast->EndMovieView(h); });
}

void MapController::AnimatorBulletTimeStart(float /*timescale*/) {
    LevelCast* cast = Cast();
    if (!cast) return;
    // An enemy without an animator is skipped here and in AnimatorBulletTimeEnd alike, so its
    // movement is neither stopped nor restarted. The time scale has no influence: the speed is
    // always 0.
    for (engine::Component* enemy : Enemies()) {
        engine::Animator* an = cast->EnemyAnimator(*enemy);
        if (!an) continue;
        an->SetSpeed(0);
        cast->SetMove(*enemy, false);
    }
    ForLive(lis_SmallHuman, [cast](engine::Component& h) {
        engine::Animator* an = cast->HumanAnimator(h);
        if (!an) return;
        an->SetSpeed(0);
        if (engine::PathCart* cart = cast->HumanCart(h)) cart->SetSpeed(0);
    });
}

// No earlier speeds are remembered: animators go back to 1, and a human's cart goes to that
// human's own maximum speed.
void MapController::AnimatorBulletTimeEnd() {
    LevelCast* cast = Cast();
    if (!cast) return;
    for (engine::Component* enemy : Enemies()) {
        engine::Animator* an = cast->EnemyAnimator(*enemy);
        if (!an) continue;
        an->SetSpeed(1);
        cast->SetMove(*enemy, true);
    }
    ForLive(lis_SmallHuman, [cast](engine::Component& h) {
        engine::Animator* an = cast->HumanAnimator(h);
        if (!an) return;
        an->SetSpeed(1);
        if (engine::PathCart* cart = cast->HumanCart(h)) cart->SetSpeed(cast->HumanMaxSpeed(h));
    });
}

// Without a cast nothing can be asked about death, so every character that still exists is
// returned.
std::vector<engine::Component*> MapController::GetLiveCharacter() const {
    std::vector<engine::Component*> out;
    for (const auto& ref : lis_CharacterController)
        if (engine::Component* c = ref.Get(); c && !(Cast() && Cast()->IsDie(*c))) out.push_back(c);
    return out;
}

engine::Component* MapController::GetLiveSmallHuman() const {
    // Walks from the back. For a list A, B, C where C is dead and B cannot die, the result is A.
    // Without a cast, the last human that still exists is taken.
    for (auto it = lis_SmallHuman.rbegin(); it != lis_SmallHuman.rend(); ++it) {
        engine::Component* h = it->Get();
        if (!h) continue;
        const LevelCast* cast = Cast();
        const bool canDie = cast ? cast->HumanCanDie(*h) : true;
        const bool dead = cast ? cast->HumanIsDie(*h) : false;
        if (canDie && !dead) return h;
    }
    return nullptr;
}

void MapController::GameWin() {
    // The callback is emptied before it runs, so a handler that leads back here finds nothing to
    // invoke. Clear is needed because a moved-from object is not bound to be empty.
    engine::ED_Void win = std::move(ED_OnGameWin);
    ED_OnGameWin.Clear();
    win.Invoke();
}

void MapController::GameLose() {
    engine::ED_Void lose = std::move(ED_OnGameLose);
    ED_OnGameLose.Clear();
    lose.Invoke();
}

void MapController::OnCharacterDie() {
    --i_EnemyCount;
    // The win is raised before ED_OnCharacterDie passes on the remaining count, so its listeners
    // hear of the last enemy after the win handlers have run.
    if (i_EnemyCount <= 0) GameWin();
    ED_OnCharacterDie.Invoke(i_EnemyCount);
}

void MapController::OnAwardCharacterDie() { ++i_KillAward; }

void MapController::OnActionComplete() {
    // The intro's ordered throw is a show: the player cannot act yet, so it costs the level nothing.
    if (!m_inPlay) return;
    --MaxHp;
    // With MaxHp 3, the first two attacks return here while a small human can still be attacked,
    // and the third brings it to 0 and loses the level. With no such human left, the first attack
    // already loses it.
    if (MaxHp > 0 && GetLiveSmallHuman()) return;
    // One loss: attacks completing during the delay change nothing more.
    if (m_losing) return;
    m_losing = true;
    // The loss takes all remaining small humans with it, and they die during the delay before
    // GameLose.
    if (LevelCast* cast = Cast()) ForLive(lis_SmallHuman, [cast](engine::Component& h) { cast->HumanDoDie(h); });
    engine::Ref<MapController> self(this);
    engine::Tweens::DelayedCall(
        kLoseDelay,
        [self] {
            if (self) self->GameLose();
        },
        true)
        .SetTarget(this);
}

void MapController::SpawnAwardGiant() {
    if (!model) return;
    engine::GameObject& original = *model->gameObject();
    engine::GameObject* copy = gameObject()->world().Instantiate(original, original.transform()->parent());
    if (!copy) return;
    // The copy is made from an inactive original and has to be switched on.
    copy->SetActive(true);
    engine::Random& rng = gameObject()->world().random();
    const float z = rng.Range(RandomPos_Z.x, RandomPos_Z.y);
    copy->transform()->SetLocalPosition({0, 0, z});
    const float r = rng.Range(RandomRot_Y.x, RandomRot_Y.y);
    // The range gives the size of the turn and a second draw its side: 10 to 30 yields a turn
    // between 10 and 30 or between -30 and -10.
    const float y = SKUtils::Random(50) ? r : -r;
    copy->transform()->SetLocalEulerAngles({0, y, 0});
    engine::Component* giant = LevelCast::EnemyOn(*copy);
    if (!giant) return;
    // Passing true sends this giant's death to i_KillAward and gives it no fate entry, so bonus
    // giants never change the enemy count.
    Subscribe(*giant, true);
    if (LevelCast* cast = Cast()) cast->StartMove(*giant);
}

engine::Routine MapController::AwardSpawner() {
    for (;;) {
        SpawnAwardGiant();
        // The first giant comes without a wait; at 3.5 the next ones follow 3.5 seconds apart.
        // Zero or a negative interval becomes 0.1, so the endless loop always pauses between two
        // copies.
        co_await engine::WaitSeconds(intervalTime > 0 ? intervalTime : 0.1);
    }
}

}  // namespace game
