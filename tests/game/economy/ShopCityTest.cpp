// The shop and the phone in the real city scene: the inventory over the six
// displays and the player's weapons, a display that sells its gun, and the
// phone's car button that brings a car in front of the player.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/scenes/CityParts.h"
#include "game/economy/Bank.h"
#include "game/economy/GunId.h"
#include "game/economy/IDude.h"
#include "game/economy/Inventory.h"
#include "game/localisation/Localizator.h"
#include "game/player/Look.h"
#include "game/player/PlayerController.h"
#include "game/player/Shooter.h"
#include "game/player/Weapon.h"
#include "game/ui/UIManager.h"
#include "game/vehicles/Garage.h"
#include "game/world/GameManager.h"
#include "game/world/ProgressManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/host/Host.h"
#include "platform/host/RecordingHost.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace platform;
using namespace platform::core;
using game::economy::Inventory;

// Runs on the registered game content and a loaded scene rather than on objects made by hand. Each
// test calls Open() first, which puts a recording host in place, loads the scene and fetches the
// inventory and the shooter.
class ShopCity : public testing_support::TestWorld {
 protected:
  void Open() {
    auto recording = std::make_unique<host::RecordingHost>(engine());
    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards. The
    // host goes in ahead of the scene so that requests made from the load on reach it.
    host = recording.get();
    host::Host::Current().Install(std::move(recording));
    content::RegisterContent(engine());
    auto& boot = GameObject::Create("Boot");
    boot.AddComponent<game::world::ProgressManager>();
    // Marked before the load so that the progress manager outlives the change of scene.
    engine().KeepAcrossLoads(boot);
    engine().LoadScene(3);
    Step(2);
    inventory = Inventory::Instance();
    shooter = game::player::Shooter::instance();
    ASSERT_NE(inventory, nullptr);
    ASSERT_NE(shooter, nullptr);
  }
  // Not owned by the test, since the unique_ptr was handed over in Open(). Field and namespace
  // share the name host; in front of :: the compiler looks for namespaces and types, so host::Host
  // still means the namespace.
  host::RecordingHost* host = nullptr;
  Inventory* inventory = nullptr;
  game::player::Shooter* shooter = nullptr;
};

TEST_F(ShopCity, TheInventorySellsTheSixDisplaysWeaponsAndSellsAGunWhenTheBalanceAllows) {
  Open();
  ASSERT_EQ(inventory->guns.size(), 6u);
  ASSERT_EQ(inventory->gunText.size(), 6u);
  ASSERT_EQ(inventory->RealGuns.size(), 6u);
  // The three lists belong together by index: entry k is one display, its price text and the
  // weapon it sells.
  for (size_t k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(inventory->guns[k] && inventory->gunText[k] && inventory->RealGuns[k]);
    EXPECT_EQ(inventory->guns[k]->gameObject().name(), "GunDisplay" + std::to_string(k));
    EXPECT_TRUE(inventory->guns[k]->gameObject().CompareTag("WPN"));
  }
  // The map leads from a weapon slot to an inventory index. Both sides must hold the very same
  // object, so that a sale unlocks the weapon the player carries and not a copy.
  for (auto [slot, index] : shooter->inventoryWeaponID)
    EXPECT_EQ(inventory->RealGuns[static_cast<size_t>(index)].get(), shooter->Guns[static_cast<size_t>(slot)].get())
        << slot;
  EXPECT_EQ(inventory->garage.get(), engine().FindObjectOfType<game::vehicles::Garage>(true));

  // A fresh store: the starter display is sold, the rest show their prices.
  const std::string sold = game::localisation::Localizator::GetLoc("SOLD");
  EXPECT_EQ(inventory->gunText[0]->text(), sold);
  EXPECT_EQ(inventory->guns[0]->GetComponent<physics::BoxCollider>(), nullptr);
  auto* bank = game::economy::Bank::Instance();
  ASSERT_NE(bank, nullptr);
  EXPECT_EQ(bank->MyMoney, 0);

  game::economy::GunId& display = *inventory->guns[2];
  EXPECT_EQ(inventory->gunText[2]->text(), std::to_string(display.price) + "$");
  ASSERT_GT(display.price, 0);
  bank->MyMoney = display.price;
  inventory->BuyGun(display);
  EXPECT_EQ(bank->MyMoney, 0);
  EXPECT_EQ(inventory->gunText[2]->text(), sold);
  EXPECT_FALSE(inventory->RealGuns[2]->IsLocked);
  // Slot 4 is where the shooter keeps the gun of display 2, so the sale is also seen from the
  // player's side.
  EXPECT_TRUE(shooter->HasGun(4));
}

