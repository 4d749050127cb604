// The inventory over the city's gun displays: each display gets its GunId
// (price from the layout), a price tag over it, and the player's weapon it
// sells; the inventory sits on the managers object and saves the garage's
// parked car with the extra save.
#include "content/city/CityConfig.h"
#include "content/scenes/CityParts.h"
#include "content/shop/PriceTags.h"
#include "content/ui/UiKit.h"
#include "game/economy/GunId.h"
#include "game/economy/Inventory.h"
#include "game/player/Shooter.h"
#include "game/player/Weapon.h"
#include "game/vehicles/Garage.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/LayerMask.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <string>

namespace content {

using platform::core::Engine;
using platform::core::GameObject;
using platform::core::Log;
using platform::core::RefTo;

namespace {

constexpr platform::Vec4 kSoldColor{1.0f, 0.32f, 0.28f, 1.0f};
constexpr platform::Vec4 kPriceColor{1.0f, 0.86f, 0.25f, 1.0f};
constexpr platform::Vec2 kTagSize{260.0f, 84.0f};

// The tag over one display: a dark rounded panel with the price label.
platform::ui::Label& PriceTag(shop::PriceTags& tags, const GunDisplay& d) {
  auto& panel =
      ui::Panel("PriceTag " + d.name, &tags.transform(), ui::kCenter, {0, 0}, kTagSize, {0.05f, 0.06f, 0.08f, 0.78f});
  ui::Rounded(panel, 18);
  panel.raycastTarget = false;
  auto& label = ui::Text("Price", &panel.transform(), ui::kStretch, {0, 0}, {-16, -8}, std::to_string(d.price) + "$",
                         46, kPriceColor);
  label.alignment = platform::ui::TextAnchor::MiddleCenter;
  label.bold = true;
  tags.tags.push_back({RefTo(&panel.gameObject()), d.labelPosition});
  panel.gameObject().SetActive(false);
  return label;
}

game::vehicles::Garage* FindGarage(const CityLayout& city) {
  if (auto* volume = city.garage.get())
    if (auto* g = volume->GetComponent<game::vehicles::Garage>()) return g;
  return Engine::Current().FindObjectOfType<game::vehicles::Garage>(true);
}

}  // namespace

void BuildShop(GameObject& managers, const CityLayout& city) {
  auto& inventory = managers.AddComponent<game::economy::Inventory>();
  inventory.soldColor = kSoldColor;
  inventory.garage = RefTo(FindGarage(city));
  auto* shooter = Engine::Current().FindObjectOfType<game::player::Shooter>(true);
  if (!shooter) Log::Line("BuildShop: no weapon handler in the scene; the displays sell no weapon");

  // Screen tags drawn under the HUD, never hit by pointers.
  auto& canvasObject = ui::Canvas("ShopPriceTags", nullptr, -10);
  canvasObject.GetComponent<platform::ui::Canvas>()->receivesPointers = false;
  auto& tags = canvasObject.AddComponent<shop::PriceTags>();
  tags.wallMask = platform::physics::LayerMask::Bit(city::kLayerBuildings);

  size_t count = 0;
  for (const GunDisplay& d : city.gunDisplays) count = std::max(count, static_cast<size_t>(d.inventoryIndex) + 1);
  inventory.guns.resize(count);
  inventory.gunText.resize(count);
  inventory.RealGuns.resize(count);
  for (const GunDisplay& d : city.gunDisplays) {
    GameObject* display = d.object.get();
    if (!display || d.inventoryIndex < 0) continue;
    const auto k = static_cast<size_t>(d.inventoryIndex);
    auto& gun = display->AddComponent<game::economy::GunId>();
    gun.id = d.inventoryIndex;
    gun.price = d.price;
    inventory.guns[k] = RefTo(&gun);
    inventory.gunText[k] = RefTo(&PriceTag(tags, d));
  }
  if (shooter)
    for (auto [slot, index] : shooter->inventoryWeaponID)
      if (index >= 0 && static_cast<size_t>(index) < count && slot >= 0 &&
          static_cast<size_t>(slot) < shooter->Guns.size())
        inventory.RealGuns[static_cast<size_t>(index)] = shooter->Guns[static_cast<size_t>(slot)];
}

}  // namespace content
