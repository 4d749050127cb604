// The car chase rig and the ordered-car templates (being built).
#include "content/scenes/CityParts.h"
#include "platform/core/GameObject.h"

namespace content {

void BuildCars(platform::core::GameObject&, const CityLayout&) {}

platform::core::GameObject& BuildDrivingControls(platform::core::Transform& hudCanvas, platform::core::GameObject&) {
  auto& controls = platform::core::GameObject::Create("CarControls");
  controls.transform().SetParent(&hudCanvas, false);
  controls.SetActive(false);
  return controls;
}

}  // namespace content
