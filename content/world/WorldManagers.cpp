#include "content/scenes/CityParts.h"
#include "game/economy/Bank.h"
#include "game/ui/UIManager.h"
#include "game/world/GameManager.h"
#include "platform/core/GameObject.h"

namespace content {

using namespace platform::core;

GameObject& BuildWorldManagers(const CityLayout&) {
  auto& managers = GameObject::Create("GameManager");
  managers.AddComponent<game::world::GameManager>();
  managers.AddComponent<game::economy::Bank>();
  managers.AddComponent<game::ui::UIManager>();
  return managers;
}

}  // namespace content
