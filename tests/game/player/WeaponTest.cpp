// The weapon: magazine loading, the bullet counter, the shot's effects and
// the muzzle flash, reloads, the hand's delayed blow and grenade throws,
// through the real engine, animation and physics.
#include "game/localisation/Localizator.h"
#include "game/localisation/StringTables.h"
#include "game/ui/MyPlayerPrefs.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"
#include "platform/joystick/VirtualAxes.h"
#include "tests/game/player/PlayerFixture.h"

namespace player_test {
namespace {

using namespace game::player;

class WeaponTest : public PlayerFixture {
 protected:
  void SetUp() override {
    MakeHud();
    MakeManagers();
  }
  void TearDown() override {
    // The axes are static and outlive the test, so a stick position set for a throw would
    // otherwise reach the next test.
    joystick::VirtualAxes::Reset();
    PlayerFixture::TearDown();
  }
};

// ---- loading ----

struct LoadCase {
  // The state before the load. The reserve does not include the bullets already in the magazine.
  int ammo, magSize, loadedBefore;
  int loaded, reserve;
};

class LoadMagazineTest : public WeaponTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadMagazineTest, FillsFromTheReserveAndReplacesWhatWasLoaded) {
  const LoadCase c = GetParam();
  // Kept inactive so that neither the enabling nor the first frame loads anything; the single
  // direct call is then the only load measured.
  Weapon& w = MakeWeapon({.ammo = 0, .magSize = c.magSize, .active = false});
  w.ammo = c.ammo;
  w.loadedBullets = c.loadedBefore;
  // Set to false first, so that the check below proves the load itself makes the weapon ready
  // again.
  w.CanShoot = false;
  w.LoadMagazine();
  EXPECT_EQ(w.loadedBullets, c.loaded);
  EXPECT_EQ(w.ammo, c.reserve);
  EXPECT_TRUE(w.CanShoot);
  EXPECT_EQ(Counter(), std::to_string(c.loaded) + "/" + std::to_string(c.reserve));
}

INSTANTIATE_TEST_SUITE_P(Table, LoadMagazineTest,
                         ::testing::Values(LoadCase{4, 6, 0, 4, 0},     // short reserve: all of it
                                           LoadCase{20, 6, 0, 6, 14},   // a full magazine
                                           LoadCase{6, 6, 0, 6, 0},     // exactly one magazine
                                           LoadCase{0, 6, 0, 0, 0},     // nothing left
                                           LoadCase{12, 6, 3, 6, 6}));  // the 3 loaded are not returned

TEST_F(WeaponTest, FirstActivationLoadsTwiceLaterEnablesOnlyWhenEmpty) {
  // Twenty bullets are enough for three loads of 6 with 2 left over, so each load shows as its own
  // drop in the reserve: 14, 8, 2.
  Weapon& w = MakeWeapon({.ammo = 20, .magSize = 6, .active = false});
  Step();
  EXPECT_EQ(w.loadedBullets, 0);  // an inactive weapon does nothing

  w.gameObject().SetActive(true);  // on enable: 6 loaded, 14 left
  EXPECT_EQ(w.loadedBullets, 6);
  EXPECT_EQ(w.ammo, 14);
  Step();  // first frame: loads again, whatever it holds
  EXPECT_EQ(w.loadedBullets, 6);
  EXPECT_EQ(w.ammo, 8);
  EXPECT_EQ(Counter(), "6/8");

  w.gameObject().SetActive(false);
  w.gameObject().SetActive(true);  // still loaded: nothing happens
  Step();
  EXPECT_EQ(w.ammo, 8);

  w.loadedBullets = 0;
  w.gameObject().SetActive(false);
  w.gameObject().SetActive(true);  // empty: one load, no second first frame
  Step();
  EXPECT_EQ(w.loadedBullets, 6);
  EXPECT_EQ(w.ammo, 2);
}

struct StoreCase {
  // Tells a count that was never stored from a stored zero: the first gives six grenades, the
  // second none.
  bool stored;
  int nade;
  int inHand, reserve;
};

class GrenadeStoreTest : public WeaponTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(GrenadeStoreTest, TheGrenadeTakesItsCountFromTheStore) {
  const StoreCase c = GetParam();
  // Written before the weapon exists, because it is created active and may read the store straight
  // away.
  if (c.stored) Prefs::SetInt(game::ui::MyPlayerPrefs::grenades, c.nade);
  // The 40 given here must not show up in the result. In each row the hand and the reserve add up
  // to the whole count, so no grenade is lost to a second load as a gun's bullets are.
  Weapon& w = MakeWeapon({.type = Grenade, .ammo = 40, .magSize = 1});
  Step();
  EXPECT_EQ(w.loadedBullets, c.inHand);
  EXPECT_EQ(w.ammo, c.reserve);
  EXPECT_EQ(Counter(), std::to_string(c.inHand) + "/" + std::to_string(c.reserve));
}

INSTANTIATE_TEST_SUITE_P(Table, GrenadeStoreTest,
                         ::testing::Values(StoreCase{false, 0, 1, 5},  // nothing stored: 6 in all
                                           StoreCase{true, 3, 1, 2}, StoreCase{true, 0, 0, 0}));

TEST_F(WeaponTest, AStoredCountDoesNotTouchGuns) {
  Prefs::SetInt(game::ui::MyPlayerPrefs::grenades, 2);
  // Two loads of 10 leave 10 of the 30; had the stored 2 been used, the counter could not show
  // this.
  Weapon& w = MakeWeapon({.type = Pistol, .ammo = 30, .magSize = 10});
  Step();
  EXPECT_EQ(Counter(), "10/10");
  EXPECT_EQ(w.ammo, 10);
}

// ---- the counter ----

TEST_F(WeaponTest, TheHandShowsTheUnlimitedTextAndUsesNoBullet) {
  // The counter's text for the hand comes from these tables, so they are registered before the
  // weapon is made.
  game::localisation::RegisterStringTables(engine());
  game::localisation::Localizator::Forget();
  Weapon& w = MakeWeapon({.type = Hand, .ammo = 100, .magSize = 6});
  Step();
  const std::string unlimited = "\xE6\x97\xA0\xE9\x99\x90";  // the Chinese table's text (the default language)
  EXPECT_EQ(Counter(), unlimited);
  // Compared with itself and not with a fixed number, as the point is that a swing leaves the
  // magazine unchanged.
  const int before = w.loadedBullets;
  w.ShootGunFx();
  EXPECT_EQ(w.loadedBullets, before);
  EXPECT_EQ(Counter(), unlimited);
  EXPECT_FALSE(BangPlaying());  // a swing is silent until it lands
  game::localisation::Localizator::Forget();
}

// ---- shots and effects ----

TEST_F(WeaponTest, AGunShotPlaysItsEffectsAndUsesABullet) {
  Weapon& w = MakeWeapon({.type = Rifle, .ammo = 30, .magSize = 10});
  Step();  // two loads
  ASSERT_EQ(Counter(), "10/10");
  w.ShootGunFx();
  // No frame has run since the shot, so the trigger may still be waiting or may already have moved
  // the animator on; either one proves that the shot was passed to it.
  EXPECT_TRUE(w.anim->GetTrigger("Shoot") || w.anim->IsInState("Shot"));
  EXPECT_TRUE(w.shell->isPlaying());
  EXPECT_TRUE(w.smoke->isPlaying());
  EXPECT_TRUE(w.muzzle->gameObject().activeSelf());
  EXPECT_TRUE(BangPlaying());
  EXPECT_EQ(w.loadedBullets, 9);
  EXPECT_EQ(Counter(), "9/10");
}

TEST_F(WeaponTest, TheShotgunEjectsItsShellOnlyFromTheClip) {
  Weapon& w = MakeWeapon({.type = ShotGun, .ammo = 18, .magSize = 6});  // two loads: 6/6
  Step();
  w.ShootGunFx();
  // Checked before any time passes: smoke and flash start with the shot, but the shell waits for
  // the pump in the clip.
  EXPECT_FALSE(w.shell->isPlaying());
  EXPECT_TRUE(w.smoke->isPlaying());
  EXPECT_TRUE(w.muzzle->gameObject().activeSelf());
  Play(kImpactTime + 0.05f);  // the clip's "DropShell"
  EXPECT_TRUE(w.shell->isPlaying());
  EXPECT_EQ(Counter(), "5/6");
}

TEST_F(WeaponTest, WithoutAMuzzleNoEffectsPlayButTheBulletIsUsed) {
  Weapon& w = MakeWeapon({.type = Pistol, .ammo = 18, .magSize = 6, .withMuzzle = false});
  Step();
  // The missing muzzle silences the sound too, but the bullet is still taken: 6 becomes 5.
  w.ShootGunFx();
  EXPECT_FALSE(BangPlaying());
  EXPECT_EQ(Counter(), "5/6");
}

TEST_F(WeaponTest, TheFlashHidesAfterFiveHundredthsOfGameTimeWithANewRoll) {
  Weapon& w = MakeWeapon({.type = Rifle});
  Step();
  // Half speed separates the two clocks. At the first check 0.09 s of real time have gone but only
  // 0.045 s of game time, so a flash timed by real time would already be hidden.
  engine().time().timeScale = 0.5f;  // game time: 0.005 s per 0.01 s step
  w.Muzzle();
  Transform& flash = *w.muzzle;
  Step(9, 0.01f);  // 0.045 s of game time
  EXPECT_TRUE(flash.gameObject().activeSelf());
  Step(2, 0.01f);  // 0.055 s
  EXPECT_FALSE(flash.gameObject().activeSelf());
  // The roll is a whole number of degrees about the local x axis.
  const Quat q = flash.localRotation();
  const Vec3 axisOfX = q * Vec3(1, 0, 0);
  // A turn about x leaves the x axis where it is, so a result near 1 rules out any tilt of the
  // flash.
  EXPECT_NEAR(axisOfX.x, 1.0f, 1e-4f);
  const Vec3 up = q * Vec3(0, 1, 0);
  // With x fixed, the turned up vector is (0, cos, sin) of the roll, and atan2 gives it back
  // between -180 and 180 degrees. Adding 360 to a negative one, such as -90 to 270, makes it
  // comparable with the nearest whole degree.
  const float roll = glm::degrees(std::atan2(up.z, up.y));
  const float wrapped = roll < 0 ? roll + 360.0f : roll;
  EXPECT_NEAR(wrapped, std::round(wrapped), 0.05f);
}

// ---- reloads ----

TEST_F(WeaponTest, AReloadWithAReserveRefillsAtTheClipsEnd) {
  Weapon& w = MakeWeapon({.type = Rifle, .ammo = 9, .magSize = 6});
  Step();  // two loads: the second takes the last 3
  ASSERT_EQ(Counter(), "3/0");
  w.ammo = 9;  // a purchase: 9 in reserve
  w.loadedBullets = 0;
  w.Reload();
  EXPECT_FALSE(w.CanShoot);
  // The extra 0.05 s puts the clock just past the sound's event. The magazine is still empty then,
  // as sound and refill are separate events.
  Play(kReloadSoundTime + 0.05f);
  EXPECT_TRUE(w.anim->IsInState("Reload"));
  EXPECT_TRUE(BangPlaying());  // the reload sound, from the clip
  EXPECT_EQ(w.loadedBullets, 0);
  // Together with the time already played this ends 0.05 s past the refill event, where 6 of the 9
  // go into the magazine and 3 remain.
  Play(kMagazineInTime - kReloadSoundTime);
  EXPECT_TRUE(w.CanShoot);
  EXPECT_EQ(Counter(), "6/3");
}

TEST_F(WeaponTest, AReloadWithoutAReserveDoesNothing) {
  Weapon& w = MakeWeapon({.type = Pistol, .ammo = 6, .magSize = 6});
  // The second load throws away the 6 just loaded and finds an empty reserve, which is how a
  // weapon with one magazine ends at 0/0.
  Step();  // the first load takes all 6, the second finds none
  ASSERT_EQ(Counter(), "0/0");
  w.Reload();
  EXPECT_TRUE(w.CanShoot);  // stays empty and ready, so each press tries again
  EXPECT_FALSE(w.anim->GetTrigger("Reload"));
  // Runs for a whole reload clip, so that a reload started late would show as well.
  Play(kReloadLength + 0.1f);
  EXPECT_FALSE(w.anim->IsInState("Reload"));
  EXPECT_EQ(Counter(), "0/0");
}

TEST_F(WeaponTest, TheGrenadeReloadWaitsForTheNextGrenadeWithoutAnAnimation) {
  Prefs::SetInt(game::ui::MyPlayerPrefs::grenades, 3);
  Weapon& w = MakeWeapon({.type = Grenade, .magSize = 1});
  Step();
  w.loadedBullets = 0;
  w.Reload();
  EXPECT_FALSE(w.CanShoot);
  EXPECT_FALSE(w.anim->GetTrigger("Reload"));
  // Called directly in place of the throw clip's event. It makes the weapon ready and takes one
  // from the reserve of 2, hence 1/1.
  w.ShowHandGrenade();
  EXPECT_TRUE(w.CanShoot);
  EXPECT_EQ(Counter(), "1/1");
}

// ---- the hand's blow ----

TEST_F(WeaponTest, AHandBlowDamagesOnlyAtTheImpactEvent) {
  Weapon& hand = MakeWeapon({.type = Hand});
  hand.gunDamage = 30;
  auto& man = MakePerson(Vec3(0, 0, 1.5f));
  Step();
  // Only notes the hit and its target; the health changes when the swing's clip reaches the
  // impact.
  hand.BulletHitTheMan(true, &man);
  hand.ShootGunFx();
  // The checks stand 0.05 s on either side of the impact, so a change of the clip's timing has to
  // go through the shared constant.
  Play(kImpactTime - 0.05f);
  EXPECT_EQ(man.health, 100);
  EXPECT_TRUE(hand.hitThisTime);
  Play(0.1f);
  EXPECT_EQ(man.health, 70);
  // Both the flag and the target must be cleared at the impact, or the next swing would hurt the
  // same person again without touching him.
  EXPECT_FALSE(hand.hitThisTime);
  EXPECT_FALSE(hand.man);
  EXPECT_TRUE(game::world::FxManager::Instance()->bloodPs->isPlaying());
  EXPECT_TRUE(BangPlaying());

  // The next swing hits nothing: its impact does nothing.
  Play(kShotLength + 0.1f);
  hand.ShootGunFx();
  // A full clip passes the impact event again, now with no blow waiting, so the health stays at
  // 70.
  Play(kShotLength);
  EXPECT_EQ(man.health, 70);
}

TEST_F(WeaponTest, AHandBlowPushesALooseBodyAlongTheWeaponAtImpact) {
  Weapon& hand = MakeWeapon({.type = Hand});
  hand.damageForce = 200;
  auto& body = MakeItem("NPC", Vec3(0, 0, 1.5f)).AddComponent<physics::Rigidbody>();
  body.SetMass(2.0f);
  // Without gravity the body is at rest until the blow, which lets the check before the impact
  // expect zero speed.
  body.SetUseGravity(false);
  Step();
  hand.BulletHitTheMan(true, &body);
  hand.ShootGunFx();
  Play(kImpactTime - 0.05f);
  EXPECT_NEAR(glm::length(body.velocity()), 0.0f, 1e-4f);
  Play(0.1f);
  // The force acts as one push, about 100 units of speed for this mass; the limit of 50 leaves
  // ample room.
  EXPECT_GT(body.velocity().z, 50.0f);  // 200 / 2 along +z
  EXPECT_NEAR(body.velocity().x, 0.0f, 1e-3f);
}

TEST_F(WeaponTest, ABlowWhoseTargetWentAwayLandsOnNothing) {
  Weapon& hand = MakeWeapon({.type = Hand});
  auto& man = MakePerson(Vec3(0, 0, 1.5f));
  Step();
  hand.BulletHitTheMan(true, &man);
  // Destroyed at once and not at the end of the frame, so the weapon's reference is already dead
  // when the blow lands.
  engine().DestroyImmediate(man.gameObject());
  // The impact's method is called without a clip. It must drop the pending blow and make no sound
  // when the target is gone.
  hand.PlayShot();
  EXPECT_FALSE(hand.hitThisTime);
  EXPECT_FALSE(BangPlaying());
}

// ---- grenades ----

struct ThrowCase {
  float vertical;
  // One plus the forward part of the stick: 0.5 gives 1.5, and a stick pulled back counts as zero.
  float speedFactor;
};

class GrenadeThrowTest : public WeaponTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(GrenadeThrowTest, AThrowLeavesAtTheReleaseAndTheNextGrenadeComesAtTheEnd) {
  const ThrowCase c = GetParam();
  // Set before the weapon is made, and held until the release, so it is in place whenever the
  // throw reads it.
  joystick::VirtualAxes::SetAxis(joystick::kVertical, c.vertical);
  Weapon& w = MakeWeapon({.type = Grenade, .magSize = 1});
  w.throwPow = 10;
  w.explosionDelay = 3.0f;
  Step();
  ASSERT_EQ(Counter(), "1/5");
  Transform& model = *w.fakeGrenade;
  ASSERT_TRUE(model.gameObject().activeSelf());

