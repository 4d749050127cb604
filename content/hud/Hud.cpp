// The city's heads-up display canvas, laid out for a landscape phone in the
// 1920x1080 reference frame and handed to UIManager; the game's own rules
// for what the widgets show live in game/ui.
//
// Layout plan (corners keep their distance to the screen edges; the left
// and right columns leave room for the largest HUD scale, see
// game/ui/TouchLayout.h):
//   top left      health bar, tutorial button; the minimap (tap: full map)
//                 below the bar, the frame-rate label beside the minimap;
//   top right     money and wanted level, then pause, map, phone, save and
//                 the slow-motion button in one row;
//   top centre    the slow-motion caption; the praise message below it;
//   centre        the player rig's crosshair (its own canvas);
//   bottom left   joystick;   bottom centre  pickup row and drive button;
//   bottom right  fire, aim, look back, weapon switch with the bullet counter
//                 (the player rig's weapon icon beside it);
//   overlays      damage flash, game-over banner; on the panels canvas the
//                 phone, tutorial, map and pause panels.
#include "content/hud/HudKeys.h"
#include "content/hud/HudPalette.h"
#include "content/hud/HudParts.h"
#include "content/scenes/CityParts.h"
#include "content/ui/UiKit.h"
#include "game/localisation/Localizator.h"
#include "game/ui/HudEffects.h"
#include "game/ui/TouchLayoutView.h"
#include "game/ui/UIManager.h"
#include "game/world/FxManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace content {

using namespace platform;
using namespace platform::core;
namespace palette = hud::palette;
using game::localisation::Localizator;

namespace {

// Above the player rig's weapon canvas (1).
constexpr int kPanelsSortOrder = 5;

// Money and wanted level, top right.
void BuildStatus(Transform& canvas, game::ui::UIManager& hud) {
  auto& panel = ui::Panel("StatusPanel", &canvas, ui::kTopRight, {-230, -95}, {420, 150}, palette::Backing(0.55f));
  ui::Rounded(panel, 22);
  panel.raycastTarget = false;
  auto& money = ui::Text("MoneyText", &panel.transform(), ui::kTop, {0, -40}, {380, 70}, "0$", 52, palette::kMoney);
  money.alignment = platform::ui::TextAnchor::MiddleRight;
  money.bold = true;
  hud.moneyText = RefTo(&money);
  auto& star = ui::Panel("WantedStar", &panel.transform(), ui::kBottomLeft, {50, 40}, {50, 50}, palette::kStar);
  star.sprite = platform::ui::IconFactory::Get(platform::ui::Icon::Star);
  star.raycastTarget = false;
  auto& caption = ui::Text("WantedCaption", &panel.transform(), ui::kBottomLeft, {160, 40}, {160, 50},
                           Localizator::GetLoc("Wanted"), 34, platform::ui::colors::kTextDim);
  caption.alignment = platform::ui::TextAnchor::MiddleLeft;
  auto& wanted = ui::Text("WantedText", &panel.transform(), ui::kBottomRight, {-90, 40}, {150, 60}, "0/5", 48);
  wanted.alignment = platform::ui::TextAnchor::MiddleRight;
  hud.wantedText = RefTo(&wanted);
}

// The slow-motion button at the left end of the menu buttons' row and its
// caption at the top.
void BuildSlowMotion(Transform& canvas, game::ui::UIManager& hud) {
  auto& button = ui::Panel("SlowMoButton", &canvas, ui::kTopRight, {-585, -240}, {130, 130}, palette::kWhite);
  button.sprite = platform::ui::IconFactory::Get(platform::ui::Icon::Ring);
  button.gameObject().AddComponent<platform::ui::Button>().onClick.AddListener([] {
    if (auto* fx = game::world::FxManager::Instance()) fx->SloMoButton();
  });
  auto& label = ui::Text("SlowMoButtonLabel", &button.transform(), ui::kStretch, {0, 0}, {-16, -34},
                         Localizator::GetLoc("Slow Mo"), 19);
  label.alignment = platform::ui::TextAnchor::MiddleCenter;
  label.bold = true;
  label.shadow = true;
  hud.SlowMoBTN = RefTo(&button);
  auto& caption = ui::Text("SlowMoText", &canvas, ui::kTop, {0, -60}, {800, 90}, Localizator::GetLoc("Slow Motion"), 64,
                           palette::kSlowMoCaption);
  caption.alignment = platform::ui::TextAnchor::MiddleCenter;
  caption.bold = true;
  caption.shadow = true;
  caption.gameObject().SetActive(false);
  hud.slowMoTxt = RefTo(&caption.gameObject());
}

// The health bar, top left.
void BuildHealth(Transform& canvas, game::ui::UIManager& hud) {
  auto& frame = ui::Panel("HealthFrame", &canvas, ui::kTopLeft, {250, -60}, {420, 46}, palette::Backing(0.55f));
  ui::Rounded(frame, 14);
  frame.raycastTarget = false;
  auto& bar = ui::Panel("HealthBar", &frame.transform(), ui::kStretch, {0, 0}, {-12, -12}, palette::kHealth);
  bar.type = platform::ui::Image::Type::Filled;
  bar.fillMethod = platform::ui::Image::FillMethod::Horizontal;
  bar.raycastTarget = false;
  hud.healthBarImg = RefTo(&bar);
  auto& caption = ui::Text("HealthCaption", &frame.transform(), ui::kStretch, {0, 0}, {-40, 0},
                           Localizator::GetLoc("Health"), 26);
  caption.alignment = platform::ui::TextAnchor::MiddleLeft;
  caption.bold = true;
  caption.shadow = true;
}

// The player's touch layout over both control sets; the HUD scale reaches
// the player rig's weapon canvas too, whose weapon icons stay beside the
// weapon switch wherever it is.
void BuildTouchLayout(GameObject& canvasObject, game::ui::UIManager& hud) {
  auto& view = canvasObject.AddComponent<game::ui::TouchLayoutView>();
  view.canvas = RefTo(canvasObject.GetComponent<platform::ui::Canvas>());
  view.footSet = hud.FPSControls;
  view.carSet = hud.CarControls;
  Transform* weaponSwitch = canvasObject.transform().Find("FPSControls/WeaponPanel");
  if (GameObject* weapons = Engine::Current().Find("WeaponCanvas")) {
    view.alsoScaled.push_back(RefTo(weapons->GetComponent<platform::ui::Canvas>()));
    for (Transform* child : weapons->transform().children()) {
      if (child->gameObject().name().rfind("WeaponIcon", 0) != 0 || !weaponSwitch) continue;
      view.followers.push_back({RefTo(child->gameObject().GetComponent<platform::ui::RectTransform>()),
                                RefTo(weaponSwitch->gameObject().GetComponent<platform::ui::RectTransform>()), 67.0f});
    }
  }
  view.Reload();
}

}  // namespace

