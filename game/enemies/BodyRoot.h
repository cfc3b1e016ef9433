#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/CommonInheritTool.h"

namespace game {

// The ready-made shards of a body part, used instead of a loose piece. It drops as one body, and
// bursts into its shards once: when blown apart or on its first touch of the ground.
class BodyRoot : public CommonInheritTool {
public:
    static constexpr int kGroundLayer = 18;

    engine::Ref<engine::GameObject> go_ForceBody;
    engine::Ref<engine::Rigidbody> rig;
    std::vector<engine::Ref<engine::GameObject>> lis_Shatter;

    // Detaches to the scene root, activates, and falls as one body.
    void DoDrop();
    // Once: every shard gets its own moving body and flies from `position`; the root hides.
    void DoExplosion(const glm::vec3& position);
    bool Burst() const { return b_Stump; }

    void OnCollisionEnter(const engine::Collision& collision) override;
    // Takes its rigid body, removes the rigid bodies of its direct children and lists them as shards.
    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

private:
    void Release(bool explode, const glm::vec3& position);
    bool b_Stump = false;
};

}  // namespace game
