#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class Scene;
class Transform;
class World;

// Object trees as JSON, the format of templates and scenes:
//
//   { "name": "Giant", "active": false, "layer": 11, "tag": "",
//     "transform": { "position": [0,1,0], "rotation": [x,y,z,w], "scale": [1,1,1] },
//     "components": [ { "type": "Rigidbody", "enabled": false, "fields": { "mass": 2 } } ],
//     "children": [ ... ] }
//
// Members at their defaults are left out; a reader leaves them at the defaults. A transform may give
// "euler": [x,y,z] (degrees) instead of "rotation". References to objects and components inside the tree
// are paths relative to its root ("." for the root, "Body/Head", "Arm#1" for the second child named
// "Arm"), or {"path": ..., "index": k} for the k-th component of that type on the object; null is none.
class ObjectSerializer {
public:
    struct WriteOptions {
        // Live copies may keep references to objects outside the copied tree; files cannot.
        bool allowExternalReferences = false;
    };

    static nlohmann::json Write(const GameObject& root, const WriteOptions& options);
    static nlohmann::json Write(const GameObject& root) { return Write(root, WriteOptions()); }

    // Builds the tree under `parent` (or at the root of `scene`), binds its references, then runs the
    // lifecycle of the new objects. Null, with an error naming `source`, when the node is malformed.
    static GameObject* Instantiate(World& world, const nlohmann::json& node, Transform* parent, Scene* scene,
                                   std::string_view source);

    // Builds every object of a scene document ({"objects": [node, ...]}) into `scene`. Returns false
    // when the document is malformed (objects made before the fault stay).
    static bool InstantiateScene(World& world, const nlohmann::json& document, Scene& scene,
                                 std::string_view source);

    // The path of `target` relative to `root`; empty when it lies outside the tree.
    static std::string PathOf(const GameObject& root, const GameObject& target);
    static GameObject* FindByPath(GameObject& root, std::string_view path);
};

}  // namespace engine
