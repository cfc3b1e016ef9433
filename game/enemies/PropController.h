#pragma once

#include <utility>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ray.h"
#include "engine/core/Ref.h"
#include "engine/fx/Material.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/CommonInheritTool.h"

namespace engine {
class RendererComponent;
}

namespace game {

class BulletController;

// The base of everything a shot can hit: body parts, breakable props, shards and solid props. The
// three hit operations do nothing here; the kinds override them. Every caller passes false for
// `cirt`: the game has no critical hits.
class PropController : public CommonInheritTool {
public:
    // The scoped shot passes through this prop and may hit what lies behind it.
    bool b_CanPenetrate = false;
    // When set, DoBulletHit does nothing.
    bool b_CanBroken = false;
    // A followed scoped shot that hits this prop brings slow motion.
    bool b_TimeScale = false;
    std::string str_EffectName;
    std::string str_SoundName;
    // What an explosion of this prop reaches.
    engine::LayerMask HitLayer = 0;
    engine::Ref<engine::Rigidbody> sRigidbody;
    // The scoped shot that hit it, stored when the shot is fired and applied when its bullet arrives.
    engine::Ref<BulletController> sHitBullet;
    engine::RaycastHit sRaycastHit;
    engine::Ray sRay;
    // The prop is finished.
    bool b_Destroy = false;
    // Every mesh renderer under the prop with its shared materials, remembered before the first frame.
    std::vector<std::pair<engine::Ref<engine::RendererComponent>, std::vector<std::shared_ptr<engine::Material>>>>
        listLastRend;

    // Applies the stored scoped shot: unless finished or b_CanBroken, DoImpactForce with the bullet's
    // force and damage at the ray hit point.
    virtual void DoBulletHit();
    virtual void DoImpactForce(const glm::vec3& force, const glm::vec3& position, int f_Damage, bool loseHp,
                               bool cirt);
    virtual void DoHipShootImpactForce(const glm::vec3& force, const glm::vec3& position, int f_Damage,
                                       int hitTimes, bool cirt);
    virtual void DoExplode(float force, const glm::vec3& position, float radius, engine::ForceMode forceMode);
    // Marks the prop finished and destroys its object.
    virtual void DoDestroy();

    // See-through for the bullet camera: every remembered renderer gets `material` in every slot;
    // RestTransparency puts the remembered materials back.
    void TransparencySet();
    void RestTransparency();
    void AlphaTransparency(const std::shared_ptr<engine::Material>& material);

    void Fields(engine::FieldArchive& archive) override;

protected:
    void Start() override;
    void RememberRenderers();
};

}  // namespace game
