// The inventory: what an empty or a filled store gives at the start, buying
// guns and ammunition, and what a save keeps for the next start.
#include "tests/game/economy/EconomyFixture.h"

#include "platform/core/PrefsStore.h"

namespace economy_test {
namespace {

// The fixture starts on a store without keys, so these are the values the load falls back on. The
// starter gun must look sold in each of its signs (flag, collider, tag, lock), although no key
// says it was bought.
TEST_F(EconomyTest, AnEmptyStoreOwnsOnlyTheStarterGunWithNoMoney) {
  EXPECT_TRUE(log.Contains("Loaded Game"));
  EXPECT_EQ(bank->MyMoney, 0);  // not the 100 of a new bank
  EXPECT_EQ(MoneyLabel(), "0$");
  EXPECT_TRUE(Display(0).bought);
  EXPECT_FALSE(HasCollider(0));
  EXPECT_EQ(Tag(0).text(), Sold());
  EXPECT_EQ(Tag(0).color, inventory->soldColor);
  EXPECT_FALSE(Sold(0).IsLocked);
  EXPECT_EQ(Sold(0).ammo, Inventory::kStarterAmmoFloor);
  for (int k = 1; k < 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_FALSE(Display(k).bought);
    EXPECT_TRUE(HasCollider(k));
    EXPECT_EQ(Tag(k).text(), PriceText(kPrices[static_cast<size_t>(k)]));
    EXPECT_TRUE(Sold(k).IsLocked);
    EXPECT_EQ(Sold(k).ammo, kGunAmmo);
  }
  // The grenade weapon takes its count when it first comes into the hand.
  Hold(kGrenadeSlot);
  // The sum is compared because the split of the six between hand and reserve does not matter
  // here.
  EXPECT_EQ(Slot(kGrenadeSlot).loadedBullets + Slot(kGrenadeSlot).ammo, 6);
}

// Ownership is an exact comparison with 1, not a test for nonzero: 2 and -1 are in the table to
// catch a load that takes such values for true.
TEST_F(EconomyTest, OnlyAStoredOneCountsAsOwned) {
  struct Case {
    const char* stored;  // nullptr: no key
    int value;
    bool owned;
  };
  const Case cases[] = {{nullptr, 0, false}, {"0", 0, false}, {"1", 1, true}, {"2", 2, false}, {"-1", -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "absent");
    // The text is the trace label and the mark that a key exists, while the number written is
    // value, so the two must agree. Deleting the key otherwise keeps the absent case true wherever
    // it stands in the table.
    if (c.stored)
      Prefs::SetInt("GunDisplay2Bought", c.value);
    else
      Prefs::DeleteKey("GunDisplay2Bought");
    Prefs::Save();
    Restart();
    EXPECT_EQ(Display(2).bought, c.owned);
    EXPECT_EQ(Sold(2).IsLocked, !c.owned);
    EXPECT_EQ(HasCollider(2), !c.owned);
    EXPECT_EQ(Tag(2).text(), c.owned ? Sold() : PriceText(kPrices[2]));
  }
}

// The load takes the larger of the stored reserve and the floor: 10 becomes 360, 360 stays, and
// 500 is not cut down.
TEST_F(EconomyTest, TheStarterGunKeepsAtLeast360ReserveBullets) {
  for (auto [stored, loaded] : {std::pair{10, 360}, {360, 360}, {500, 500}}) {
    SCOPED_TRACE(stored);
    Prefs::SetInt("GunDisplay0Ammo", stored);
    Prefs::SetInt("GunDisplay0Bought", 0);  // owned all the same
    Prefs::Save();
    Restart();
    EXPECT_EQ(Sold(0).ammo, loaded);
    EXPECT_TRUE(Display(0).bought);
  }
}

// The three balances sit around the boundary: one below the price is refused and left untouched,
// the exact price sells and leaves 0, and 50 more leaves 50.
TEST_F(EconomyTest, AGunSellsWhenTheBalanceReachesItsPrice) {
  struct Case {
    int balance;
    bool sold;
    int left;
  };
  const int price = kPrices[3];
  for (const Case& c : {Case{price - 1, false, price - 1}, Case{price, true, 0}, Case{price + 50, true, 50}}) {
    SCOPED_TRACE(c.balance);
    // A fresh start per case, as a sale stays in memory. The log has to be empty again as well:
    // the second case expects no "Not Enough Money", which the first one has just caused.
    Restart();
    bank->MyMoney = c.balance;
    inventory->BuyGun(Display(3));
    EXPECT_EQ(bank->MyMoney, c.left);
    EXPECT_EQ(Display(3).bought, c.sold);
    EXPECT_EQ(Sold(3).IsLocked, !c.sold);
    EXPECT_EQ(Tag(3).text(), c.sold ? Sold() : PriceText(price));
    EXPECT_EQ(log.Contains("Buying Gun"), c.sold);
    EXPECT_EQ(log.Contains("Not Enough Money"), !c.sold);
    if (c.sold) {
      EXPECT_EQ(Tag(3).color, inventory->soldColor);
      EXPECT_EQ(MoneyLabel(), PriceText(c.left));
    }
    // The display keeps its collider until the next load.
    Step();
    EXPECT_TRUE(HasCollider(3));
  }
}

TEST_F(EconomyTest, ADisplayThatIsNotListedSellsNothing) {
  GameObject& stray = GameObject::Create("StrayDisplay");
  auto& gun = stray.AddComponent<GunId>();
  gun.bought = false;
  gun.price = 10;
  // Far more than the price of 10, so a lack of money cannot be the reason for the refusal.
  bank->MyMoney = 1000;
  EXPECT_EQ(inventory->GetGunID(gun), Inventory::kNotListed);
  inventory->BuyGun(gun);
  EXPECT_EQ(bank->MyMoney, 1000);
  EXPECT_FALSE(gun.bought);
  for (int k = 1; k < 6; ++k) EXPECT_FALSE(Display(k).bought);
  EXPECT_TRUE(log.Contains("StrayDisplay"));
  EXPECT_EQ(inventory->GetGunID(Display(4)), 4);
}

// The rows give the prices: 50 buys one grenade, 100 buys two magazines for a gun. A grenade goes
// into an empty hand (loaded 0 to 1) and shows its model there; otherwise it joins the reserve (2
// to 3) and the one in hand stays. One coin short changes nothing.
TEST_F(EconomyTest, AmmunitionIsBoughtForTheWeaponInHand) {
  struct Case {
    const char* name;
    int slot;
    int balance;
    int ammo, loaded;            // before
    int ammoAfter, loadedAfter;  // after
    int balanceAfter;
    bool handModelShown;
  };
  const Case cases[] = {
      {"grenade into an empty hand", kGrenadeSlot, 50, 0, 0, 0, 1, 0, true},
      {"grenade beside one in hand", kGrenadeSlot, 80, 2, 1, 3, 1, 30, false},
      {"grenade without the money", kGrenadeSlot, 49, 0, 0, 0, 0, 49, false},
      {"two magazines for a gun", 7, 100, 10, 5, 10 + 2 * kGunMagazine, 5, 0, false},
      {"a gun without the money", 7, 99, 10, 5, 10, 5, 99, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Hold(c.slot);
    Weapon& w = Slot(c.slot);
    w.ammo = c.ammo;
    w.loadedBullets = c.loaded;
    // Hidden beforehand, so that a visible model afterwards can only come from BuyAmmo. A weapon
    // without such a model skips this and the later check.
    if (auto* model = w.fakeGrenade.get()) model->gameObject().SetActive(false);
    bank->MyMoney = c.balance;
    // Leftover text cannot match the expected labels, so a match below shows that BuyAmmo wrote
    // them.
    hud->bulletCountText->SetText("stale");
    hud->moneyText->SetText("stale");
    inventory->BuyAmmo();
    EXPECT_EQ(w.ammo, c.ammoAfter);
    EXPECT_EQ(w.loadedBullets, c.loadedAfter);
    EXPECT_EQ(bank->MyMoney, c.balanceAfter);
    if (auto* model = w.fakeGrenade.get()) {
      EXPECT_EQ(model->gameObject().activeSelf(), c.handModelShown);
    }
    // Both labels are refreshed whether or not anything was bought.
    EXPECT_EQ(hud->bulletCountText->text(), w.BulletCounterText());
    EXPECT_EQ(MoneyLabel(), PriceText(c.balanceAfter));
  }
}

TEST_F(EconomyTest, ASaveKeepsReservesOwnedGunsAndMoneyButNotTheLoadedMagazine) {
  bank->MyMoney = 2000;
  inventory->BuyGun(Display(1));  // slot 7, 400
  Weapon& rifle = Sold(1);
  // Four loaded and 20 in reserve: the key must read 20, not 24, so the magazine is neither stored
  // nor added to the reserve.
  rifle.loadedBullets = 4;
  rifle.ammo = 20;
  shooter->totalGrenades = 3;
  inventory->SaveData();
  inventory->SaveMoney();
  inventory->SaveExtra();
  EXPECT_TRUE(log.Contains("Saving Game"));
  // The fallback of -1 tells a missing key from a stored 0, which matters for the unsold gun 2.
  EXPECT_EQ(Prefs::GetInt("GunDisplay1Bought", -1), 1);
  EXPECT_EQ(Prefs::GetInt("GunDisplay2Bought", -1), 0);
  EXPECT_EQ(Prefs::GetInt("GunDisplay1Ammo", -1), 20);
  EXPECT_EQ(Prefs::GetInt("MyMoney", -1), 1600);
  EXPECT_EQ(Prefs::GetInt("NADE", -1), 3);
  // Saving twice in a row stores the same values.
  inventory->SaveData();
  inventory->SaveMoney();
  EXPECT_EQ(Prefs::GetInt("GunDisplay1Ammo", -1), 20);
  EXPECT_EQ(Prefs::GetInt("MyMoney", -1), 1600);

  // Everything is committed: a second connection to the file (what the next
  // process would see if this one were killed now) reads the same values.
  EXPECT_FALSE(engine().prefs().hasPendingWrites());
  {
    PrefsStore other(engine().prefs().path());
    EXPECT_EQ(other.GetInt("MyMoney", -1), 1600);
    EXPECT_EQ(other.GetInt("GunDisplay1Bought", -1), 1);
    EXPECT_EQ(other.GetInt("GunDisplay1Ammo", -1), 20);
    EXPECT_EQ(other.GetInt("NADE", -1), 3);
  }

  // What happens after the save is not kept.
  inventory->BuyGun(Display(2));
  bank->MyMoney += 5000;
  rifle.ammo = 999;
  Restart();
  EXPECT_EQ(bank->MyMoney, 1600);
  EXPECT_TRUE(Display(1).bought);
  EXPECT_EQ(Tag(1).text(), Sold());
  EXPECT_FALSE(HasCollider(1));
  EXPECT_FALSE(Slot(7).IsLocked);
  EXPECT_EQ(Slot(7).ammo, 20);
  EXPECT_FALSE(Display(2).bought);
  // Slot 4 holds the gun of display 2, whose purchase came after the save and is lost.
  EXPECT_TRUE(Slot(4).IsLocked);
  Hold(kGrenadeSlot);
  EXPECT_EQ(Slot(kGrenadeSlot).loadedBullets + Slot(kGrenadeSlot).ammo, 3);
}

TEST_F(EconomyTest, TheExtraSaveStoresTheParkedCarWhenThereIsAGarage) {
  // Done before a garage exists, because the later save writes the key and its absence could no
  // longer be seen.
  inventory->SaveExtra();
  EXPECT_FALSE(Prefs::HasKey("GC"));
  GameObject& volume = GameObject::Create("Garage");
  auto& box = volume.AddComponent<physics::BoxCollider>();
  box.SetSize({8.0f, 3.0f, 10.0f});
  box.SetIsTrigger(true);
  inventory->garage = RefTo(&volume.AddComponent<game::vehicles::Garage>());
  inventory->SaveExtra();
  // No car is parked, and that is stored as 0 rather than left out; -1 would mean a missing key.
  EXPECT_EQ(Prefs::GetInt("GC", -1), 0);
  EXPECT_TRUE(log.Contains("Saved: 0"));
  EXPECT_FALSE(engine().prefs().hasPendingWrites());
}

}  // namespace
}  // namespace economy_test
