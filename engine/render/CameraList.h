#pragma once

#include <vector>

namespace engine {

class Camera;
class World;

// The cameras of one world that are enabled on active objects, kept as cameras are enabled, disabled
// and destroyed, so that asking for the main camera or for every camera searches no scene. A world
// service; Camera::main() and Camera::allCameras() read it.
class CameraList {
public:
    explicit CameraList(World& world) : m_world(world) {}

    // The first camera, in hierarchy order, whose object is tagged "MainCamera"; null if none.
    Camera* Main() const;
    // Every listed camera by depth, hierarchy order among equal depths.
    std::vector<Camera*> All() const;
    std::size_t size() const { return m_cameras.size(); }

    // From the camera's enable and disable hooks (and its destructor, for a world torn down whole).
    void Add(Camera& camera);
    void Remove(Camera& camera);

private:
    // Listed and, as a walk of the scene would see it, reachable: active up to its root, in a loaded scene.
    bool Usable(const Camera& camera) const;

    World& m_world;
    std::vector<Camera*> m_cameras;  // in the order they were enabled
};

}  // namespace engine
