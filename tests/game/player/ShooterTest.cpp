// The weapon handler: the hit of a shot by tag and height, the fire rate
// when holding and tapping, the one-frame recoil, the slots (switching,
// unlocking) and the grenade count, through the real engine, physics ray,
// animation and scheduled calls. Fire is held with the scripted left mouse
// button, the desktop path.
#include "game/economy/GunId.h"
#include "game/economy/Inventory.h"
#include "game/player/Look.h"
#include "game/ui/MyPlayerPrefs.h"
#include "platform/core/Prefs.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/vehicle/VehicleWheel.h"
#include "tests/game/player/PlayerFixture.h"

#include <glm/glm.hpp>

namespace player_test {
namespace {

using namespace game::player;

class ShooterTest : public PlayerFixture {
 protected:
  void SetUp() override {
    MakeHud();
    MakeManagers();
    Prefs::DeleteKey(game::ui::MyPlayerPrefs::grenades);
  }

  input::ScriptedInput& In() { return engine().System<input::InputSystem>().UseScripted(); }

  // The camera at `at` looking along +z with its Look and the weapon
  // handler, and one weapon per entry of `slots` (slot 0 selected and
  // shown, the others hidden); `locked[i]` locks slot i.
  Shooter& MakeShooter(const Vec3& at, const std::vector<WeaponSetup>& slots, const std::vector<bool>& locked = {}) {
    Construction scope(engine());
    auto& eye = GameObject::Create("Eye");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition(at);
    eye.AddComponent<render::Camera>();
    look_ = &eye.AddComponent<Look>();
    auto& shooter = eye.AddComponent<Shooter>();
    for (size_t i = 0; i < slots.size(); ++i) {
      WeaponSetup s = slots[i];
      s.active = i == 0;
      Weapon& w = MakeWeapon(s, &eye.transform());
      w.IsLocked = i < locked.size() && locked[i];
      auto& icon = GameObject::Create("Icon" + std::to_string(i));
      icon.SetActive(i == 0);
      w.icon = RefTo(&icon);
      shooter.Guns.push_back(RefTo(&w));
    }
    if (!shooter.Guns.empty()) shooter.CurrentGun = shooter.Guns[0];
    return shooter;
  }

  static Weapon& Gun(Shooter& s, int slot) { return *s.Guns[static_cast<size_t>(slot)]; }

  // Holds the left mouse button for `frames` frames of 1/60 s, then lets go
  // for `gap` frames; returns the bullets used.
  int Fire(Shooter& s, int frames, int gap = 0) {
    const int before = s.CurrentGun->loadedBullets;
    In().MouseButtonDown(0);
    Step(frames);
    In().MouseButtonUp(0);
    if (gap > 0) Step(gap);
    return before - s.CurrentGun->loadedBullets;
  }

