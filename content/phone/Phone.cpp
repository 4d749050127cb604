// The phone panel (being built).
#include "content/scenes/CityParts.h"
#include "platform/core/GameObject.h"

namespace content {

platform::core::GameObject& BuildPhone(platform::core::Transform& hudCanvas, platform::core::GameObject&) {
  auto& phone = platform::core::GameObject::Create("Phone");
  phone.transform().SetParent(&hudCanvas, false);
  phone.SetActive(false);
  return phone;
}

}  // namespace content