TEST_F(ShopCity, APriceTagStandsOverItsDisplayOnlyWhileTheDisplayIsInView) {
  Open();
  // The player's eye is placed by hand: the body and the look stand still.
  auto* gm = game::world::GameManager::Instance();
  ASSERT_TRUE(gm && gm->player);
  GameObject& body = gm->player->gameObject();
  // The mover, the controller and the look are switched off so that none of them moves the camera
  // away during the steps after it is placed.
  body.GetComponent<physics::CharacterMover>()->SetEnabled(false);
  gm->player->SetEnabled(false);
  auto* cam = render::Camera::main();
  ASSERT_NE(cam, nullptr);
  if (auto* look = cam->GetComponent<game::player::Look>()) look->SetEnabled(false);
  const content::GunDisplay& display = content::CurrentCityLayout().gunDisplays[3];
  GameObject* tag = engine().Find("PriceTag " + display.name);
  ASSERT_EQ(tag, nullptr);  // hidden from the spawn point (Find sees active objects only)

  const Transform& board = display.object->transform();
  // Puts the camera the given metres in front of the board and 0.3 m above the label, facing back
  // at it, then turned by the given degrees: 0 looks at the board, 180 away from it. The result is
  // null while the tag is hidden.
  auto standAt = [&](float metres, float turn) {
    const Vec3 front = board.forward();
    cam->transform().SetPosition(display.labelPosition + front * metres + Vec3(0.0f, 0.3f, 0.0f));
    cam->transform().SetRotation(platform::LookRotation(glm::normalize(-front)) *
                                 platform::QuatFromEuler({0.0f, turn, 0.0f}));
    Step(2);
    return engine().Find("PriceTag " + display.name);
  };
  tag = standAt(3.0f, 0.0f);
  ASSERT_NE(tag, nullptr);
  const Vec3 screen = cam->WorldToScreenPoint(display.labelPosition);
  auto* canvas = tag->transform().parent()->gameObject().GetComponent<ui::Canvas>();
  ASSERT_NE(canvas, nullptr);
  // The two y axes run in opposite directions, so y is flipped first: on a screen 540 high, 400
  // becomes 140.
  const Vec2 expected = canvas->ScreenToCanvas({screen.x, canvas->screenSize().y - screen.y});
  EXPECT_LT(glm::length(tag->GetComponent<ui::RectTransform>()->anchoredPosition - expected), 1.0f);
  EXPECT_EQ(tag->GetComponentInChildren<ui::Label>()->text(), std::to_string(display.price) + "$");

  EXPECT_EQ(standAt(3.0f, 180.0f), nullptr);  // behind the camera
  EXPECT_EQ(standAt(30.0f, 0.0f), nullptr);   // too far (and outside the shop's wall)
}

TEST_F(ShopCity, ThePhonesCarButtonDeliversACarInFrontOfThePlayer) {
  Open();
  auto* hud = game::ui::UIManager::Instance();
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(hud->phone);
  auto* phone = hud->phone->GetComponent<game::economy::IDude>();
  ASSERT_NE(phone, nullptr);
  ASSERT_TRUE(phone->carApp && phone->gunShop && phone->coinApp);
  EXPECT_FALSE(hud->phone->activeSelf());

  hud->ShowMobile(true);
  StepSeconds(1.0);
  ASSERT_TRUE(hud->phone->activeInHierarchy());
  phone->Click_OpenCarApp(true);
  Step();
  auto buttons = phone->carApp->GetComponentsInChildren<ui::Button>();
  // The back button and the eight cars.
  ASSERT_EQ(buttons.size(), 9u);
  auto* gm = game::world::GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  ASSERT_NE(gm->O_Kart, nullptr);
  ui::Button* kart = nullptr;
  for (auto* b : buttons)
    if (b->gameObject().name() == "Car Phone Car Kart") kart = b;
  ASSERT_NE(kart, nullptr);
  // Pressed through the button itself, so the link from button to phone is tested too and not just
  // the handler.
  kart->Press();
  EXPECT_EQ(host->CountOf("GetCarVideo"), 1);
  host->Answer("ADManager", "Video_CallBack");
  StepSeconds(0.3);
  GameObject* car = nullptr;
  // The car is recognised by the template it came from, so its name does not matter.
  for (auto& o : engine().objects())
    if (!o->IsDestroyed() && o->sourceTemplate() == gm->O_Kart) car = o.get();
  ASSERT_NE(car, nullptr);
  const Transform& body = gm->player->transform();
  const Vec3 offset = car->transform().position() - body.position();
  // The dot product is the distance along the player's facing. The car is placed 7 m ahead; asking
  // for more than 5 leaves room for movement during the 0.3 s, and its height does not count while
  // the player stands upright.
  EXPECT_GT(glm::dot(offset, body.forward()), 5.0f);
}

}  // namespace
