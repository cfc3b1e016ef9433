#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: a name and its ordered root objects. Owned by the SceneManager; objects are owned by
// the World and only listed here.
class Scene {
public:
    explicit Scene(std::string name, int handle) : m_name(std::move(name)), m_handle(handle) {}

    const std::string& name() const { return m_name; }
    int handle() const { return m_handle; }
    bool isLoaded() const { return m_loaded; }
    const std::vector<GameObject*>& rootObjects() const { return m_roots; }
    int rootCount() const { return static_cast<int>(m_roots.size()); }

private:
    friend class World;
    friend class SceneManager;
    friend class Transform;
    std::string m_name;
    int m_handle;
    bool m_loaded = true;
    std::vector<GameObject*> m_roots;
};

}  // namespace engine
