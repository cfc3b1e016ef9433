#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rig/CameraPath.h"

namespace engine {

// Moves its object along a CameraPath at `speed` units per second, measured in `positionUnits`. Every
// update (of the chosen kind) while enabled it advances `position` by speed × delta, takes it to the
// path's range (clamped at the ends of an open path, wrapped on a looped one) and puts the object at
// that point, facing along the path. A speed of 0 still holds the object at its position. A disabled
// cart neither moves nor places its object.
class PathCart final : public Component {
public:
    enum class UpdateMethod { Update = 0, FixedUpdate = 1, LateUpdate = 2 };

    CameraPath* path() const { return m_path.Get(); }
    void SetPath(CameraPath* path) { m_path = path; }
    float speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    float position() const { return m_position; }
    // Takes the position to the path's range and places the object at once.
    void SetPosition(float position);
    PathUnits positionUnits() const { return m_units; }
    // Changes how the position is read; the number itself is kept.
    void SetPositionUnits(PathUnits units) { m_units = units; }
    UpdateMethod updateMethod() const { return m_updateMethod; }
    void SetUpdateMethod(UpdateMethod m) { m_updateMethod = m; }

    // Whether the cart stands at the far end of an open path (in its units).
    bool AtEnd() const;

    void Fields(FieldArchive& archive) override;

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void Advance(float dt);
    void Place();

    Ref<CameraPath> m_path;
    UpdateMethod m_updateMethod = UpdateMethod::Update;
    PathUnits m_units = PathUnits::Distance;
    float m_speed = 0.0f;
    float m_position = 0.0f;
};

}  // namespace engine
