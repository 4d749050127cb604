#pragma once
// A view into the scene drawn to the screen (or a normalised part of it).
// Besides field of view and clip planes it holds one cull distance per
// layer: a renderer on layer L is seen only when its bounds reach inside the
// view volume cut at layerCullDistances[L] metres along the view direction
// (0: the far clip plane; a distance beyond the far clip is cut at the far
// clip). Cameras with a higher `depth` draw later (on top). Hooks: OnEnable /
// OnDisable register the camera with the RenderSystem. Expects nothing of its
// object; the object's transform is the eye (+z forward).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Frustum.h"

#include <array>
#include <vector>

namespace platform::render {

class RenderSystem;

inline constexpr int kLayerCount = 32;
inline constexpr const char* kMainCameraTag = "MainCamera";

enum class CameraClear { Sky, SolidColor, DepthOnly, Nothing };

struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;  // normalised, origin bottom left
};

class Camera : public core::Component {
 public:
  static void Describe(core::TypeBuilder<Camera>& t) { t.Name("Camera"); }
  ~Camera() override;

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  std::array<float, kLayerCount> layerCullDistances{};
  uint32_t cullingMask = 0xFFFFFFFFu;  // bit L: layer L is drawn
  float depth = 0.0f;
  CameraClear clearFlags = CameraClear::Sky;
  Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  ViewportRect rect;
  // 0..1: how far this camera's picture is dimmed and blurred before the UI
  // is drawn over it (a paused or ended game); 0 draws it sharp.
  float blur = 0.0f;

  // The enabled camera tagged "MainCamera", else the first enabled camera;
  // null when there is none (or no renderer system yet).
  static Camera* main();
  // Enabled cameras in drawing order (depth, then creation).
  static std::vector<Camera*> allCameras();

  void SetLayerCullDistances(const std::array<float, kLayerCount>& distances) { layerCullDistances = distances; }
  // Takes exactly 32 values; any other count is refused with a log line.
  void SetLayerCullDistances(const std::vector<float>& distances);
  // The distance at which renderers on `layer` stop being seen.
  float CullDistanceForLayer(int layer) const;

  // Width over height of the camera's part of the screen.
  float aspect() const;
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;
  Frustum frustum() const { return Frustum::FromMatrix(projectionMatrix() * viewMatrix()); }
  // Normalised viewport point (0..1, origin bottom left); z is the distance
  // in front of the camera along its view direction (negative behind).
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  // Screen pixels, origin bottom left; z as above.
  Vec3 WorldToScreenPoint(const Vec3& world) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  RenderSystem* system_ = nullptr;
};

}  // namespace platform::render
