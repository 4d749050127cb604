// The weapon rigs of content: every kind's clips reach its weapon's methods
// at their moments, through the real animation system.
#include "content/weapons/WeaponRigs.h"
#include "game/ui/MyPlayerPrefs.h"
#include "platform/core/Prefs.h"
#include "tests/game/player/PlayerFixture.h"

namespace player_test {
namespace {

using namespace game::player;
namespace cw = content::weapons;

class WeaponRigTest : public PlayerFixture {
 protected:
  void SetUp() override {
    MakeHud();
    MakeManagers();
    arms = &cw::BuildArmRig(MakeEye(Vec3(0, 1.6f, 0)).transform());
  }
  // Builds inactive, then selects it as the weapon handler would.
  Weapon& Select(Weapon& w) {
    // Turning the weapon on makes the first load and the first frame after it makes the second, so
    // the counter is settled only once the step has run.
    w.gameObject().SetActive(true);
    Step();
    return w;
  }
  Weapon& Build(Weapon& w) {
    w.gameObject().SetActive(false);
    return w;
  }
  bool NoMissingEvents() const { return log.Count("no component has the event method") == 0; }

  Transform* arms = nullptr;
};

TEST_F(WeaponRigTest, EveryKindLoadsTwiceOnItsFirstSelection) {
  struct Row {
    Weapon* w;
    WeaponType type;
    std::string counter;
  };
  cw::RifleLook marksman{.name = "Marksman"};
  marksman.stats.magSize = 5;
  // Two loads of 5 turn 20 into 5/15 and then 5/10, because a load drops what the magazine held.
  marksman.stats.ammo = 20;
  Row rows[] = {
      {&Build(cw::BuildPistol(*arms)), Pistol, "12/48"},        {&Build(cw::BuildRifle(*arms, {})), Rifle, "30/60"},
      {&Build(cw::BuildRifle(*arms, marksman)), Rifle, "5/10"}, {&Build(cw::BuildShotgun(*arms)), ShotGun, "6/18"},
      {&Build(cw::BuildGrenade(*arms)), Grenade, "1/5"},
  };
  for (Row& r : rows) {
    Select(*r.w);
    EXPECT_EQ(r.w->type, r.type) << r.w->gameObject().name();
    EXPECT_EQ(Counter(), r.counter) << r.w->gameObject().name();
    EXPECT_TRUE(r.w->anim) << r.w->gameObject().name();
    // Only the row under test stays active, as the weapons share one counter text.
    r.w->gameObject().SetActive(false);
  }
}

TEST_F(WeaponRigTest, AGunShotsFlashAndItsReloadRefillsAtTheClipsMoment) {
  Weapon& w = Select(cw::BuildPistol(*arms));
  w.ShootGunFx();
  EXPECT_TRUE(w.muzzle->gameObject().activeSelf());
  EXPECT_TRUE(w.shell->isPlaying());
  Play(0.1f);
  // A tenth of a second is past the flash's 0.05 s of game time, while the bullet was taken at the
  // shot itself: 12 - 1 = 11.
  EXPECT_FALSE(w.muzzle->gameObject().activeSelf());
  EXPECT_EQ(Counter(), "11/48");
  Play(0.3f);  // the kick is over
  w.loadedBullets = 0;
  w.Reload();
  // Stops 0.1 s short of the clip's event, to show that Reload only blocks shooting and that the
  // refill waits for the clip. The next 0.2 s cross the event, and 48 - 12 leaves 36.
  Play(0.9f);
  EXPECT_FALSE(w.CanShoot);
  Play(0.2f);  // "LoadMagazine" at 1.0 s
  EXPECT_TRUE(w.CanShoot);
  EXPECT_EQ(Counter(), "12/36");
  EXPECT_TRUE(NoMissingEvents());
}

TEST_F(WeaponRigTest, TheShotgunsPumpEjectsTheShell) {
  Weapon& w = Select(cw::BuildShotgun(*arms));
  w.ShootGunFx();
  // The shot itself must not start the shell here, unlike the pistol's; the clip's event does so
  // between 0.4 s and 0.5 s.
  Play(0.4f);
  EXPECT_FALSE(w.shell->isPlaying());
  Play(0.1f);
  EXPECT_TRUE(w.shell->isPlaying());
  EXPECT_TRUE(NoMissingEvents());
}

TEST_F(WeaponRigTest, TheHandsBlowLandsAtTheFistsImpact) {
  Weapon& w = Select(cw::BuildHand(*arms));
  auto& man = MakePerson(Vec3(0, 0, 1.2f));
  // The target has to be handed over before the swing: the blow is kept with the weapon and
  // applied when the clip reaches the impact, between 0.08 s and 0.16 s.
  w.BulletHitTheMan(true, &man);
  w.ShootGunFx();
  Play(0.08f);
  EXPECT_EQ(man.health, 100);
  Play(0.08f);
  EXPECT_EQ(man.health, 100 - w.gunDamage);
  EXPECT_TRUE(NoMissingEvents());
}

TEST_F(WeaponRigTest, TheGrenadeLeavesAtTheReleaseAndTheNextComesIntoTheHand) {
  // Stored before the weapon is built, since the grenade takes its count from here: 3 become one
  // in the hand and 2 in reserve.
  Prefs::SetInt(game::ui::MyPlayerPrefs::grenades, 3);
  Weapon& w = Select(cw::BuildGrenade(*arms));
  ASSERT_EQ(Counter(), "1/2");
  auto& gm = *game::world::GameManager::Instance();
  w.ShootGunFx();
  Play(0.25f);
  EXPECT_TRUE(gm.activeGrenades.empty());
  EXPECT_TRUE(w.fakeGrenade->gameObject().activeSelf());
  Play(0.1f);
  EXPECT_EQ(gm.activeGrenades.size(), 1u);
  EXPECT_FALSE(w.fakeGrenade->gameObject().activeSelf());
  // By 0.85 s the clip has brought the next grenade, which moves one from the reserve: 0/2 becomes
  // 1/1.
  Play(0.5f);
  EXPECT_TRUE(w.fakeGrenade->gameObject().activeSelf());
  EXPECT_EQ(Counter(), "1/1");
  EXPECT_TRUE(NoMissingEvents());
}

TEST_F(WeaponRigTest, TheLoadoutFillsEightSlotsWithOnlyTheHandShown) {
  cw::Loadout loadout = cw::BuildLoadout(*arms);
  // The order is the slot order, so an entry moved in the loadout must move here too.
  const WeaponType kinds[] = {Hand, Pistol, Rifle, Grenade, Rifle, ShotGun, Rifle, Rifle};
  ASSERT_EQ(loadout.slots.size(), std::size(kinds));
  Step();
  for (size_t i = 0; i < loadout.slots.size(); ++i) {
    Weapon& w = *loadout.slots[i];
    EXPECT_EQ(w.type, kinds[i]) << i;
    EXPECT_EQ(w.gameObject().activeSelf(), i == 0) << i;
    EXPECT_EQ(w.IsLocked, kinds[i] != Hand && kinds[i] != Grenade) << i;
    EXPECT_EQ(w.transform().parent(), loadout.arms) << i;
  }
  EXPECT_EQ(loadout.slots[0]->loadedBullets, 6);  // the hand, loaded for ever
  // Each gun fires and reloads through its own clips.
  for (size_t i : {1u, 2u, 4u, 5u, 6u, 7u}) {
    Weapon& w = *loadout.slots[i];
    w.gameObject().SetActive(true);
    Step();
    const int loaded = w.loadedBullets;
    w.ShootGunFx();
    // Lets the shot's clip run out before the reload is asked for.
    Play(1.0f);
    EXPECT_EQ(w.loadedBullets, loaded - 1) << i;
    // Read before the reload, which takes its bullets from this number. It must be above zero,
    // because a reload without a reserve does nothing.
    const int reserve = w.ammo;
    ASSERT_GT(reserve, 0) << i;
    w.Reload();
    Play(1.3f);
    // What was left in the magazine does not count, as a load replaces it: a reserve of 4 with a
    // magazine of 6 would give 4, whatever was loaded.
    EXPECT_EQ(w.loadedBullets, std::min(reserve, w.magSize)) << i;
    EXPECT_TRUE(w.CanShoot) << i;
    w.gameObject().SetActive(false);
  }
  EXPECT_TRUE(NoMissingEvents());
}

}  // namespace
}  // namespace player_test