  w.ShootGunFx();  // the throw starts: the grenade leaves the magazine
  EXPECT_EQ(Counter(), "0/5");
  auto& gm = *game::world::GameManager::Instance();
  // The magazine is already empty, but no live grenade may exist before the release event.
  Play(kReleaseTime - 0.05f);
  EXPECT_TRUE(gm.activeGrenades.empty());
  Play(0.1f);
  ASSERT_EQ(gm.activeGrenades.size(), 1u);
  EXPECT_FALSE(model.gameObject().activeSelf());
  auto* live = gm.activeGrenades[0]->gameObject().GetComponent<physics::Rigidbody>();
  ASSERT_NE(live, nullptr);
  // Gravity changes only the height, so the forward speed a few frames after the release is still
  // the throwing speed, such as 10 x 1.5 = 15.
  EXPECT_NEAR(live->velocity().z, 10.0f * c.speedFactor, 0.05f);

  Play(kNextGrenadeTime - kReleaseTime);  // "ShowHandGrenade"
  EXPECT_TRUE(model.gameObject().activeSelf());
  EXPECT_TRUE(w.CanShoot);
  EXPECT_EQ(Counter(), "1/4");
}

INSTANTIATE_TEST_SUITE_P(Table, GrenadeThrowTest,
                         ::testing::Values(ThrowCase{0.0f, 1.0f}, ThrowCase{1.0f, 2.0f}, ThrowCase{0.5f, 1.5f},
                                           ThrowCase{-1.0f, 1.0f}));  // pulled back: the base speed

TEST_F(WeaponTest, TheLastGrenadeLeavesAnEmptyHand) {
  Prefs::SetInt(game::ui::MyPlayerPrefs::grenades, 1);
  Weapon& w = MakeWeapon({.type = Grenade, .magSize = 1});
  Step();
  ASSERT_EQ(Counter(), "1/0");
  w.ShootGunFx();
  // Plays past the event that brings the next grenade. With nothing in reserve the model has to
  // stay hidden and the counter at 0/0.
  Play(kShotLength + 0.1f);
  EXPECT_FALSE(w.fakeGrenade->gameObject().activeSelf());
  EXPECT_EQ(Counter(), "0/0");
  // Hiding a hand that is already empty must change nothing.
  w.HideHandGrenade();
  EXPECT_FALSE(w.fakeGrenade->gameObject().activeSelf());
}

}  // namespace
}  // namespace player_test
