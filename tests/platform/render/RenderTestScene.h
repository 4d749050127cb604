#pragma once
// Small scene helpers shared by the render tests: a camera, boxes with a
// component that records their visibility reports.
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

#include <string>
#include <vector>

namespace render_test {

using namespace platform;
using namespace platform::render;

// Every report, in the order the engine sent them: "name+" visible, "name-" invisible.
inline std::vector<std::string>& Reports() {
  static std::vector<std::string> reports;
  return reports;
}

class VisibilityRecorder : public core::Component {
 public:
  void OnBecameVisible() override { Reports().push_back(gameObject().name() + "+"); }
  void OnBecameInvisible() override { Reports().push_back(gameObject().name() + "-"); }
};

inline Camera& MakeCamera(const std::string& name, const Vec3& position, float yawDegrees = 0.0f) {
  core::GameObject& o = core::GameObject::Create(name);
  o.transform().SetPosition(position);
  o.transform().SetEulerAngles(Vec3(0, yawDegrees, 0));
  return o.AddComponent<Camera>();
}

inline MeshRenderer& MakeBox(const std::string& name, const Vec3& position, int layer = 0,
                             MaterialPtr material = nullptr) {
  static MeshPtr box = MeshBuilder::Box(Vec3(1.0f));
  core::GameObject& o = core::GameObject::Create(name);
  o.SetLayer(layer);
  o.transform().SetPosition(position);
  auto& r = o.AddComponent<MeshRenderer>(box, material ? material : Material::Make("Grey"));
  o.AddComponent<VisibilityRecorder>();
  return r;
}

}  // namespace render_test
