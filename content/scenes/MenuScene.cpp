// Build index 2: the main menu.
#include "content/scenes/Scenes.h"
#include "content/ui/UiKit.h"
#include "game/ui/MenuUI.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace content {

using namespace platform;
using namespace platform::core;

void BuildMenuScene() {
  auto& menu = GameObject::Create("Menu");
  auto& menuUi = menu.AddComponent<game::ui::MenuUI>();
  auto& canvas = ui::Canvas("MenuCanvas", &menu.transform(), 0);
  ui::Panel("Backdrop", &canvas.transform(), ui::kStretch, {0, 0}, {0, 0}, {0.09f, 0.11f, 0.16f, 1});
  auto& title = ui::Text("Title", &canvas.transform(), ui::kTop, {0, -200}, {1400, 180}, "CITY", 140);
  title.alignment = platform::ui::TextAnchor::MiddleCenter;
  title.bold = true;
  auto& play = ui::TextButton("PlayButton", &canvas.transform(), ui::kCenter, {0, -80}, {420, 130}, "PLAY",
                              {0.95f, 0.6f, 0.1f, 1});
  Ref<game::ui::MenuUI> target = RefTo(&menuUi);
  play.onClick.AddListener([target] {
    if (auto* m = target.get()) m->Play();
  });
}

}  // namespace content
