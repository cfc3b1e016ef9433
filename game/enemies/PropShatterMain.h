#pragma once

#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/fx/Material.h"
#include "engine/resources/Resources.h"
#include "game/data/GameLayers.h"
#include "game/enemies/PropController.h"

namespace game {

class PropShatter;

// A breakable prop (a building, a water tower, armour on a giant): whole until its first break, then
// hidden and replaced by its ready-made shard set, whose pieces fly. A break reaches neighbouring
// props: a shot sweeps on into them, an explosion chains through every prop it touches, and props
// listed in propShatterMains collapse along. Each prop breaks once and passes a collapse on once.
class PropShatterMain : public PropController {
public:
    static constexpr int kPropLayer = GameLayers::Breakable;
    static constexpr int kWholePropLayer = GameLayers::BreakableWhole;
    static constexpr const char* kShatterFolder = "Entities/Prefabs/Shatter/";
    static constexpr float kChainDelay = 0.05f;

    // Designer flag of a protected prop; the running game does not read it.
    bool b_LoseHp = false;
    // A plain shot also raises ED_OnHit.
    bool b_PlayerHitLoseHp = true;
    // Reach of the sweep that carries a shot on to neighbouring shards and props.
    float f_Radius = 1;
    // Force with which its own shards fly when it bursts from inside.
    float f_ExplosionForce = 30;
    // It sits on a giant's body part and bursts from inside.
    bool b_BodyShatter = false;
    bool b_Broken = false;
    // Its shard set is not prepared by the authoring step.
    bool b_MaxShatter = false;
    engine::Ref<engine::GameObject> go_Shatter;
    // Where its shards are blown from when a body part breaks it.
    engine::Ref<engine::Transform> tran_Shotpoint;
    std::vector<engine::Ref<PropShatterMain>> propShatterMains;
    engine::ResourceRef<engine::Material> changeMaterial;
    // Raised when it breaks; small humans inside listen to it.
    engine::ED_Void ED_OnHit;
    glm::vec3 Pos{0.0f};
    glm::vec3 Angles{0.0f};
    glm::vec3 Scale{1.0f};

    void DoImpactForce(const glm::vec3& force, const glm::vec3& position, int f_Damage, bool loseHp,
                       bool cirt) override;
    void DoExplode(float force, const glm::vec3& position, float radius, engine::ForceMode forceMode) override;
    // A giant walked into it.
    void DoShatterFly();
    // A body part carrying it came off, or a collapsing neighbour takes it along.
    void CleanAllShatter();

    // Authoring commands.
    void LoadForce();
    void Cancel();
    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

    // The shards of its set that still exist.
    std::vector<PropShatter*> Shards() const;

protected:
    void Awake() override;

private:
    enum class Cause { Shot, Explosion, Contact };
    // The break every entry shares; false when it had broken already.
    bool Break(Cause cause, bool loseHp);
    void ShowShards();
    void PassCollapseOn();
    void BlowShards(const glm::vec3& from, float force, engine::ForceMode mode);
    void Feedback(const glm::vec3& position);
    bool OwnsShard(const PropShatter& shard) const;

    bool m_collapsePassed = false;
};

}  // namespace game