  Look* look_ = nullptr;
};

// ---- what a shot does by what it hits ----

struct HitCase {
  const char* name;
  const char* tag;
  float eyeHeight;  // the ray runs level at this world height
  WeaponType type;
  int health;        // the person's health after the shot (100 before)
  bool pending;      // a hand blow waits for its impact
  bool bloodAtRay;   // blood plays at the hit point
  float bodySpeed;   // speed of the struck body or prop afterwards
  bool deflated;
  float feet = 0.75f;  // where a person stands: the street level head shots are set for
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class ShooterHitTest : public ShooterTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ShooterHitTest, ActsByTagAndHeight) {
  const HitCase c = GetParam();
  Shooter& s = MakeShooter(Vec3(0, c.eyeHeight, 0), {{.type = c.type, .ammo = 20, .magSize = 10}});
  Gun(s, 0).gunDamage = 20;
  Gun(s, 0).damageForce = 50;
  Gun(s, 0).range = 50;
  const std::string tag = c.tag;
  game::population::ManAI* man = nullptr;
  physics::Rigidbody* body = nullptr;
  platform::vehicle::VehicleWheel* wheel = nullptr;
  GameObject* item = nullptr;
  if (tag == "PPL") {
    man = &MakePerson(Vec3(0, c.feet, c.type == game::player::Hand ? 1.5f : 5.0f));  // 1.8 m tall
  } else {
    GameObject& target = MakeItem(tag, Vec3(0, c.eyeHeight, 5.0f), Vec3(1.0f));
    item = &target;
    Construction scope(engine());
    if (tag == "NPC") {
      body = &target.AddComponent<physics::Rigidbody>();
      body->SetUseGravity(false);
    }
    if (tag == "Wheel") wheel = &target.AddComponent<platform::vehicle::VehicleWheel>();
  }
  Step();
  auto* blood = game::world::FxManager::Instance()->bloodPs.get();
  blood->Stop(true);
  s.Shoot();
  if (man) {
    EXPECT_EQ(man->health, c.health);
    EXPECT_EQ(Gun(s, 0).hitThisTime, c.pending);
  }
  EXPECT_EQ(blood->isPlaying(), c.bloodAtRay);
  if (wheel) {
    EXPECT_EQ(wheel->deflated(), c.deflated);
  }
  if (tag == "Phzx") {
    body = item->GetComponent<physics::Rigidbody>();
    ASSERT_NE(body, nullptr) << "a struck prop gets a body";
  }
  if (body) {
    Step();
    EXPECT_NEAR(glm::length(body->velocity()), c.bodySpeed, 0.05f * c.bodySpeed + 0.01f);
  }
}

// Damage 20, push 50: a person loses 20, or 40 above 2.3 m standing on a
// street at 0.75 m (1.55 m above the feet on any street); a loose body of
// mass 1 takes the push as 50 m/s; a prop flies at 50 / 5.
INSTANTIATE_TEST_SUITE_P(
    Tags, ShooterHitTest,
    ::testing::Values(HitCase{"PersonAtHeadHeightExactly", "PPL", 2.3f, game::player::Rifle, 80, false, true, 0, false},
                      HitCase{"PersonAboveHeadHeight", "PPL", 2.31f, game::player::Rifle, 60, false, true, 0, false},
                      HitCase{"PersonLow", "PPL", 1.5f, game::player::Pistol, 80, false, true, 0, false},
                      HitCase{"BodyOnARaisedStreet", "PPL", 7.0f, game::player::Rifle, 80, false, true, 0, false, 6.0f},
                      HitCase{"HeadOnARaisedStreet", "PPL", 7.6f, game::player::Rifle, 60, false, true, 0, false, 6.0f},
                      HitCase{"HeadOnTheLowStreet", "PPL", 1.65f, game::player::Rifle, 60, false, true, 0, false, 0.0f},
                      HitCase{"PersonByHand", "PPL", 2.5f, game::player::Hand, 100, true, false, 0, false},
                      HitCase{"LooseBody", "NPC", 1.5f, game::player::Rifle, 100, false, true, 50.0f, false},
                      HitCase{"Wheel", "Wheel", 1.5f, game::player::Rifle, 100, false, false, 0, true},
                      HitCase{"PropWithoutBody", "Phzx", 1.5f, game::player::Rifle, 100, false, false, 10.0f, false},
                      HitCase{"Ground", "Ground", 1.5f, game::player::Rifle, 100, false, false, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShooterTest, AHeldFireButtonKillsAPersonThroughTheRay) {
  Shooter& s = MakeShooter(Vec3(0, 1.6f, 0), {{.type = game::player::Pistol, .ammo = 36, .magSize = 12}});
  Gun(s, 0).gunDamage = 40;
  Gun(s, 0).timeGap = 0.2f;
  auto& man = MakePerson(Vec3(0, 0.75f, 8));  // the shots strike the body
  Step();
  const int used = Fire(s, 30);  // 0.5 s: shots at once, after 0.2 s and after 0.4 s
  EXPECT_EQ(used, 3);
  EXPECT_FALSE(man.IsAlive());
  EXPECT_EQ(Counter(), "9/12");
}

// ---- fire rate ----

TEST_F(ShooterTest, HoldingFiresAtOnceThenAtTheFirstFrameAfterEachGap) {
  Shooter& s = MakeShooter(Vec3(0, 1.6f, 0), {{.ammo = 300, .magSize = 100}});
  Gun(s, 0).timeGap = 0.11f;
  Step();
  const int full = Gun(s, 0).loadedBullets;
  In().MouseButtonDown(0);
  Step();
  EXPECT_EQ(Gun(s, 0).loadedBullets, full - 1) << "a press while ready fires on that frame";
  Step(6);  // 0.1 s held: not past the gap
  EXPECT_EQ(Gun(s, 0).loadedBullets, full - 1);
  Step();  // 0.117 s
  EXPECT_EQ(Gun(s, 0).loadedBullets, full - 2);
  In().MouseButtonUp(0);
  Step();
}

TEST_F(ShooterTest, TappingFiresNoFasterThanHolding) {
  Shooter& s = MakeShooter(Vec3(0, 1.6f, 0), {{.ammo = 400, .magSize = 200}});
  Gun(s, 0).timeGap = 0.25f;
  Step();
  int tapped = 0;
  for (int i = 0; i < 30; ++i) tapped += Fire(s, 1, 1);  // one second of taps
  Step(60);
  const int held = Fire(s, 60);
  EXPECT_EQ(held, 4);  // at once, then at 0.267, 0.533, 0.8 s
  EXPECT_LE(tapped, held);
  EXPECT_GE(tapped, 3);
  Step();
  EXPECT_NE(s.timer, Shooter::kReady) << "released: the rest of the gap still runs";
  Step(30);
  EXPECT_EQ(s.timer, Shooter::kReady) << "ready again once the rest of the gap has passed";
}

TEST_F(ShooterTest, AnEmptyMagazineReloadsInsteadOfShooting) {
  Shooter& s = MakeShooter(Vec3(0, 1.6f, 0), {{.ammo = 13, .magSize = 6}});
  Step();
  ASSERT_EQ(Gun(s, 0).loadedBullets, 6);
  Gun(s, 0).loadedBullets = 0;
  Fire(s, 1);
  EXPECT_FALSE(Gun(s, 0).CanShoot) << "reloading";
  Play(kReloadLength + 0.1f);
  EXPECT_EQ(Gun(s, 0).loadedBullets, 1);
  EXPECT_TRUE(Gun(s, 0).CanShoot);
}

// ---- the view kick ----

TEST_F(ShooterTest, RecoilKicksThePitchOnTheShotFrameAndTheEndBringsItBack) {
  Shooter& s = MakeShooter(Vec3(0, 1.6f, 0), {{.ammo = 20, .magSize = 10}});
  Gun(s, 0).recoil = 3.0f;
  Gun(s, 0).shootFOV = 75.0f;
  Gun(s, 0).timeGap = 1.0f;
  Step();
  ASSERT_FLOAT_EQ(look_->pitchTarget(), 0.0f);
  In().MouseButtonDown(0);
  Step();
  EXPECT_FLOAT_EQ(look_->pitchTarget(), -3.0f) << "kicked up on the shot's frame";
  EXPECT_EQ(s.tarFOV, 75.0f);
  Step();
  EXPECT_FLOAT_EQ(look_->recoilNow(), 0.0f) << "the kick lasts one frame";
  EXPECT_FLOAT_EQ(look_->pitchTarget(), -3.0f);
  Step(6);  // 0.117 s after the shot
  EXPECT_EQ(s.tarFOV, Shooter::kRestFOV) << "the field-of-view kick is over after 0.05 s";
  EXPECT_FLOAT_EQ(look_->pitchTarget(), 0.0f) << "the end of the recoil brings the view back";
  In().MouseButtonUp(0);
}

// ---- slots ----

TEST_F(ShooterTest, SwitchingSkipsLockedSlotsBothWaysAndShowsOnlyTheSelection) {
  // Slots 0..4; 2 and 4 locked (slot 1 is unlocked on creation).
  Shooter& s = MakeShooter(Vec3(0, 1.6f, 0), std::vector<WeaponSetup>(5, WeaponSetup{.ammo = 30, .magSize = 6}),
                           {false, true, true, false, true});
  Step();
  EXPECT_TRUE(s.HasGun(1));
  const std::vector<int> forward = {1, 3, 0, 1};
  for (int expected : forward) {
    s.SwitchWeapon(true);
    EXPECT_EQ(s.currGunId, expected);
  }
  const std::vector<int> back = {0, 3, 1, 0};
  for (int expected : back) {
    s.SwitchWeapon(false);
    EXPECT_EQ(s.currGunId, expected);
  }
  s.SwitchWeapon(false);
  ASSERT_EQ(s.currGunId, 3);
  Step();
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Gun(s, i).gameObject().activeSelf(), i == 3) << "weapon " << i;
    EXPECT_EQ(Gun(s, i).icon->activeSelf(), i == 3) << "icon " << i;
  }
  EXPECT_EQ(s.CurrentGun.get(), &Gun(s, 3));
  EXPECT_EQ(Counter(), "6/18");
}

TEST_F(ShooterTest, WithOnlyTheStarterOwnedSwitchingReselectsIt) {
  Shooter& s = MakeShooter(Vec3(0, 1.6f, 0), std::vector<WeaponSetup>(3, WeaponSetup{}), {true, true, true});
  s.SwitchWeapon(true);
  EXPECT_EQ(s.currGunId, 1);
  s.SwitchWeapon(true);
  EXPECT_EQ(s.currGunId, 1);
  s.SwitchWeapon(false);
  EXPECT_EQ(s.currGunId, 1);
}

TEST_F(ShooterTest, SetWeaponIgnoresLockedSlots) {
  Shooter& s = MakeShooter(Vec3(0, 1.6f, 0), std::vector<WeaponSetup>(3, WeaponSetup{}), {false, false, true});
  s.SetWeapon(2);
  EXPECT_EQ(s.currGunId, 0);
  s.SetWeapon(1);
  EXPECT_EQ(s.currGunId, 1);
  EXPECT_TRUE(Gun(s, 1).gameObject().activeSelf());
  EXPECT_FALSE(Gun(s, 0).gameObject().activeSelf());
}

TEST_F(ShooterTest, UnlockingOwnsTheSlotAndMarksItsInventoryEntry) {
  std::vector<game::economy::GunId*> entries;
  {
    Construction scope(engine());
    auto& inv = GameObject::Create("Inventory").AddComponent<game::economy::Inventory>();
    for (int k = 0; k < 6; ++k) {
      auto& gun = GameObject::Create("Display" + std::to_string(k)).AddComponent<game::economy::GunId>();
      gun.bought = false;
      inv.guns.push_back(RefTo(&gun));
      entries.push_back(&gun);
    }
  }
  Shooter& s = MakeShooter(Vec3(0, 1.6f, 0), std::vector<WeaponSetup>(8, WeaponSetup{}),
                           std::vector<bool>(8, true));
  EXPECT_FALSE(s.HasGun(2));
  s.UnlockWeaon(2);
  EXPECT_TRUE(s.HasGun(2));
  EXPECT_TRUE(entries[5]->bought) << "slot 2 is inventory entry 5";
  s.UnlockWeaon(3);  // not sold: owned, no entry touched
  EXPECT_TRUE(s.HasGun(3));
  for (int k : {0, 1, 2, 3, 4}) EXPECT_FALSE(entries[static_cast<size_t>(k)]->bought) << k;
  EXPECT_EQ(s.currGunId, 0) << "unlocking does not select";
  EXPECT_FALSE(s.HasGun(42));
}

TEST_F(ShooterTest, GainAmmoRefreshesTheCounterOfTheSelectedSlot) {
  Shooter& s = MakeShooter(Vec3(0, 1.6f, 0), std::vector<WeaponSetup>(2, WeaponSetup{.ammo = 30, .magSize = 6}));
  Step();
  ASSERT_EQ(Counter(), "6/18");
  s.GainAmmo(1, 5);
  EXPECT_EQ(Gun(s, 1).ammo, 35);
  EXPECT_EQ(Counter(), "6/18");
  s.GainAmmo(0, 12);
  EXPECT_EQ(Counter(), "6/30");
}

// ---- grenades ----

TEST_F(ShooterTest, TheGrenadeCountIsTheStoredOneUntilTheWeaponTakesItThenItsReserve) {
  Prefs::SetInt(game::ui::MyPlayerPrefs::grenades, 4);
  Shooter& s = MakeShooter(Vec3(0, 1.6f, 0), {{.type = game::player::Hand},
                                              {.type = game::player::Pistol},
                                              {.type = game::player::Grenade, .ammo = 0, .magSize = 1}});
  Step();
  EXPECT_EQ(s.totalGrenades, 4) << "never selected: the stored count";
  s.SetWeapon(2);
  EXPECT_EQ(s.totalGrenades, 4);
  Step();
  EXPECT_EQ(s.totalGrenades, 3) << "one in the hand, three in reserve";
  EXPECT_EQ(Counter(), "1/3");
  Fire(s, 1);
  Play(kShotLength);
  EXPECT_EQ(Counter(), "1/2") << "thrown, and the next one is in the hand";
  EXPECT_EQ(s.totalGrenades, 2);
  s.GainAmmo(2, 1);  // a bought grenade
  Step();
  EXPECT_EQ(s.totalGrenades, 3);
}

// The first selection of the grenade: the hand holds a grenade exactly when
// one is loaded; an empty one stays empty when selected again.
TEST_F(ShooterTest, TheFirstGrenadeSelectionShowsAGrenadeOnlyWhenThereIsOne) {
  const struct {
    int stored;
    const char* counter;
    bool inHand;
  } cases[] = {{0, "0/0", false}, {1, "1/0", true}, {3, "1/2", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Prefs::SetInt(game::ui::MyPlayerPrefs::grenades, c.stored);
    Shooter& s = MakeShooter(Vec3(0, 1.6f, 0),
                             {{.type = game::player::Hand}, {.type = game::player::Grenade, .ammo = 0, .magSize = 1}});
    Step();
    s.SwitchWeapon(true);
    Step(2);
    EXPECT_EQ(Counter(), c.counter);
    EXPECT_EQ(Gun(s, 1).fakeGrenade->gameObject().activeInHierarchy(), c.inHand);
    if (c.stored == 0) {
      s.SwitchWeapon(false);
      s.SwitchWeapon(true);
      EXPECT_FALSE(Gun(s, 1).fakeGrenade->gameObject().activeInHierarchy());
    }
    engine().DestroyImmediate(s.gameObject());
  }
}

}  // namespace
}  // namespace player_test
