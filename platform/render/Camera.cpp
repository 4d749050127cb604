/*
 * Turns a camera's transform and lens fields into view and projection matrices, and maps world
 * points through them to viewport and screen points. OnEnable looks up the render system and
 * registers the camera there; the static lookups ask that system, giving null or an empty list
 * when no engine or system exists. Matrices and screen size are worked out afresh on each call, so
 * field changes need no notification.
 */
#include "platform/render/Camera.h"

#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"

namespace platform::render {

Camera::~Camera() {
  // OnDisable leaves system_ set, so Unregister can run a second time here and has to accept a
  // camera already removed.
  if (system_) system_->Unregister(this);
}

Camera* Camera::main() {
  if (!core::Engine::HasCurrent()) return nullptr;
  auto* sys = core::Engine::Current().FindSystem<RenderSystem>();
  return sys ? sys->mainCamera() : nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  if (!core::Engine::HasCurrent()) return {};
  auto* sys = core::Engine::Current().FindSystem<RenderSystem>();
  return sys ? sys->cameras() : std::vector<Camera*>{};
}

void Camera::SetLayerCullDistances(const std::vector<float>& distances) {
  if (distances.size() != static_cast<size_t>(kLayerCount)) {
    core::Log::Line("Camera " + gameObject().name() + ": " + std::to_string(distances.size()) +
                    " layer cull distances given, 32 needed; kept the old ones");
    return;
  }
  std::copy(distances.begin(), distances.end(), layerCullDistances.begin());
}

float Camera::CullDistanceForLayer(int layer) const {
  if (layer < 0 || layer >= kLayerCount) return farClipPlane;
  float d = layerCullDistances[static_cast<size_t>(layer)];
  // With a far plane of 1000, an entry of 50 gives 50, while 2000 and 0 both give 1000.
  return d > 0.0f ? std::min(d, farClipPlane) : farClipPlane;
}

float Camera::aspect() const {
  const core::DeviceState& device = core::CurrentDevice();
  float w = static_cast<float>(std::max(device.screenWidth, 1)) * std::max(rect.width, 1e-3f);
  float h = static_cast<float>(std::max(device.screenHeight, 1)) * std::max(rect.height, 1e-3f);
  return w / h;
}

Mat4 Camera::viewMatrix() const {
  const core::Transform& t = transform();
  // The inverse of the eye's pose: translation is undone first, then rotation. A conjugate equals
  // the inverse only for a unit quaternion, hence the normalize.
  return glm::mat4_cast(glm::conjugate(glm::normalize(t.rotation()))) * glm::translate(Mat4(1.0f), -t.position());
}

Mat4 Camera::projectionMatrix() const {
  float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  float n = std::max(nearClipPlane, 1e-3f);
  // Far stays beyond near, since equal planes would make the projection divide by zero.
  float f = std::max(farClipPlane, n + 1e-3f);
  return glm::perspectiveLH_NO(fov * kDegToRad, aspect(), n, f);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  Vec4 clip = projectionMatrix() * viewMatrix() * Vec4(world, 1.0f);
  float z = glm::dot(world - transform().position(), transform().forward());
  // A point level with the eye has w near zero and cannot be divided, so it reports the viewport
  // centre. Behind the eye w is negative and x and y come out mirrored; callers must check z.
  if (std::fabs(clip.w) < 1e-6f) return Vec3(0.5f, 0.5f, z);
  Vec2 ndc = Vec2(clip) / clip.w;
  return Vec3(ndc * 0.5f + Vec2(0.5f), z);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  Vec3 v = WorldToViewportPoint(world);
  const core::DeviceState& device = core::CurrentDevice();
  float x = (rect.x + v.x * rect.width) * static_cast<float>(device.screenWidth);
  float y = (rect.y + v.y * rect.height) * static_cast<float>(device.screenHeight);
  return Vec3(x, y, v.z);
}

void Camera::OnEnable() {
  system_ = &core::Engine::Current().System<RenderSystem>();
  system_->Register(this);
}

void Camera::OnDisable() {
  if (system_) system_->Unregister(this);
}

}  // namespace platform::render
