// The pickup look: the reach of the view ray from one unit in front of the
// camera, occlusion by what stands in front, and the three buttons by what
// is in view and the weapon in hand, on the repeating check.
#include "platform/core/Time.h"
#include "tests/game/player/PlayerFixture.h"

namespace player_test {
namespace {

using namespace game::player;

const Vec3 kEye(0, 1.6f, 0);

class GrabberTest : public PlayerFixture {
 protected:
  void SetUp() override {
    hud = &MakeHud();
    eye = &MakeEye(kEye);
    MakeManagers();  // the world director finds the weapon handler on the camera
  }
  Grabber& grabber() { return *eye->GetComponent<Grabber>(); }
  // Puts a weapon of `type` in hand.
  void Hold(WeaponType type) {
    Weapon& w = MakeWeapon({.type = type}, &eye->transform());
    eye->GetComponent<Shooter>()->CurrentGun = RefTo(&w);
  }
  // A cash bundle (0.5 deep) straight ahead whose near face is `near` from the camera.
  GameObject& CashAt(float near) { return MakeItem("Money", kEye + Vec3(0, 0, near + 0.25f)); }

  game::ui::UIManager* hud = nullptr;
  GameObject* eye = nullptr;
};

struct ReachCase {
  float nearFace;
  bool found;
};

class GrabberReachTest : public GrabberTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(GrabberReachTest, TheReachCountsFromOneUnitInFrontOfTheCamera) {
  const ReachCase c = GetParam();
  GameObject& cash = CashAt(c.nearFace);
  Step();
  GameObject* seen = grabber().GetObjectInView();
  if (c.found) {
    EXPECT_EQ(seen, &cash);
  } else {
    EXPECT_EQ(seen, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, GrabberReachTest,
                         ::testing::Values(ReachCase{20.5f, true}, ReachCase{21.5f, false},
                                           ReachCase{0.2f, false},  // wholly behind the ray's start
                                           ReachCase{5.0f, true}));

TEST_F(GrabberTest, TheReachFollowsGrabDistance) {
  CashAt(25.0f);
  Step();
  EXPECT_EQ(grabber().GetObjectInView(), nullptr);
  grabber().grabDistance = 30;
  EXPECT_NE(grabber().GetObjectInView(), nullptr);
}

TEST_F(GrabberTest, APersonInFrontHidesTheItem) {
  Hold(Rifle);
  MakeItem("Ammo", kEye + Vec3(0, 0, 6));
  auto& man = MakePerson(Vec3(0, 0, 3));
  StepSeconds(0.25);
  EXPECT_EQ(grabber().GetObjectInView(), &man.gameObject());
  EXPECT_FALSE(Shown(hud->ammoButton));

  engine().DestroyImmediate(man.gameObject());  // out of the way: the item shows
  StepSeconds(0.15);
  EXPECT_TRUE(Shown(hud->ammoButton));
}

struct ButtonCase {
  const char* tag;
  WeaponType inHand;
  bool money, weapon, ammunition;
};

class GrabberButtonTest : public GrabberTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(GrabberButtonTest, TheButtonsFollowWhatIsInViewAndTheWeaponInHand) {
  const ButtonCase c = GetParam();
  Hold(c.inHand);
  MakeItem(c.tag, kEye + Vec3(0, 0, 4));
  Step();  // the first frame starts the check
  StepSeconds(0.05);
  EXPECT_FALSE(Shown(hud->moneyButton) || Shown(hud->weaponBuyButton) || Shown(hud->ammoButton))
      << "the first check comes 0.1 s after the first frame";
  StepSeconds(0.1);
  EXPECT_EQ(Shown(hud->moneyButton), c.money);
  EXPECT_EQ(Shown(hud->weaponBuyButton), c.weapon);
  EXPECT_EQ(Shown(hud->ammoButton), c.ammunition);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GrabberButtonTest,
    ::testing::Values(ButtonCase{"Money", Hand, true, false, false}, ButtonCase{"WPN", Grenade, false, true, false},
                      ButtonCase{"Ammo", Rifle, false, false, true}, ButtonCase{"Ammo", Pistol, false, false, true},
                      ButtonCase{"Ammo", ShotGun, false, false, true}, ButtonCase{"Ammo", Hand, false, false, false},
                      ButtonCase{"Ammo", Grenade, false, false, false}, ButtonCase{"Nade", Grenade, false, false, true},
                      ButtonCase{"Nade", Rifle, false, false, false},
                      ButtonCase{"Ground", Rifle, false, false, false}));

TEST_F(GrabberTest, TurningAwayTurnsTheButtonsOffAndAPauseKeepsThem) {
  Hold(Rifle);
  GameObject& cash = CashAt(3.0f);
  StepSeconds(0.25);
  ASSERT_TRUE(Shown(hud->moneyButton));

  engine().time().timeScale = 0.0f;  // paused: no checks, the buttons stay
  cash.transform().SetPosition(kEye + Vec3(10, 0, 0));
  StepSeconds(0.5);
  EXPECT_TRUE(Shown(hud->moneyButton));

  engine().time().timeScale = 1.0f;
  StepSeconds(0.15);
  EXPECT_FALSE(Shown(hud->moneyButton));
  EXPECT_EQ(grabber().GetObjectInView(), nullptr);
}

TEST_F(GrabberTest, WithoutAWeaponInHandOnlyTheItemButtonsStayOff) {
  MakeItem("Ammo", kEye + Vec3(0, 0, 4));
  StepSeconds(0.25);
  EXPECT_FALSE(Shown(hud->ammoButton));
}

}  // namespace
}  // namespace player_test
