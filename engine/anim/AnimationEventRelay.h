#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

// Forwards clip events from an animator's object to a component above it. An animator sends its clip
// events only to the components on its own object; a character's handlers usually live on a parent
// (the controller above the animated body). Put this relay next to the animator and list the event
// names it forwards (`events`; empty = every event): each is sent to
// `target` when set, otherwise to the nearest parent object with a component that takes it.
// The relay never forwards to its own object, so a handler here and a relay do not loop.
class AnimationEventRelay final : public Component {
public:
    const std::vector<std::string>& events() const { return m_events; }
    void SetEvents(std::vector<std::string> events) { m_events = std::move(events); }
    GameObject* target() const { return m_target.Get(); }
    void SetTarget(GameObject* target) { m_target = Ref<GameObject>(target); }

    void Fields(FieldArchive& archive) override;

protected:
    bool OnMessage(std::string_view function, std::string_view argument) override;

private:
    std::vector<std::string> m_events;
    Ref<GameObject> m_target;
    bool m_forwarding = false;
};

}  // namespace engine
