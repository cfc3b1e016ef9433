#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// A call made by a clip at a time of its playback: `functionName(stringParameter)` is sent to every
// component of the animator's object (GameObject::SendMessage).
struct AnimationEvent {
    float time = 0;  // seconds from the clip's start; may lie past the clip's end (see Animator)
    std::string functionName;
    std::string stringParameter;

    friend bool operator==(const AnimationEvent&, const AnimationEvent&) = default;
};

// Keyframes of one transform property of one object below the animator (by path, "" = its own).
struct TransformCurve {
    enum class Property { Position, Rotation, Scale };
    struct Key {
        float time = 0;
        glm::vec3 value{0.0f};                       // position or scale
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // rotation
    };
    std::string path;
    Property property = Property::Position;
    std::vector<Key> keys;  // in time order

    // Linear between keys (spherical for rotations), held before the first and after the last.
    glm::vec3 SampleVector(float time) const;
    glm::quat SampleRotation(float time) const;
};

// A clip of an animator controller: its length, its events and the transform curves the animator
// applies for the renderer. One clip object is shared by every animator using the controller, so an
// event added at run time reaches all of them. Events are kept in time order (equal times in the order
// they were added), which is the order they fire in.
class AnimationClip {
public:
    AnimationClip(std::string name, float length, bool loop);

    const std::string& name() const { return m_name; }
    float length() const { return m_length; }
    // Whether states playing this clip loop, unless a state says otherwise.
    bool loop() const { return m_loop; }

    const std::vector<AnimationEvent>& events() const { return m_events; }
    // Inserted after every event at the same or an earlier time.
    void AddEvent(AnimationEvent event);
    // Replaces the whole list (sorted by time, stable).
    void SetEvents(std::vector<AnimationEvent> events);
    // Removes every event matching; returns how many went.
    int RemoveEvents(const std::function<bool(const AnimationEvent&)>& match);
    // Changes with every edit of the event list.
    std::uint64_t eventRevision() const { return m_revision; }

    const std::vector<TransformCurve>& curves() const { return m_curves; }
    void AddCurve(TransformCurve curve);

private:
    std::string m_name;
    float m_length;
    bool m_loop;
    std::vector<AnimationEvent> m_events;
    std::vector<TransformCurve> m_curves;
    std::uint64_t m_revision = 0;
};

}  // namespace engine
