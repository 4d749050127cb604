// The phone: app screens, the click on every button, car orders delivered
// after the car advert, gun orders and coin rewards, and what a death before
// saving takes away.
#include "tests/game/economy/EconomyFixture.h"

#include <functional>

#include "game/economy/IDude.h"
#include "game/player/PlayerController.h"
#include "platform/core/Template.h"

namespace economy_test {
namespace {

using game::economy::IDude;
using game::world::GameManager;

// The car templates the director offers, each building an object of its name.
constexpr std::array<const char*, 9> kCars{"Drifty", "Lambo", "Rampy",  "Buggati", "Kart",
                                           "Quad",   "Skate", "Muscle", "Delorean"};

// Adds a phone, a player and the nine car templates to the economy scene. The constructor builds
// them, so a test body finds them ready. A test then presses a phone button, lets Watched() play
// the finished advert, and looks at the bank, the guns or the delivered cars. After a restart
// these objects have to be built again, which RestartWithPhone() does.
class PhoneTest : public EconomyTest {
 protected:
  PhoneTest() { BuildPhone(); }

  void BuildPhone() {
    engine().BeginConstruction();
    GameObject& body = GameObject::Create("Player");
    body.SetTag("Player");
    // The delivery test works out its expected car position from this point, so the two change
    // together.
    body.transform().SetPosition({3.0f, 1.0f, -4.0f});
    body.AddComponent<game::player::PlayerController>();
    // The template is found under "Order " plus the name, while the object it makes bears the bare
    // name that CarsNamed counts. The lambda copies the pointer to a string literal, so it stays
    // valid after the loop.
    for (const char* name : kCars)
      engine().AddTemplate(std::string("Order ") + name, [name]() -> GameObject& { return GameObject::Create(name); });
    GameObject& root = GameObject::Create("Phone");
    phone = &root.AddComponent<IDude>();
    for (auto* screen : {&phone->carApp, &phone->gunShop, &phone->coinApp}) {
      GameObject& s = GameObject::Create("App", &root.transform());
      s.SetActive(false);
      *screen = RefTo(&s);
    }
    engine().EndConstruction();
    GameManager* gm = GameManager::Instance();
    const Template* t[9];
    // The position in kCars decides which field a template goes to: t[4] is Kart. Reordering the
    // names means reordering the assignments below, and t needs as many places as kCars has names.
    for (size_t i = 0; i < kCars.size(); ++i) t[i] = engine().FindTemplate(std::string("Order ") + kCars[i]);
    gm->O_driftCar = t[0];
    gm->O_Lambo = t[1];
    gm->O_Rampy = t[2];
    gm->O_Buggati = t[3];
    gm->O_Kart = t[4];
    gm->O_Quad = t[5];
    gm->O_Skate = t[6];
    gm->O_MuscleCar = t[7];
    gm->O_Delorean = t[8];
    gm->player = RefTo(body.GetComponent<game::player::PlayerController>());
    Step();
  }
  void RestartWithPhone() {
    Restart();
    BuildPhone();
  }
  // Destroyed objects can still be in the engine's list, so they are skipped.
  int CarsNamed(const char* name) {
    int n = 0;
    for (auto& o : engine().objects())
      if (!o->IsDestroyed() && o->name() == name) ++n;
    return n;
  }