void BuildHud(GameObject& managers) {
  auto* hud = managers.GetComponent<game::ui::UIManager>();
  if (!hud) return;
  auto* animator = managers.GetComponent<animation::Animator>();
  if (!animator) animator = &managers.AddComponent<animation::Animator>();
  animator->updateMode = animation::AnimatorUpdateMode::UnscaledTime;
  animator->applyRootMotion = false;
  auto& effects = managers.AddComponent<game::ui::HudEffects>();

  hud->actionMsgs = {"Nice",     "Great",       "Awesome", "Brutal",       "Savage",
                     "Ruthless", "Unstoppable", "Rampage", "Cold Blooded", "Merciless"};

  auto& canvasObject = ui::Canvas("HUD", nullptr, 0);
  Transform& canvas = canvasObject.transform();
  hud->toastParent = RefTo(&canvas);
  const CityLayout& city = CurrentCityLayout();

  hud::BuildMiniMap(canvas, *hud, city);
  BuildHealth(canvas, *hud);
  BuildStatus(canvas, *hud);
  BuildSlowMotion(canvas, *hud);
  hud->FPSControls = RefTo(&hud::BuildFootControls(canvas, *hud));
  hud::BuildContextButtons(canvas, *hud);
  hud::BuildMenuButtons(canvas, *hud);

  auto& carControls = BuildDrivingControls(canvas, managers);
  if (!hud->CarControls) hud->CarControls = RefTo(&carControls);

  hud::BuildMessages(canvas, *hud, effects);
  BuildTouchLayout(canvasObject, *hud);

  // The panels go on a canvas of their own, drawn above the player rig's
  // weapon canvas. The phone slides inside a slot of the canvas's size.
  auto& overlayObject = ui::Canvas("HUDPanels", nullptr, kPanelsSortOrder);
  Transform& overlay = overlayObject.transform();
  auto& slot = ui::Rect("PhoneSlot", &overlay, ui::kStretch, {0, 0}, {0, 0});
  auto& phone = BuildPhone(canvas, managers);
  phone.transform().SetParent(&slot.transform(), false);
  hud->phone = RefTo(&phone);
  effects.phoneSlot = RefTo(slot.GetComponent<platform::ui::RectTransform>());
  effects.phoneRoot = RefTo(&phone);

  hud::BuildTutorial(overlay, *hud);
  hud::BuildMap(overlay, *hud, city);
  hud::BuildPausePanel(overlay, *hud, effects);

  canvasObject.AddComponent<hud::HudKeys>();
  hud::BuildHudPad(managers, *hud, overlayObject);
}

}  // namespace content
