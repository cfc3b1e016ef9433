#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/fx/Material.h"
#include "engine/resources/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/enemies/PropController.h"

namespace game {


// The follow-camera rig of the bullet camera: it orbits behind a moving target at a height and a
// distance, turns smoothly around it, looks one unit ahead of it, and makes breakable props between
// itself and the target see-through for one physics step at a time. The player view switches it on
// for a followed shot and animates SmoothFactor, Height, Distance, Angle and AngleFactor.
class CameraMove : public engine::Component {
public:
    static constexpr float kSweepRadius = 0.1f;
    static constexpr float kSweepLength = 6.0f;
    static constexpr int kSeeThroughLayer = 19;
    static constexpr float kLowestHeight = 0.4f;


    engine::ResourceRef<engine::Material> Transparency;
    engine::Ref<engine::Camera> GameCamera;
    glm::vec3 v3_Offset{0.0f};
    engine::Ref<engine::GameObject> Target;
    float Height = 8;
    float MinHeight = 0;
    float MaxHeight = 10;
    float Distance = 12;
    float MinDistance = 0;
    float MaxDistance = 12;
    float Angle = 0;
    float AngleFactor = 0;
    bool b_AngleSmooth = false;
    bool OpenSmooth = true;
    float SmoothFactor = 1;
    float LookSmoothFactor = 1;
    float f_AddAngle = 0;
    std::vector<engine::Ref<PropController>> listLastRend;
    float _heigth = 0;

    // Places the rig at once.
    void Reach();
    // One follow step (run in every physics step).
    void Follow(float dt);

    void Fields(engine::FieldArchive& archive) override;

protected:
    void FixedUpdate() override;

private:
    void RestoreSeeThrough();
};

}  // namespace game
