#include "content/scenes/CityParts.h"
#include "content/ui/UiKit.h"
#include "game/ui/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"

namespace content {

using namespace platform::core;

void BuildHud(GameObject& managers) {
  auto* hud = managers.GetComponent<game::ui::UIManager>();
  auto& canvas = ui::Canvas("HUD", nullptr, 0);
  auto& money = ui::Text("MoneyText", &canvas.transform(), ui::kTopRight, {-220, -70}, {400, 90}, "0$", 64,
                         {0.4f, 1.0f, 0.45f, 1});
  money.alignment = platform::ui::TextAnchor::MiddleRight;
  if (hud) hud->moneyText = RefTo(&money);
}

}  // namespace content
