// The phone panel inside the HUD canvas: a handset with a home screen of
// three apps (cars, gun shop, coins) and the three app screens, wired to the
// phone's operations (IDude). The panel starts hidden; the HUD shows it.
#include "content/cars/OrderCatalog.h"
#include "content/phone/CarPictures.h"
#include "content/scenes/CityParts.h"
#include "content/ui/UiKit.h"
#include "game/economy/GunShop_AmmoItem.h"
#include "game/economy/GunShop_GunItem.h"
#include "game/economy/IDude.h"
#include "game/localisation/Localizator.h"
#include "game/ui/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/IconFactory.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Shapes.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace content {

using game::economy::IDude;
using game::localisation::Localizator;
using platform::Vec2;
using platform::Vec4;
using platform::core::GameObject;
using platform::core::Ref;
using platform::core::RefTo;
using platform::core::Transform;
using platform::ui::TextAnchor;

namespace {

// The case leaves 30 pixels beside the display and 60 above and below it. The speaker bar and the
// 48-pixel home button sit in those 60-pixel strips, so a taller display would run into them.
constexpr Vec2 kPhoneSize{720, 980};
constexpr Vec2 kScreenSize{660, 860};
constexpr Vec4 kCase{0.07f, 0.08f, 0.1f, 0.97f};
constexpr Vec4 kScreen{0.11f, 0.15f, 0.24f, 1};
constexpr Vec4 kCard{0.2f, 0.26f, 0.38f, 1};
constexpr Vec4 kAccent{0.25f, 0.75f, 1.0f, 1};
constexpr Vec4 kGreen{0.3f, 0.85f, 0.45f, 1};
constexpr Vec4 kGold{1.0f, 0.82f, 0.25f, 1};
constexpr Vec4 kWhite{1, 1, 1, 1};
constexpr Vec4 kDim{0.7f, 0.76f, 0.86f, 1};

std::string L(const char* key) {
  return Localizator::GetLoc(key);
}

// Calls `op` on the phone if it still exists.
std::function<void()> On(Ref<IDude> phone, std::function<void(IDude&)> op) {
  // Both are captured by value because the callback outlives the builder that made it. The
  // reference is resolved at each press, so a press after the phone is gone does nothing.
  return [phone, op] {
    if (auto* p = phone.get()) op(*p);
  };
}

platform::ui::Label& Caption(const std::string& name, Transform& parent, ui::Anchors anchors, Vec2 at, Vec2 size,
                             const std::string& text, float fontSize, Vec4 color = kWhite,
                             TextAnchor align = TextAnchor::MiddleCenter) {
  auto& label = ui::Text(name, &parent, anchors, at, size, text, fontSize, color);
  label.alignment = align;
  return label;
}

platform::ui::Button& Pressable(platform::ui::Image& image, std::function<void()> onClick) {
  auto& button = image.gameObject().AddComponent<platform::ui::Button>();
  button.onClick.AddListener(std::move(onClick));
  return button;
}

// A screen filling the handset's display, with a title bar; `back` closes it.
Transform& AppScreen(const std::string& name, Transform& display, const std::string& title,
                     std::function<void()> back) {
  // Stretched with zero offsets, the screen takes the display's whole 660 x 860. Its colour is
  // opaque, so an open app covers the home screen, which is never switched off here.
  auto& screen = ui::Panel(name, &display, ui::kStretch, {0, 0}, {0, 0}, kScreen);
  // Positions are the centres of widgets: 50 below the top edge and 100 high, the bar fills the
  // top 100 pixels, and a screen's own contents must start below that.
  auto& bar = ui::Panel("TitleBar", &screen.transform(), ui::kTop, {0, -50}, {kScreenSize.x, 100}, kCard);
  Caption("Title", bar.transform(), ui::kStretch, {0, 0}, {0, 0}, title, 44, kWhite);
  // An empty callback means no Back button; Home passes nullptr, having no screen behind it.
  if (back) {
    auto& button = ui::TextButton("Back", &bar.transform(), ui::kLeft, {80, 0}, {130, 70}, L("Phone Back"), kAccent);
    button.onClick.AddListener(std::move(back));
  }
  return screen.transform();
}

// ---- home ----

struct AppIcon {
  const char* key;
  platform::ui::Icon icon;
  Vec4 color;
  std::function<void(IDude&)> open;
};

void Home(Transform& display, const Ref<IDude>& phone) {
  Transform& home = AppScreen("Home", display, L("Phone"), nullptr);
  // Find goes by name, so this must match the name AppScreen gives its bar.
  auto& close = ui::TextButton("Close", &home.Find("TitleBar")->gameObject().transform(), ui::kRight, {-80, 0},
                               {130, 70}, L("Phone Close"), {0.95f, 0.4f, 0.35f, 1});
  close.onClick.AddListener([] {
    // The HUD is what shows and hides the panel, so closing goes to it and not to the phone. With
    // no manager at the time of the press, nothing happens.
    if (auto* hud = game::ui::UIManager::Instance()) hud->ShowMobile(false);
  });
  Caption("Hint", home, ui::kTop, {0, -170}, {600, 60}, L("Phone Home Hint"), 32, kDim);
  const std::array<AppIcon, 3> apps{{
      {"Phone Cars", platform::ui::Icon::Car, {0.95f, 0.55f, 0.15f, 1}, [](IDude& p) { p.Click_OpenCarApp(true); }},
      {"Phone Guns", platform::ui::Icon::Gun, {0.85f, 0.25f, 0.25f, 1}, [](IDude& p) { p.Click_OpenGunShop(true); }},
      {"Phone Coins", platform::ui::Icon::Star, {0.95f, 0.8f, 0.15f, 1}, [](IDude& p) { p.Click_OpenCoinApp(true); }},
  }};
  for (size_t i = 0; i < apps.size(); ++i) {
    const AppIcon& app = apps[i];
    // The tiles centre on x = -210, 0 and 210; at 170 wide they stand 40 pixels apart. A fourth
    // would centre on 420, outside the display's half-width of 330.
    const float x = -210.0f + 210.0f * static_cast<float>(i);
    auto& tile = ui::Panel(std::string("App ") + app.key, &home, ui::kCenter, {x, 60}, {170, 170}, app.color);
    ui::Rounded(tile, 40);
    Pressable(tile, On(phone, app.open));
    // On a stretched rect the size is added to the parent's, so -50 makes the icon 120 x 120
    // within the 170-pixel tile.
    auto& glyph = ui::Panel("Icon", &tile.transform(), ui::kStretch, {0, 0}, {-50, -50}, kWhite);
    glyph.sprite = platform::ui::IconFactory::Get(app.icon);
    glyph.preserveAspect = true;
    // Lets a press on the icon reach the tile, which holds the button.
    glyph.raycastTarget = false;
    Caption("Name", home, ui::kCenter, {x, -60}, {200, 60}, L(app.key), 34);
  }
}

// ---- cars ----

GameObject& CarApp(Transform& display, const Ref<IDude>& phone) {
  Transform& app =
      AppScreen("CarApp", display, L("Phone Cars"), On(phone, [](IDude& p) { p.Click_OpenCarApp(false); }));
  Caption("Hint", app, ui::kTop, {0, -130}, {620, 50}, L("Phone Car Hint"), 28, kDim);
  // Entries without a phone key are dropped before the layout, so the index below counts shown
  // cards only and the grid has no gaps. The pointers lead into the catalogue itself, which must
  // outlive their use here.
  std::vector<const cars::OrderCatalogEntry*> onPhone;
  for (const cars::OrderCatalogEntry& entry : cars::OrderCatalog())
    if (entry.phoneKey) onPhone.push_back(&entry);
  for (size_t i = 0; i < onPhone.size(); ++i) {
    const cars::OrderCatalogEntry& car = *onPhone[i];
    // Two columns, filled row by row: car 0 lands at (-160, 190), car 1 at (160, 190), car 2 at
    // (-160, 30). Integer division gives the row. Four rows fit; a fifth would centre on -450,
    // below the display's lower edge at -430.
    const float x = i % 2 == 0 ? -160.0f : 160.0f;
    const float y = 190.0f - 160.0f * static_cast<float>(i / 2);
    auto& card = ui::Panel(std::string("Car ") + car.phoneKey, &app, ui::kCenter, {x, y}, {300, 145}, kCard);
    ui::Rounded(card, 22);
    // A pointer to an IDude method, copied so that the callback does not refer to the catalogue
    // entry.
    auto order = car.order;
    Pressable(card, On(phone, [order](IDude& p) { (p.*order)(); }));
    const phone::CarPicture& picture = phone::PictureOf(car.car);
    // The order matters: the body comes first and the wheels are laid over it in the same rect. At
    // 2:1 the pictures fit the 200 x 96 rect as 192 x 96.
    for (auto [sprite, tint] :
         {std::pair{picture.body, picture.color}, std::pair{picture.wheels, Vec4(0.08f, 0.08f, 0.1f, 1)}}) {
      auto& img = ui::Panel("Picture", &card.transform(), ui::kTop, {0, -50}, {200, 96}, tint);
      img.sprite = sprite;
      img.preserveAspect = true;
      img.raycastTarget = false;
    }
    Caption("Name", card.transform(), ui::kBottom, {0, 24}, {290, 44}, L(car.phoneKey), 30);
  }
  return app.gameObject();
}

// ---- gun shop ----

// A plus or minus sign large enough to read on its small button.
void Glyph(platform::ui::Button& button) {
  if (auto* label = button.gameObject().GetComponentInChildren<platform::ui::Label>(true)) label->fontSize = 44;
}

struct GunLine {
  const char* key;
  // Goes to both shop components as their gun number; it is not the line's position in the list.
  int slot;
};

// One line per gun sold at the displays: its name, the advert unlock (the
// gun row, hidden once owned, over an "owned" mark) and the ammunition row.
void GunShopLine(Transform& app, const GunLine& gun, float y) {
  auto& line = ui::Panel(std::string("Line ") + gun.key, &app, ui::kTop, {0, y}, {630, 118}, kCard);
  ui::Rounded(line, 18);
  line.raycastTarget = false;
  Transform& t = line.transform();
  Caption("Name", t, ui::kTopLeft, {150, -28}, {280, 44}, L(gun.key), 32, kWhite, TextAnchor::MiddleLeft);
  Caption("Owned", t, ui::kTopRight, {-110, -28}, {200, 44}, L("Phone Owned"), 28, kGreen);
  // Same anchor and centre as the mark above but 48 high against 44, so while shown it covers the
  // mark completely. It must be built after the mark to lie on top.
  auto& unlock = ui::TextButton("GunRow", &t, ui::kTopRight, {-110, -28}, {200, 48}, L("Phone Unlock"), kGold);
  unlock.gameObject().AddComponent<game::economy::GunShop_GunItem>().weaponID = gun.slot;

  // Inside the row the minus button ends at 60, the count runs from 65 to 145, the plus button
  // from 150 to 206, and the cost starts at 215. No click listener is attached here; the row's
  // component is only given the gun number.
  auto& ammo = ui::Rect("AmmoRow", &t, ui::kBottom, {0, 34}, {610, 56});
  Transform& a = ammo.transform();
  Glyph(ui::TextButton("DecreaseBtn", &a, ui::kLeft, {32, 0}, {56, 50}, "-", kAccent));
  Caption("CountText", a, ui::kLeft, {105, 0}, {80, 50}, "0", 32);
  Glyph(ui::TextButton("AddBtn", &a, ui::kLeft, {178, 0}, {56, 50}, "+", kAccent));
  Caption("CostText", a, ui::kLeft, {330, 0}, {230, 50}, "", 28);
  ui::TextButton("BuyBtn", &a, ui::kRight, {-62, 0}, {120, 50}, L("Phone Buy Ammo"), kGreen);
  ammo.AddComponent<game::economy::GunShop_AmmoItem>().gunID = gun.slot;
}

GameObject& GunShop(Transform& display, const Ref<IDude>& phone) {
  Transform& app =
      AppScreen("GunShop", display, L("Phone Guns"), On(phone, [](IDude& p) { p.Click_OpenGunShop(false); }));
  // By inventory index: the starter pistol, then the guns of the displays.
  const std::array<GunLine, 6> guns{{{"Phone Gun Pistol", 1},
                                     {"Phone Gun Battle Rifle", 7},
                                     {"Phone Gun Carbine", 4},
                                     {"Phone Gun Marksman Rifle", 6},
                                     {"Phone Gun Shotgun", 5},
                                     {"Phone Gun Assault Rifle", 2}}};
  // The lines centre on -180, -304 and so on down to -800, with 6 pixels between them. The last
  // ends at -859 in a display 860 high, so a seventh would not fit at this size.
  for (size_t i = 0; i < guns.size(); ++i) GunShopLine(app, guns[i], -180.0f - 124.0f * static_cast<float>(i));
  return app.gameObject();
}

// ---- coins ----

GameObject& CoinApp(Transform& display, const Ref<IDude>& phone) {
  Transform& app =
      AppScreen("CoinApp", display, L("Phone Coins"), On(phone, [](IDude& p) { p.Click_OpenCoinApp(false); }));
  // The coin and hint hang from the top edge, while the buttons are placed from the centre. The
  // hint ends 55 above the centre and the first button begins at 25, a gap that changes with the
  // display's height.
  auto& coin = ui::Panel("Coin", &app, ui::kTop, {0, -230}, {150, 150}, kGold);
  coin.sprite = platform::ui::IconFactory::Get(platform::ui::Icon::Star);
  coin.preserveAspect = true;
  coin.raycastTarget = false;
  Caption("Hint", app, ui::kTop, {0, -345}, {620, 60}, L("Phone Coins Hint"), 30, kDim);
  auto& free = ui::TextButton("FreeCoins", &app, ui::kCenter, {0, -30}, {520, 110}, L("Phone Free Coins"), kGold);
  free.onClick.AddListener(On(phone, [](IDude& p) { p.Click_GetFreeCoins(); }));
  auto& offer = ui::TextButton("CashOffer", &app, ui::kCenter, {0, -170}, {520, 110}, L("Phone Cash Pack"), kGreen);
  offer.onClick.AddListener(On(phone, [](IDude& p) { p.Click_BuyCash(1); }));
  Caption("Reward", app, ui::kCenter, {0, -290}, {600, 50}, L("Phone Coin Reward"), 30, kGold);
  return app.gameObject();
}

}  // namespace

