// Build index 3: the city.
#include "content/scenes/Scenes.h"
#include "content/ui/UiKit.h"
#include "game/economy/Bank.h"
#include "game/ui/UIManager.h"
#include "game/world/GameManager.h"
#include "platform/ui/Label.h"

namespace content {

using namespace platform;
using namespace platform::core;

void BuildCityScene() {
  auto& managers = GameObject::Create("GameManager");
  managers.AddComponent<game::world::GameManager>();
  managers.AddComponent<game::economy::Bank>();
  auto& hud = managers.AddComponent<game::ui::UIManager>();

  auto& canvas = ui::Canvas("HUD", nullptr, 0);
  auto& money = ui::Text("MoneyText", &canvas.transform(), ui::kTopRight, {-220, -70}, {400, 90}, "0$", 64,
                         {0.4f, 1.0f, 0.45f, 1});
  hud.moneyText = RefTo(&money);
}

}  // namespace content
