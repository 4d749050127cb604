#pragma once
// A light: the directional sun (shining along its object's forward axis) or
// a point light with a range. The brightest enabled directional light is the
// sun; it casts shadows when `shadows` is not None and the render settings
// allow shadows. Hooks: OnEnable / OnDisable register it with the
// RenderSystem.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform::render {

class RenderSystem;

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light : public core::Component {
 public:
  static void Describe(core::TypeBuilder<Light>& t) { t.Name("Light"); }
  ~Light() override;

  LightType type = LightType::Directional;
  Vec3 color{1.0f, 0.96f, 0.9f};
  float intensity = 1.0f;
  float range = 10.0f;  // point lights: no light beyond this distance
  LightShadows shadows = LightShadows::None;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  RenderSystem* system_ = nullptr;
};

}  // namespace platform::render
