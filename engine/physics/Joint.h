#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct PhysicsJointState;

// Base of the joints: ties the Rigidbody on its own object to `connectedBody`, or to the world when
// that is empty. The joint is made in the simulation before the next physics step from the bodies'
// placements at that moment, and remade when the connected body changes. A joint whose own object
// has no Rigidbody does nothing (logged once). When either body leaves the simulation the joint
// goes with it and comes back with it.
class Joint : public Component {
public:
    Joint();
    ~Joint() override;

    Rigidbody* connectedBody() const;
    void SetConnectedBody(Rigidbody* body);
    // Whether the two joined bodies still collide with each other (off by default).
    bool enableCollision() const { return m_enableCollision; }
    void SetEnableCollision(bool enable);

    void Fields(FieldArchive& archive) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Kinds call this when a value that shapes the joint changes.
    void Changed();

private:
    friend class PhysicsWorld;
    PhysicsWorld* m_physics = nullptr;
    PhysicsJointState* m_state = nullptr;
    Ref<Rigidbody> m_connectedBody;
    bool m_enableCollision = false;
    bool m_changed = true;
};

}  // namespace engine
