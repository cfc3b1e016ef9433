#pragma once

#include <memory>
#include <string_view>

namespace engine {

class GameObject;
class Resources;
class Scene;
class Template;
class Transform;
class World;

// What a world needs from the layer that reads object data, which implements it (engine/resources):
// the resource cache the world owns, scenes stored as resources, and copies of templates and of live
// objects. The core names these only through this interface.
class WorldAssets {
public:
    virtual ~WorldAssets() = default;

    // One per world, made with the world. Defined by the implementing layer.
    static std::unique_ptr<WorldAssets> Create();

    virtual Resources& resources() = 0;
    // Whether a scene of this name is stored as a resource (a refused name is none).
    virtual bool HasScene(std::string_view name) = 0;
    // Builds the stored scene's objects into `scene`; false, with an error in the log, when it cannot
    // be read or is malformed (objects made before the fault stay).
    virtual bool BuildScene(World& world, std::string_view name, Scene& scene) = 0;
    // See World::Instantiate.
    virtual GameObject* Instantiate(World& world, const Template& tmpl, Transform* parent) = 0;
    virtual GameObject* Copy(World& world, const GameObject& original, Transform* parent) = 0;
};

}  // namespace engine
