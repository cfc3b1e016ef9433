/*
 * Keeps a camera's lens settings and turns points between world, viewport and screen space.
 * Position and rotation come from the object's transform at each call, and the aspect falls back
 * to the Screen's size, so no matrix is cached. The screen versions scale to or from viewport
 * fractions and leave the projection to the viewport versions. Enabling and disabling add the
 * camera to and take it from the world's CameraList, which main() and allCameras() read.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"
#include "engine/render/CameraList.h"
#include "engine/ui/Screen.h"

namespace engine {

COLOSSUS_COMPONENT(Camera);

namespace {

// Points on the camera plane have no projection; nudging keeps results finite.
float SafeDepth(float z) {
    constexpr float kTiny = 1e-6f;
    // Zero, which has no sign to keep, becomes +1e-6, while -1e-9 becomes -1e-6 and stays behind
    // the camera.
    if (std::abs(z) >= kTiny) return z;
    return z < 0.0f ? -kTiny : kTiny;
}

const Screen& TheScreen(const Camera& c) {
    // A camera not attached to an object has no world to ask, so it uses the shared Screen.
    return c.gameObject() ? c.gameObject()->world().Service<Screen>() : Screen::Get();
}

}  // namespace

// Removing a camera that OnDisable has already taken off the list does nothing, so both paths may
// run.
Camera::~Camera() {
    // A world torn down whole frees its objects without disable hooks; its services are still there.
    if (GameObject* go = gameObject())
        if (CameraList* list = go->world().FindService<CameraList>()) list->Remove(*this);
}

void Camera::OnEnable() {
    gameObject()->world().Service<CameraList>().Add(*this);
}

void Camera::OnDisable() {
    gameObject()->world().Service<CameraList>().Remove(*this);
}

Camera* Camera::main() {
    return World::Current().Service<CameraList>().Main();
}

std::vector<Camera*> Camera::allCameras() {
    return World::Current().Service<CameraList>().All();
}

void Camera::SetFieldOfView(float degrees) {
    // A NaN would pass straight through the clamp, so it is dropped here and the old angle stays.
    if (!std::isfinite(degrees)) return;
    m_fieldOfView = std::clamp(degrees, 1e-4f, 179.0f);
}

float Camera::aspect() const {
    // Zero or a negative value, such as the -1 that ResetAspect stores, means follow the screen:
    // 1920 by 1080 gives about 1.78.
    return m_aspect > 0.0f ? m_aspect : static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}
int Camera::pixelWidth() const {
    return TheScreen(*this).width();
}
int Camera::pixelHeight() const {
    return TheScreen(*this).height();
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (m_orthographic) {
        const float h = m_orthographicSize;
        return glm::orthoLH_NO(-h * a, h * a, -h, h, m_near, m_far);
    }
    return glm::perspectiveLH_NO(glm::radians(m_fieldOfView), a, m_near, m_far);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const Transform* t = transform();
    // The inverse rotation alone brings the offset into camera axes, so the object's scale has no
    // effect.
    const glm::vec3 local = glm::inverse(t->rotation()) * (world - t->position());
    const float a = aspect();
    if (m_orthographic) {
        const float h = m_orthographicSize;
        return {0.5f + 0.5f * local.x / (h * a), 0.5f + 0.5f * local.y / h, local.z};
    }
    // Half the view's height at depth 1. At 60 degrees it is 0.577, so a point 5.77 up at depth 10
    // lands on viewport y = 1.
    const float h = std::tan(glm::radians(m_fieldOfView) * 0.5f);
    const float z = SafeDepth(local.z);
    // The z returned is the true depth, not the nudged one, so a negative z still tells the caller
    // that the point is behind the camera.
    return {0.5f + 0.5f * local.x / (z * h * a), 0.5f + 0.5f * local.y / (z * h), local.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v) const {
    const Transform* t = transform();
    const float a = aspect();
    glm::vec3 local;
    if (m_orthographic) {
        const float h = m_orthographicSize;
        local = {(v.x - 0.5f) * 2.0f * h * a, (v.y - 0.5f) * 2.0f * h, v.z};
    } else {
        const float h = std::tan(glm::radians(m_fieldOfView) * 0.5f);
        // The offset grows with depth, so at z = 0 every viewport point falls on the camera's
        // position.
        local = {(v.x - 0.5f) * 2.0f * h * a * v.z, (v.y - 0.5f) * 2.0f * h * v.z, v.z};
    }
    return t->position() + t->rotation() * local;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const {
    return ViewportToWorldPoint(
        {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z});
}

Ray Camera::ViewportPointToRay(const glm::vec3& v) const {
    const Transform* t = transform();
    Ray ray;
    ray.origin = ViewportToWorldPoint({v.x, v.y, m_near});
    if (m_orthographic) {
        ray.direction = t->rotation() * glm::vec3(0, 0, 1);
    } else {
        // Depth 1 keeps this vector at least one unit long, so it can be normalised even when the
        // near plane is at 0.
        const glm::vec3 far = ViewportToWorldPoint({v.x, v.y, 1.0f});
        ray.direction = glm::normalize(far - t->position());
    }
    return ray;
}

Ray Camera::ScreenPointToRay(const glm::vec3& s) const {
    return ViewportPointToRay(
        {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), 0.0f});
}

void Camera::Fields(FieldArchive& a) {
    Component::Fields(a);
    a.Field("fieldOfView", m_fieldOfView);
    // The raw member goes in rather than aspect(), so the -1 that means follow the screen is kept
    // as it is.
    a.Field("aspect", m_aspect);
    a.Field("nearClipPlane", m_near);
    a.Field("farClipPlane", m_far);
    a.Field("depth", m_depth);
    a.Field("orthographic", m_orthographic);
    a.Field("orthographicSize", m_orthographicSize);
    a.Field("cullingMask", m_cullingMask);
    a.Field("clearFlags", m_clearFlags);
    a.Field("backgroundColor", m_backgroundColor);
    a.Field("rect", m_rect);
}

}  // namespace engine
