#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/GameLayers.h"

namespace game {

class CharacterController;

// Watches the contacts of a character's body collider: walking into a breakable prop makes its pieces
// fly; with b_needShake a hard landing shakes the camera; with b_border a body that stands over no
// ground for more than 3 s (pushed off the map) dies where it is.
class BodyCollision : public engine::Component {
public:
    static constexpr int kGroundLayer = 18;
    static constexpr int kPropLayer = GameLayers::Breakable;
    static constexpr float kShakeImpulse = 25.0f;
    static constexpr float kNoGroundLimit = 3.0f;

    bool b_needShake = false;
    bool b_border = false;
    engine::Ref<CharacterController> sCharacter;
    float nullLandTime = 0;

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void TouchProp(engine::GameObject& other);
};

}  // namespace game
