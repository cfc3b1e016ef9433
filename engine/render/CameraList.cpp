/*
 * Holds the cameras of a world that have been enabled and answers which one is the main camera and
 * in what order they are drawn. Add and Remove keep the list current, and Main and All filter it
 * again at each call, because an object's ancestors or scene can rule a camera out while it is
 * still listed. Hierarchy keys are worked out at query time, so moving an object needs no update
 * here.
 */
#include "engine/render/CameraList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

struct Placed {
    Camera* camera;
    // Vectors compare element by element with a prefix first, so {1} comes before {1, 0}, and that
    // before {2}.
    std::vector<std::size_t> key;
};

}  // namespace

void CameraList::Add(Camera& camera) {
    // Adding a listed camera again changes nothing, so it cannot appear twice in All.
    if (std::find(m_cameras.begin(), m_cameras.end(), &camera) == m_cameras.end()) m_cameras.push_back(&camera);
}

void CameraList::Remove(Camera& camera) {
    std::erase(m_cameras, &camera);
}

bool CameraList::Usable(const Camera& camera) const {
    if (!camera.enabled()) return false;
    // The walk starts at the camera's own object and ends at its root; one inactive object on the
    // way is enough to refuse it.
    for (const Transform* t = camera.transform(); t; t = t->parent())
        if (!t->gameObject()->activeInHierarchy()) return false;
    return true;
}

Camera* CameraList::Main() const {
    Camera* only = nullptr;
    std::size_t count = 0;
    for (Camera* c : m_cameras)
        if (Usable(*c) && c->gameObject()->tag() == "MainCamera") {
            if (!only) only = c;
            ++count;
        }
    // With one candidate there is no order to settle, so the key is not built; with none, the null
    // pointer falls through to a null result.
    if (count <= 1) {
        const Scene* scene = only ? only->gameObject()->scene() : nullptr;
        return scene && scene->isLoaded() ? only : nullptr;
    }
    // Several tagged cameras: the first in hierarchy order, as a search of the scene would find.
    Camera* best = nullptr;
    std::vector<std::size_t> bestKey, key;
    for (Camera* c : m_cameras) {
        if (!Usable(*c) || c->gameObject()->tag() != "MainCamera" || !m_world.HierarchyKey(*c->gameObject(), key))
            continue;
        // Strictly less, so if two keys were equal the camera enabled first would stay.
        if (!best || key < bestKey) {
            best = c;
            bestKey = key;
        }
    }
    return best;
}

std::vector<Camera*> CameraList::All() const {
    std::vector<Placed> placed;
    placed.reserve(m_cameras.size());
    for (Camera* c : m_cameras) {
        if (!Usable(*c)) continue;
        Placed p{c, {}};
        // A camera for which no key can be made has no place in the scene's order and is left out.
        if (!m_world.HierarchyKey(*c->gameObject(), p.key)) continue;
        placed.push_back(std::move(p));
    }
    // Hierarchy order first, then a stable sort by depth: equal depths keep the order of the scene.
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.key < b.key; });
    // Cameras A, B and C in scene order with depths 1, 0 and 0 come out as B, C, A.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.camera->depth() < b.camera->depth(); });
    std::vector<Camera*> out;
    out.reserve(placed.size());
    for (const Placed& p : placed)
        out.push_back(p.camera);
    return out;
}

}  // namespace engine