GameObject& BuildPhone(Transform& hudCanvas, GameObject&) {
  auto& body = ui::Panel("Phone", &hudCanvas, ui::kCenter, {0, 0}, kPhoneSize, kCase);
  ui::Rounded(body, 60);
  GameObject& root = body.gameObject();
  // The phone component comes first because the screens' callbacks need a reference to it. Its own
  // references to the screens are filled in at the end, once they exist; the home button's
  // callback reads them only when pressed.
  auto& phone = root.AddComponent<IDude>();
  Ref<IDude> ref = RefTo(&phone);
  auto& speaker = ui::Panel("Speaker", &body.transform(), ui::kTop, {0, -30}, {120, 12}, {0.25f, 0.27f, 0.3f, 1});
  ui::Rounded(speaker, 6);
  auto& display = ui::Panel("Display", &body.transform(), ui::kCenter, {0, 0}, kScreenSize, kScreen);
  display.raycastTarget = true;  // taps between buttons stay on the phone
  Transform& d = display.transform();
  Home(d, ref);
  GameObject& cars = CarApp(d, ref);
  GameObject& guns = GunShop(d, ref);
  GameObject& coins = CoinApp(d, ref);
  for (GameObject* app : {&cars, &guns, &coins}) app->SetActive(false);
  // The round button under the display goes back to the home screen.
  auto& homeButton =
      ui::Panel("HomeButton", &body.transform(), ui::kBottom, {0, 30}, {48, 48}, {0.3f, 0.32f, 0.36f, 1});
  homeButton.sprite = platform::ui::Shapes::Ring(96, 0.18f);
  // Checks each app's own active flag and closes the open ones through the same calls as their
  // Back buttons; on the home screen a press changes nothing.
  Pressable(homeButton, On(ref, [](IDude& p) {
              if (p.carApp && p.carApp->activeSelf()) p.Click_OpenCarApp(false);
              if (p.gunShop && p.gunShop->activeSelf()) p.Click_OpenGunShop(false);
              if (p.coinApp && p.coinApp->activeSelf()) p.Click_OpenCoinApp(false);
            }));
  phone.carApp = RefTo(&cars);
  phone.gunShop = RefTo(&guns);
  phone.coinApp = RefTo(&coins);
  root.SetActive(false);
  return root;
}

}  // namespace content
