// The phone's gun shop rows: the ammunition row's count, cost and strict
// gate, and the gun row that unlocks a weapon after a watched advert.
#include "tests/game/economy/EconomyFixture.h"

#include "game/economy/GunShop_AmmoItem.h"
#include "game/economy/GunShop_GunItem.h"
#include "platform/ui/Button.h"

namespace economy_test {
namespace {

using game::economy::GunShop_AmmoItem;
using game::economy::GunShop_GunItem;

// Colour of the cost text whenever the cost is not strictly below the balance, which includes a
// cost of 0 at a balance of 0.
constexpr ui::Color kRed{1, 0, 0, 1};

class ShopRowsTest : public EconomyTest {
 protected:
  // An ammunition row for `slot` with its five children, as the phone has it.
  GunShop_AmmoItem& AmmoRow(int slot) {
    // The row is built inside one construction, so the item's creation hooks run with its children
    // and gunID already in place. Closing it before gunID is set would let them see the default
    // slot.
    engine().BeginConstruction();
    GameObject& row = GameObject::Create("AmmoRow");
    for (const char* name : {"AddBtn", "DecreaseBtn", "BuyBtn"})
      GameObject::Create(name, &row.transform()).AddComponent<ui::Button>();
    for (const char* name : {"CostText", "CountText"})
      GameObject::Create(name, &row.transform()).AddComponent<ui::Label>().SetText("scene text");
    auto& item = row.AddComponent<GunShop_AmmoItem>();
    item.gunID = slot;
    engine().EndConstruction();
    // One frame runs before the row is handed back, so tests see it after its first-frame work.
    Step();
    return item;
  }
  GunShop_GunItem& GunRow(int slot) {
    engine().BeginConstruction();
    GameObject& row = GameObject::Create("GunRow" + std::to_string(slot));
    row.AddComponent<ui::Button>();
    auto& item = row.AddComponent<GunShop_GunItem>();
    // The weapon number has to be in place before the frame below, in which the row decides
    // whether it stays visible.
    item.weaponID = slot;
    engine().EndConstruction();
    Step();
    return item;
  }
  // The name must be one of the button children made by AmmoRow, since neither the child nor its
  // component is checked for null.
  static ui::Button& Btn(GunShop_AmmoItem& row, const char* name) {
    return *row.transform().Find(name)->gameObject().GetComponent<ui::Button>();
  }
  static bool BuyShown(GunShop_AmmoItem& row) { return row.buyBtn->gameObject().activeSelf(); }
};

TEST_F(ShopRowsTest, AnAmmunitionRowStartsAtZeroWithItsBuyButtonHidden) {
  GunShop_AmmoItem& row = AmmoRow(7);
  EXPECT_EQ(row.CurrentCount(), 0);
  EXPECT_FALSE(BuyShown(row));
  EXPECT_EQ(row.costText->text(), GunShop_AmmoItem::CostText(0));
  EXPECT_EQ(row.countText->text(), "scene text");  // until the first change
  // These two checks hold for whatever wording the string table has: the number must be in the
  // text and the {0} placeholder must be gone.
  const std::string cost = GunShop_AmmoItem::CostText(30);
  EXPECT_NE(cost.find("30"), std::string::npos);
  EXPECT_EQ(cost.find("{0}"), std::string::npos);
}

TEST_F(ShopRowsTest, TheBuyButtonShowsOnlyWhenTheCostIsBelowTheBalance) {
  // The button and the colour are separate expectations because they differ at a count of 0: with
  // a balance of 5 the cost of 0 is affordable and white, yet there is nothing to buy and the
  // button stays hidden.
  struct Case {
    int balance;
    std::vector<int> taps;  // +1 plus, -1 minus
    int count;
    bool buyShown;
    bool white;
  };
  // A tap moves the count by 30 and a bullet costs 1, so count and price are the same number. At a
  // balance of 100, three plus taps and a minus go 30, 60, 90, 60, and 60 is below 100. Four plus
  // taps reach 120, which is too much, so the button hides and the text turns red.
  const Case cases[] = {
      {0, {-1}, 0, false, false},    // minus at 0 stays at 0; cost 0 in red at a balance of 0
      {5, {-1}, 0, false, true},     // ... and in white at a positive balance
      {30, {+1}, 30, false, false},  // equal is not enough
      {31, {+1}, 30, true, true},   {100, {+1, +1, +1, -1}, 60, true, true}, {100, {+1, +1, +1, +1}, 120, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.balance);
    bank->MyMoney = c.balance;
    GunShop_AmmoItem& row = AmmoRow(7);
    for (int tap : c.taps) Btn(row, tap > 0 ? "AddBtn" : "DecreaseBtn").Press();
    EXPECT_EQ(row.CurrentCount(), c.count);
    EXPECT_EQ(row.currentPrice, c.count);
    EXPECT_EQ(BuyShown(row), c.buyShown);
    EXPECT_EQ(row.countText->text(), std::to_string(c.count));
    EXPECT_EQ(row.costText->text(), GunShop_AmmoItem::CostText(c.count));
    EXPECT_EQ(row.costText->color, c.white ? ui::colors::kWhite : kRed);
    // Rows of earlier cases stay in the scene, so a finished one is switched off before the next
    // is built.
    row.gameObject().SetActive(false);
  }
}

TEST_F(ShopRowsTest, BuyingAddsTheBulletsToTheSlotAndTakesTheMoney) {
  // 31 is the smallest balance that passes the strict gate for one tap of 30, and it leaves 1
  // after the purchase.
  bank->MyMoney = 31;
  ASSERT_TRUE(Slot(2).IsLocked);  // sold whether or not the weapon is owned
  const int before = Slot(2).ammo;
  GunShop_AmmoItem& row = AmmoRow(2);
  Btn(row, "AddBtn").Press();
  ASSERT_TRUE(BuyShown(row));
  Btn(row, "BuyBtn").Press();
  EXPECT_EQ(Slot(2).ammo, before + 30);
  EXPECT_EQ(bank->MyMoney, 1);
  EXPECT_EQ(MoneyLabel(), "1$");
  // A purchase puts the row back to its starting state, so a second press cannot buy the same
  // count again.
  EXPECT_EQ(row.CurrentCount(), 0);
  EXPECT_FALSE(BuyShown(row));
  EXPECT_EQ(row.costText->text(), GunShop_AmmoItem::CostText(0));
}

TEST_F(ShopRowsTest, AGunRowIsShownOnlyForAWeaponNotOwnedAtItsFirstFrame) {
  EXPECT_FALSE(GunRow(1).gameObject().activeSelf());  // the starter gun
  EXPECT_TRUE(GunRow(6).gameObject().activeSelf());
  // The slot is unlocked before the row is made, because ownership is looked at in the row's first
  // frame.
  Slot(4).IsLocked = false;
  EXPECT_FALSE(GunRow(4).gameObject().activeSelf());
}

TEST_F(ShopRowsTest, AGunRowUnlocksItsWeaponOnlyWhenTheAdvertIsWatched) {
  GunShop_GunItem& row = GunRow(6);
  row.buy->Press();
  EXPECT_EQ(host->CountOf("GetGunVideo"), 1);
  // A frame passes with the advert still unanswered, which shows that asking for it grants nothing
  // by itself.
  Step();
  EXPECT_TRUE(Slot(6).IsLocked);
  EXPECT_TRUE(row.gameObject().activeSelf());
  Watched();
  EXPECT_FALSE(Slot(6).IsLocked);
  EXPECT_FALSE(row.gameObject().activeSelf());
  EXPECT_EQ(bank->MyMoney, 0);  // nothing charged
}

TEST_F(ShopRowsTest, AnotherAdvertBeforeTheAnswerTakesTheReward) {
  GunShop_GunItem& row = GunRow(5);
  row.OrderGun(5);
  // The second request replaces the gun's pending one, so the answer that follows belongs to the
  // map advert and the weapon stays locked.
  game::ads::ADManager::ShowAD(game::ads::MapAD);
  Watched();
  EXPECT_TRUE(Slot(5).IsLocked);
  EXPECT_TRUE(row.gameObject().activeSelf());
}

}  // namespace
}  // namespace economy_test
