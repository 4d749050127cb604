// The city's heads-up display canvas. The widgets are laid out here in the
// 1920x1080 reference frame and handed to UIManager; the game's own rules for
// what they show live in game/ui.
#include "content/scenes/CityParts.h"
#include "content/ui/UiKit.h"
#include "game/localisation/Localizator.h"
#include "game/ui/UIManager.h"
#include "game/world/FxManager.h"
#include "platform/core/GameObject.h"
#include "platform/joystick/Joystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/IconFactory.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Shapes.h"

namespace content {

using namespace platform;
using namespace platform::core;
using game::localisation::Localizator;

namespace {

// Money and wanted level, top right.
void BuildStatus(Transform& canvas, game::ui::UIManager& hud) {
  auto& panel = ui::Panel("StatusPanel", &canvas, ui::kTopRight, {-230, -95}, {420, 150}, {0.05f, 0.07f, 0.1f, 0.55f});
  ui::Rounded(panel, 22);
  auto& money = ui::Text("MoneyText", &panel.transform(), ui::kTop, {0, -40}, {380, 70}, "0$", 60,
                         {0.45f, 1.0f, 0.5f, 1});
  money.alignment = platform::ui::TextAnchor::MiddleRight;
  money.bold = true;
  hud.moneyText = RefTo(&money);
  auto& star = ui::Panel("WantedStar", &panel.transform(), ui::kBottomLeft, {50, 40}, {50, 50}, {1, 0.82f, 0.2f, 1});
  star.sprite = platform::ui::IconFactory::Get(platform::ui::Icon::Star);
  auto& wanted = ui::Text("WantedText", &panel.transform(), ui::kBottom, {20, 40}, {300, 60}, "0/5", 48);
  wanted.alignment = platform::ui::TextAnchor::MiddleRight;
  hud.wantedText = RefTo(&wanted);
}

// The slow-motion button on the right edge and its caption at the top.
void BuildSlowMotion(Transform& canvas, game::ui::UIManager& hud) {
  auto& button = ui::Panel("SlowMoButton", &canvas, ui::kRight, {-110, 160}, {130, 130}, {1, 1, 1, 1});
  button.sprite = platform::ui::IconFactory::Get(platform::ui::Icon::Ring);
  button.gameObject().AddComponent<platform::ui::Button>().onClick.AddListener([] {
    if (auto* fx = game::world::FxManager::Instance()) fx->SloMoButton();
  });
  hud.SlowMoBTN = RefTo(&button);
  auto& caption = ui::Text("SlowMoText", &canvas, ui::kTop, {0, -60}, {800, 90}, Localizator::GetLoc("Slow Motion"),
                           64, {1, 0.92f, 0.02f, 1});
  caption.alignment = platform::ui::TextAnchor::MiddleCenter;
  caption.bold = true;
  caption.shadow = true;
  caption.gameObject().SetActive(false);
  hud.slowMoTxt = RefTo(&caption.gameObject());
}

// The health bar, top left.
void BuildHealth(Transform& canvas, game::ui::UIManager& hud) {
  auto& frame = ui::Panel("HealthFrame", &canvas, ui::kTopLeft, {250, -60}, {420, 46}, {0.05f, 0.07f, 0.1f, 0.55f});
  ui::Rounded(frame, 14);
  auto& bar = ui::Panel("HealthBar", &frame.transform(), ui::kStretch, {0, 0}, {-12, -12}, {0.9f, 0.18f, 0.2f, 1});
  bar.type = platform::ui::Image::Type::Filled;
  bar.fillMethod = platform::ui::Image::FillMethod::Horizontal;
  hud.healthBarImg = RefTo(&bar);
}

}  // namespace

void BuildHud(GameObject& managers) {
  auto* hud = managers.GetComponent<game::ui::UIManager>();
  if (!hud) return;
  auto& canvas = ui::Canvas("HUD", nullptr, 0);
  BuildStatus(canvas.transform(), *hud);
  BuildSlowMotion(canvas.transform(), *hud);
  BuildHealth(canvas.transform(), *hud);
  auto& stick = platform::joystick::BuildJoystick(canvas.transform());
  for (auto* image : stick.gameObject().GetComponentsInChildren<platform::ui::Image>(true))
    image->sprite = platform::ui::Shapes::Circle(256);
}

}  // namespace content
