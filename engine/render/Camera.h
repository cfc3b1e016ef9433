#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ray.h"

namespace engine {

// What a camera clears before it draws (numbered as in scene data).
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A view into the scene from its object's placement, looking along the object's forward (+z) with its
// up (+y) and right (+x). The enabled cameras are drawn in order of `depth`, lowest first; each draws
// the objects whose layer is in its culling mask. Screen coordinates are pixels of the world's Screen
// (engine/ui/Screen.h) with the origin at the bottom-left corner and y up; viewport coordinates run
// 0..1 the same way. The z of a viewport or screen point is the distance along the camera's forward
// axis in world units.
class Camera final : public Component {
public:
    ~Camera() override;

    // The first enabled camera on an active object tagged "MainCamera", in scene order; null if none.
    // Kept by the world as cameras come and go (CameraList): no search of the scene.
    static Camera* main();
    // Every enabled camera on an active object, by depth (scene order among equal depths).
    static std::vector<Camera*> allCameras();

    // Vertical field of view in degrees.
    float fieldOfView() const { return m_fieldOfView; }
    // Kept within (0, 179] degrees.
    void SetFieldOfView(float degrees);
    // Width over height: the screen's unless set.
    float aspect() const;
    void SetAspect(float aspect) { m_aspect = aspect; }
    void ResetAspect() { m_aspect = -1.0f; }
    float nearClipPlane() const { return m_near; }
    void SetNearClipPlane(float d) { m_near = d; }
    float farClipPlane() const { return m_far; }
    void SetFarClipPlane(float d) { m_far = d; }
    float depth() const { return m_depth; }
    void SetDepth(float d) { m_depth = d; }
    bool orthographic() const { return m_orthographic; }
    void SetOrthographic(bool on) { m_orthographic = on; }
    // Half the view's height in world units, for orthographic cameras.
    float orthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float s) { m_orthographicSize = s; }
    // Bit n set: objects on layer n are drawn.
    int cullingMask() const { return m_cullingMask; }
    void SetCullingMask(int mask) { m_cullingMask = mask; }
    CameraClearFlags clearFlags() const { return m_clearFlags; }
    void SetClearFlags(CameraClearFlags f) { m_clearFlags = f; }
    const glm::vec4& backgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(const glm::vec4& c) { m_backgroundColor = c; }
    // The part of the screen drawn into, in viewport fractions: (x, y, width, height) from the
    // bottom-left corner. The whole screen by default; drawing clips it to the screen.
    const glm::vec4& rect() const { return m_rect; }
    void SetRect(const glm::vec4& r) { m_rect = r; }

    int pixelWidth() const;
    int pixelHeight() const;

    // World to the camera's own axes (x right, y up, z forward), scale ignored.
    glm::mat4 worldToCameraMatrix() const;
    // Camera axes to clip space for OpenGL (depth -1 at the near plane, +1 at the far plane, w = view z).
    glm::mat4 projectionMatrix() const;

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // From the near plane through the point (z ignored), direction of unit length.
    Ray ViewportPointToRay(const glm::vec3& viewport) const;
    Ray ScreenPointToRay(const glm::vec3& screen) const;

    void Fields(FieldArchive& archive) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float m_fieldOfView = 60.0f;
    float m_aspect = -1.0f;
    float m_near = 0.3f;
    float m_far = 1000.0f;
    float m_depth = 0.0f;
    bool m_orthographic = false;
    float m_orthographicSize = 5.0f;
    int m_cullingMask = -1;
    CameraClearFlags m_clearFlags = CameraClearFlags::Skybox;
    glm::vec4 m_backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    glm::vec4 m_rect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
