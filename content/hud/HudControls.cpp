// The on-foot control set, the pickup and drive buttons, and the small menu
// buttons of the heads-up display.
#include "content/hud/HoldButton.h"
#include "content/hud/HudPalette.h"
#include "content/hud/HudParts.h"
#include "content/ui/UiKit.h"
#include "game/localisation/Localizator.h"
#include "game/player/Shooter.h"
#include "game/ui/UIManager.h"
#include "game/vehicles/TouchControls.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/joystick/Joystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Shapes.h"

namespace content::hud {

using namespace platform;
using namespace platform::core;
using game::localisation::Localizator;
using platform::ui::Icon;

namespace {

// A small caption under a round button.
void Caption(platform::ui::Button& button, const std::string& key, float size) {
  // Offset and width follow the button's size: for the aim button, size 140, the label is placed
  // 25.2 units below the bottom anchor and is 252 wide, so a longer translation can run past the
  // button's sides.
  auto& label = ui::Text(button.gameObject().name() + "Caption", &button.transform(), ui::kBottom,
                         {0, -size * 0.18f}, {size * 1.8f, 34}, Localizator::GetLoc(key), 26);
  label.alignment = platform::ui::TextAnchor::MiddleCenter;
  label.shadow = true;
  // The caption is wider than its button, so it must not take touches meant for whatever lies
  // beside it.
  label.raycastTarget = false;
}

// Asks the singleton first and searches the scene only when none is registered. The result can be
// null, so the caller has to test it.
game::player::Shooter* FindShooter() {
  if (auto* s = game::player::Shooter::instance()) return s;
  return Engine::Current().FindObjectOfType<game::player::Shooter>(true);
}

}  // namespace

// Puts the foot controls under one full-size root, which BuildHud stores in hud.FPSControls so
// that the set can be handled as one object. BuildTouchLayout looks up "FPSControls/WeaponPanel"
// by path, so neither name can change here alone.
GameObject& BuildFootControls(Transform& canvas, game::ui::UIManager& hud) {
  auto& root = ui::Rect("FPSControls", &canvas, ui::kStretch, {0, 0}, {0, 0});
  Transform& set = root.transform();

  auto& stick = platform::joystick::BuildJoystick(set);
  // The round sprite goes on each image found in the joystick's hierarchy, so the joystick's parts
  // need not be known by name here.
  for (auto* image : stick.gameObject().GetComponentsInChildren<platform::ui::Image>(true))
    image->sprite = platform::ui::Shapes::Circle(256);

  // Fire: held, read by the weapon handler.
  auto& fire = ui::Panel("FireButton", &set, ui::kBottomRight, {-300, 240}, {250, 250}, palette::kFire);
  fire.sprite = platform::ui::Shapes::Circle(256);
  // A stretched child takes the parent's size plus this negative delta: 250 - 110 leaves a 140
  // unit crosshair centred in the fire button.
  auto& fireIcon = ui::Panel("FireIcon", &fire.transform(), ui::kStretch, {0, 0}, {-110, -110}, palette::kWhite);
  fireIcon.sprite = platform::ui::IconFactory::Get(Icon::Crosshair);
  fireIcon.raycastTarget = false;
  auto& touch = fire.gameObject().AddComponent<game::vehicles::TouchControls>();
  // The link is made once, here. The shooter must therefore exist before the HUD is built; without
  // one the button is still drawn, but no shooter is given its touch component.
  if (auto* shooter = FindShooter()) shooter->Firetouch = RefTo(&touch);
  auto& fireLabel = ui::Text("FireLabel", &fire.transform(), ui::kBottom, {0, 40}, {200, 40},
                             Localizator::GetLoc("Fire"), 30);
  fireLabel.alignment = platform::ui::TextAnchor::MiddleCenter;
  fireLabel.bold = true;
  fireLabel.raycastTarget = false;

  auto& aim = IconButton("AimButton", set, ui::kBottomRight, {-95, 350}, 140, Icon::Crosshair, palette::kWhite,
                         OnHud(hud, [](game::ui::UIManager& h) { h.Aim(); }));
  Caption(aim, "Aim", 140);

  auto& back = ui::Panel("LookBackButton", &set, ui::kBottomRight, {-110, 150}, {120, 120}, palette::Backing(0.6f));
  back.sprite = platform::ui::Shapes::Circle(256);
  auto& backIcon = ui::Panel("LookBackIcon", &back.transform(), ui::kStretch, {0, 0}, {-60, -60}, palette::kWhite);
  backIcon.sprite = platform::ui::IconFactory::Get(Icon::Arrow);
  backIcon.raycastTarget = false;
  // Only the icon child is turned, so the label, a sibling of the icon, stays upright.
  backIcon.transform().SetLocalEulerAngles({0, 0, 180});
  auto& hold = back.gameObject().AddComponent<HoldButton>();
  // Looking back lasts as long as the finger is down, so press and release are wired as a pair; a
  // plain button with one click action could not end it. HudKeys sends the same two calls for its
  // key.
  hold.onPress = OnHud(hud, [](game::ui::UIManager& h) { h.LookBack(true); });
  hold.onRelease = OnHud(hud, [](game::ui::UIManager& h) { h.LookBack(false); });
  auto& backLabel = ui::Text("LookBackLabel", &back.transform(), ui::kBottom, {0, -16}, {200, 32},
                             Localizator::GetLoc("Look Back"), 26);
  backLabel.alignment = platform::ui::TextAnchor::MiddleCenter;
  backLabel.shadow = true;
  backLabel.raycastTarget = false;

  // Weapon switch around the bullet counter.
  auto& weapons = ui::Panel("WeaponPanel", &set, ui::kBottomRight, {-330, 470}, {420, 96}, palette::Backing(0.6f));
  ui::Rounded(weapons, 30);
  weapons.raycastTarget = false;
  // The counter keeps clear of the arrows: 420 - 180 leaves 240 units, so 90 stay free on each
  // side. Each arrow button is 84 wide and centred 45 from its edge, covering 3 to 87.
  auto& counter = ui::Text("BulletCountText", &weapons.transform(), ui::kStretch, {0, 0}, {-180, 0}, "", 36);
  counter.alignment = platform::ui::TextAnchor::MiddleCenter;
  counter.wrap = false;
  counter.bold = true;
  hud.bulletCountText = RefTo(&counter);
  auto& previous = IconButton("PreviousWeapon", weapons.transform(), ui::kLeft, {45, 0}, 84, Icon::Arrow,
                              palette::kWhite, OnHud(hud, [](game::ui::UIManager& h) { h.ChangeWeapon(false); }));
  // Relies on IconButton naming its icon child after the button with "Icon" added. The result of
  // Find is used unchecked, so a change to either name breaks this line and the matching one for
  // the next weapon.
  previous.transform().Find("PreviousWeaponIcon")->SetLocalEulerAngles({0, 0, 90});
  auto& next = IconButton("NextWeapon", weapons.transform(), ui::kRight, {-45, 0}, 84, Icon::Arrow, palette::kWhite,
                          OnHud(hud, [](game::ui::UIManager& h) { h.ChangeWeapon(true); }));
  next.transform().Find("NextWeaponIcon")->SetLocalEulerAngles({0, 0, -90});
  return root;
}

// Builds the pickup buttons from a table and the drive button by hand, since that one also carries
// an icon. All of them start hidden, and their objects are stored in the UIManager so that they
// can be shown later.
void BuildContextButtons(Transform& canvas, game::ui::UIManager& hud) {
  // One place for the three: the player's view picks at most one thing, so
  // at most one of them shows (game/ui/HudArrangement.cpp has the places).
  struct Pickup {
    const char* name;
    const char* key;
    Vec4 color;
    // Pointers to members let one loop serve every row: field is the UIManager reference that
    // receives the finished button, action the method its press calls. A new row needs both.
    Ref<GameObject> game::ui::UIManager::*field;
    void (game::ui::UIManager::*action)();
  };
  const Pickup pickups[] = {
      {"CollectMoneyButton", "Collect", palette::kPickup, &game::ui::UIManager::moneyButton,
       &game::ui::UIManager::CollectMoney},
      {"BuyGunButton", "Buy Gun", palette::kAccent, &game::ui::UIManager::weaponBuyButton,
       &game::ui::UIManager::BuyWeapon},
      {"BuyAmmoButton", "Buy Ammo", palette::kAccent, &game::ui::UIManager::ammoButton, &game::ui::UIManager::BuyAmmo},
  };
  for (const Pickup& p : pickups) {
    // Copied into a local so that the lambda holds the pointer by value. The table lives on this
    // function's stack and is gone by the time a button is pressed.
    auto action = p.action;
    auto& button = CaptionButton(p.name, canvas, ui::kBottom, {0, 170}, {260, 96}, Localizator::GetLoc(p.key), p.color,
                                 OnHud(hud, [action](game::ui::UIManager& h) { (h.*action)(); }));
    button.gameObject().SetActive(false);
    hud.*(p.field) = RefTo(&button.gameObject());
  }
  // Stands above the pickup row, so both can show together: a pickup button centred at 170 and 96
  // high ends at 218, while this one, centred at 300 and 100 high, begins at 250. HudKeys later
  // rewrites the caption through the first Label it finds below this object, so a second label
  // added here could be picked instead.
  auto& drive = CaptionButton("DriveButton", canvas, ui::kBottom, {0, 300}, {300, 100}, Localizator::GetLoc("Drive"),
                              palette::kDrive, OnHud(hud, [](game::ui::UIManager& h) { h.EnterExitCar(); }));
  auto& carIcon = ui::Panel("DriveIcon", &drive.transform(), ui::kLeft, {45, 0}, {60, 60}, palette::kDriveIcon);
  carIcon.sprite = platform::ui::IconFactory::Get(Icon::Car);
  carIcon.raycastTarget = false;
  drive.gameObject().SetActive(false);
  hud.driveButton = RefTo(&drive.gameObject());
}

// The row is placed by hand from the right edge. Pause, map and phone are 100 wide with centres
// 115 apart, leaving gaps of 15; save covers -505 to -375, and the slow-motion button built in
// Hud.cpp begins at -520. Widening one means moving its neighbours to the left.
void BuildMenuButtons(Transform& canvas, game::ui::UIManager& hud) {
  IconButton("PauseButton", canvas, ui::kTopRight, {-75, -240}, 100, Icon::Pause, palette::kWhite,
             OnHud(hud, [](game::ui::UIManager& h) { h.PauseGame(); }));
  IconButton("MapButton", canvas, ui::kTopRight, {-190, -240}, 100, Icon::MapPin, palette::kWhite,
             OnHud(hud, [](game::ui::UIManager& h) { h.OpenMap(true); }));
  IconButton("PhoneButton", canvas, ui::kTopRight, {-305, -240}, 100, Icon::Phone, palette::kWhite,
             OnHud(hud, [](game::ui::UIManager& h) {
               // The animator's flag decides the direction of the toggle, so the button agrees
               // with the phone key in HudKeys. With no animator the phone counts as closed and
               // the press asks to open it.
               auto* a = h.Anim();
               h.ShowMobile(!(a && a->GetBool("ShowMob")));
             }));
  auto& save = CaptionButton("SaveButton", canvas, ui::kTopRight, {-440, -240}, {130, 80}, Localizator::GetLoc("Save"),
                             palette::kLight, OnHud(hud, [](game::ui::UIManager& h) { h.SaveGame(); }));
  (void)save;
  CaptionButton("TutorialButton", canvas, ui::kTopLeft, {520, -60}, {80, 80}, "?", palette::kLight,
                OnHud(hud, [](game::ui::UIManager& h) { h.ShowTutorial(true); }));

  auto& fps = ui::Text("FpsText", &canvas, ui::kTopLeft, {545, -130}, {400, 40}, "", 28, palette::kFps);
  fps.alignment = platform::ui::TextAnchor::MiddleLeft;
  fps.shadow = true;
  // Starts empty and hidden; the reference kept in the UIManager is the way to fill and show it.
  fps.gameObject().SetActive(false);
  hud.fps = RefTo(&fps);
}

}  // namespace content::hud
