/*
 * Builds nested JSON values without touching any shared state. Curve turns each pair into a Key,
 * and the arrays of events and curves a caller collects are moved into Clip.
 */
#include "content/builders/AnimationDocs.h"

#include "game/ui/UGUIAnimationEvent.h"

namespace content::animation_docs {

nlohmann::json Event(float time, const std::string& function, const std::string& argument) {
    return {{"time", time}, {"function", function}, {"argument", argument}};
}

nlohmann::json Relay(float time, const std::string& key) {
    return Event(time, game::UGUIAnimationEvent::kCallFunction, key);
}

nlohmann::json Key(float time, const glm::vec3& value) {
    return {{"time", time}, {"value", {value.x, value.y, value.z}}};
}

nlohmann::json Curve(const std::string& path, const std::string& property, const Keys& keys) {
    // Starting from an explicit array keeps an empty key list as [] in the output; a default json
    // value would be written as null.
    nlohmann::json k = nlohmann::json::array();
    for (const auto& [t, v] : keys) k.push_back(Key(t, v));
    return {{"path", path}, {"property", property}, {"keys", k}};
}

nlohmann::json Clip(const std::string& name, float length, bool loop, nlohmann::json events,
                                   nlohmann::json curves) {
    return {{"name", name}, {"length", length}, {"loop", loop}, {"events", std::move(events)},
            {"curves", std::move(curves)}};
}

}  // namespace content::animation_docs
