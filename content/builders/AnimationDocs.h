#pragma once

#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace content {

// The pieces of an animator controller document that every builder writes the same way: clip events
// (direct, or through the animation-event relay), curve keys, curves and clips.
namespace animation_docs {

// Keys of a curve: (time, value), times in seconds.
using Keys = std::vector<std::pair<float, glm::vec3>>;

// A clip event that calls `function` on the animator's object with `argument`.
nlohmann::json Event(float time, const std::string& function, const std::string& argument = "");
// A clip event handed to the animation-event relay, which calls what is registered for `key`.
nlohmann::json Relay(float time, const std::string& key);
nlohmann::json Key(float time, const glm::vec3& value);
// A curve of `property` ("position", "rotation", "scale") of the object at `path` below the animator.
nlohmann::json Curve(const std::string& path, const std::string& property, const Keys& keys);
nlohmann::json Clip(const std::string& name, float length, bool loop, nlohmann::json events = nlohmann::json::array(),
                    nlohmann::json curves = nlohmann::json::array());

}  // namespace animation_docs

}  // namespace content