  // Not owned; each BuildPhone points it at the new phone.
  IDude* phone = nullptr;
};

TEST_F(PhoneTest, EachCarButtonDeliversItsOwnCarAfterTheAdvert) {
  struct CarButton {
    void (IDude::*press)();
    const char* car;
  };
  const CarButton buttons[] = {
      {&IDude::Click_OrderDrifty, "Drifty"},    {&IDude::Click_OrderLambo, "Lambo"},
      {&IDude::Click_OrderRampy, "Rampy"},      {&IDude::Click_OrderBuggati, "Buggati"},
      {&IDude::Click_OrderKart, "Kart"},        {&IDude::Click_OrderQuad, "Quad"},
      {&IDude::Click_OrderSkateBoard, "Skate"}, {&IDude::Click_OrderDelorean, "Delorean"},
  };
  int adverts = 0;
  for (const CarButton& b : buttons) {
    const char* car = b.car;
    SCOPED_TRACE(car);
    IDude* p = phone;
    (p->*(b.press))();
    // The count runs on over the whole table, so each press must ask for exactly one more advert.
    EXPECT_EQ(host->CountOf("GetCarVideo"), ++adverts);
    EXPECT_TRUE(GameManager::Instance()->currentOrder);
    // A second without an answer brings no car, so delivery waits for the reward and not for a
    // timer. After the reward the spawn is put off a little: still no car at once, exactly one
    // 0.15 s later.
    StepSeconds(1.0);
    EXPECT_EQ(CarsNamed(car), 0);  // nothing before the reward
    Watched();
    EXPECT_TRUE(GameManager::Instance()->IsInvoking("SpawnOrderedCar"));
    EXPECT_EQ(CarsNamed(car), 0);
    StepSeconds(0.15);
    EXPECT_EQ(CarsNamed(car), 1);
  }
  EXPECT_EQ(CarsNamed("Muscle"), 0);  // no button orders it
  EXPECT_EQ(bank->MyMoney, 0);
}

TEST_F(PhoneTest, TheLastCarChosenBeforeTheAnswerIsTheOneDelivered) {
  phone->Click_OrderLambo();
  phone->Click_OrderKart();
  Watched();
  StepSeconds(0.2);
  EXPECT_EQ(CarsNamed("Kart"), 1);
  EXPECT_EQ(CarsNamed("Lambo"), 0);
  // The delivered car comes 7 m ahead of the player (facing +z) and 8 m up.
  GameObject* kart = engine().Find("Kart");
  ASSERT_NE(kart, nullptr);
  // From (3, 1, -4): y is 1 + 8 = 9 and z is -4 + 7 = 3. The template makes a bare object, so
  // nothing moves it from where it was placed.
  EXPECT_LT(glm::length(kart->transform().position() - Vec3(3.0f, 9.0f, 3.0f)), 0.01f);
}

TEST_F(PhoneTest, EveryButtonPlaysTheClick) {
  const std::pair<const char*, std::function<void()>> buttons[] = {
      {"open car app", [&] { phone->Click_OpenCarApp(true); }},
      {"close car app", [&] { phone->Click_OpenCarApp(false); }},
      {"open gun shop", [&] { phone->Click_OpenGunShop(true); }},
      {"open coin app", [&] { phone->Click_OpenCoinApp(true); }},
      {"car", [&] { phone->Click_OrderQuad(); }},
      {"gun", [&] { phone->OrderGun(7); }},
      {"free coins", [&] { phone->Click_GetFreeCoins(); }},
      {"cash offer", [&] { phone->Click_BuyCash(2); }},
  };
  for (auto& [name, press] : buttons) {
    SCOPED_TRACE(name);
    // Earlier clicks may still be sounding, so the count is compared with the one just before the
    // press, not with zero.
    const int before = sound->activeOneShots();
    press();
    EXPECT_EQ(sound->activeOneShots(), before + 1);
  }
}

TEST_F(PhoneTest, EachAppScreenOpensAndClosesOnItsOwn) {
  phone->Click_OpenCarApp(true);
  // Opening one screen does not close another: here two are open together.
  phone->Click_OpenCoinApp(true);
  EXPECT_TRUE(phone->carApp->activeSelf());
  EXPECT_TRUE(phone->coinApp->activeSelf());
  EXPECT_FALSE(phone->gunShop->activeSelf());
  phone->Click_OpenCarApp(false);
  phone->Click_OpenGunShop(true);
  EXPECT_FALSE(phone->carApp->activeSelf());
  EXPECT_TRUE(phone->gunShop->activeSelf());
  EXPECT_TRUE(phone->coinApp->activeSelf());
}

// The reward changes the weapon's lock and the display's flag at once, while tag and collider
// follow when the data loads. SaveData writes the flag, and the restart then shows the display as
// sold.
TEST_F(PhoneTest, AGunOrderedByAdvertIsSavedAsOwnedButItsDisplayChangesOnlyAtTheNextLoad) {
  phone->OrderGun(7);  // inventory index 1
  Step();
  EXPECT_TRUE(Slot(7).IsLocked);
  Watched();
  EXPECT_FALSE(Slot(7).IsLocked);
  EXPECT_TRUE(Display(1).bought);
  EXPECT_EQ(Tag(1).text(), PriceText(kPrices[1]));
  EXPECT_TRUE(HasCollider(1));
  // Ordering it again shows another advert and unlocks nothing new.
  phone->OrderGun(7);
  Watched();
  EXPECT_FALSE(Slot(7).IsLocked);
  EXPECT_EQ(host->CountOf("GetGunVideo"), 2);
  EXPECT_EQ(bank->MyMoney, 0);

  inventory->SaveData();
  EXPECT_EQ(Prefs::GetInt("GunDisplay1Bought", -1), 1);
  RestartWithPhone();
  EXPECT_EQ(Tag(1).text(), Sold());
  EXPECT_FALSE(HasCollider(1));
  EXPECT_FALSE(Slot(7).IsLocked);
}

TEST_F(PhoneTest, CoinRewardsAddUpAndADeathBeforeSavingLosesThem) {
  phone->Click_GetFreeCoins();
  Step();
  EXPECT_EQ(bank->MyMoney, 0);  // not before the answer
  Watched();
  phone->Click_BuyCash(3);  // any offer grants the same
  Watched();
  EXPECT_EQ(bank->MyMoney, 2000);
  EXPECT_EQ(MoneyLabel(), "2000$");

  // A death returns to the menu; the next city loads what was saved.
  RestartWithPhone();
  EXPECT_EQ(bank->MyMoney, 0);

  phone->Click_GetFreeCoins();
  Watched();
  inventory->SaveData();
  inventory->SaveMoney();
  RestartWithPhone();
  // The same kind of reward, saved before the restart this time, survives; the unsaved 2000 above
  // did not.
  EXPECT_EQ(bank->MyMoney, 1000);
}

}  // namespace
}  // namespace economy_test
