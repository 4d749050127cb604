// The weapon handler in the real city scene, played through the input
// layer the way a desktop player does: E and Q switch weapons, the left
// mouse button fires (no on-screen button needed), the pistol's counter
// counts down and a person in the line of fire dies, the grenade is thrown
// and its count follows.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "game/player/Shooter.h"
#include "game/player/Weapon.h"
#include "game/population/ManAI.h"
#include "game/ui/MyPlayerPrefs.h"
#include "game/ui/UIManager.h"
#include "content/scenes/CityParts.h"
#include "game/world/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/world/GameManager.h"
#include "game/world/ProgressManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/navigation/NavAgent.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

using namespace platform;
using namespace platform::core;

namespace {

// Plays the weapon handler in the loaded city by scripted keys, mouse buttons and wheel, then
// reads the result from the selected weapon, the display's counter, the people and the stored
// preferences. The set-up stores the grenade count before the scene loads, because the handler has
// to pick it up from there. Input takes effect only when frames are stepped, so each action is
// followed by a step before anything is checked. Tests that need a target borrow a living person
// from the streets and place them again before each frame.
class ShooterCity : public testing_support::TestWorld {
 protected:
  static constexpr int kStoredGrenades = 4;
  void SetUp() override {
    TestWorld::SetUp();
    input = &engine().System<input::InputSystem>().UseScripted();
    // A stored grenade count the save must keep while the grenade is unused.
    Prefs::SetInt(game::ui::MyPlayerPrefs::grenades, kStoredGrenades);
    content::RegisterContent(engine());
    auto& boot = GameObject::Create("Boot");
    boot.AddComponent<game::world::ProgressManager>();
    engine().KeepAcrossLoads(boot);
    engine().LoadScene(3);
    Step(30);
    shooter = game::player::Shooter::instance();
  }
  // Two frames pass after the key, so the switch has taken effect before the caller reads the
  // selected slot.
  void Tap(input::KeyCode key) {
    input->TapKey(key);
    Step(2);
  }
  game::player::Weapon& Gun() { return *shooter->CurrentGun; }
  // Gives an empty string when the display or its label is missing, so a test comparing counters
  // first checks that the text is not empty.
  std::string Counter() const {
    auto* hud = game::ui::UIManager::Instance();
    return hud && hud->bulletCountText ? hud->bulletCountText->text() : std::string();
  }

  // A person of the city, its agent off, for holding in front of the camera.
  game::population::ManAI* Bystander() {
    // The search doesn't stop at the first match, so the last living person who isn't police is
    // returned, or null if there is none. Callers check for null.
    game::population::ManAI* man = nullptr;
    for (auto* m : engine().FindObjectsOfType<game::population::ManAI>())
      if (m->IsAlive() && !m->IsPolice) man = m;
    if (man)
      if (auto* agent = man->navAgent()) agent->SetEnabled(false);
    return man;
  }
  // Only x and z follow the view direction. The height is fixed at 1.3 below the eye whatever the
  // pitch: with the eye at y = 3.0 the person is placed at y = 1.7.
  void HoldInFront(game::population::ManAI& man, float distance) {
    Transform& eye = shooter->transform();
    Vec3 ahead = eye.position() + eye.forward() * distance;
    man.transform().SetPosition(Vec3(ahead.x, eye.position().y - 1.3f, ahead.z));
  }

  input::ScriptedInput* input = nullptr;
  game::player::Shooter* shooter = nullptr;
};

TEST_F(ShooterCity, APunchLandsAtItsImpactMoment) {
  ASSERT_NE(shooter, nullptr);
  ASSERT_EQ(Gun().type, game::player::Hand);
  game::population::ManAI* man = Bystander();
  ASSERT_NE(man, nullptr);
  const int health = man->health;
  HoldInFront(*man, 1.2f);
  input->MouseButtonDown(0);
  Step();
  input->MouseButtonUp(0);
  // The blow is only pending after the press frame: the hit flag is set while health is unchanged.
  // The damage arrives during the frames stepped below.
  EXPECT_EQ(man->health, health) << "no damage at the ray";
  EXPECT_TRUE(Gun().hitThisTime);
  // The person is put back in reach before every frame, because the blow lands some frames after
  // the press. The button is already up, so exactly one punch's damage is expected at the end.
  for (int frame = 0; frame < 30; ++frame) {
    HoldInFront(*man, 1.2f);
    Step();
  }
  EXPECT_EQ(man->health, health - Gun().gunDamage);
}

TEST_F(ShooterCity, TheMouseFiresThePistolAndKillsAPersonInTheLineOfFire) {
  ASSERT_NE(shooter, nullptr);
  ASSERT_EQ(shooter->currGunId, 0);
  Tap(input::KeyCode::E);
  ASSERT_EQ(shooter->currGunId, 1) << "the starter pistol is the next owned slot";
  EXPECT_EQ(Gun().type, game::player::Pistol);
  EXPECT_TRUE(Gun().gameObject().activeSelf());
  EXPECT_FALSE(shooter->Guns[0]->gameObject().activeSelf());
  const std::string before = Counter();
  ASSERT_FALSE(before.empty());

  game::population::ManAI* man = Bystander();
  ASSERT_NE(man, nullptr);
  const int loaded = Gun().loadedBullets;
  // This first shot checks only the magazine, flash and counter. The person is moved into the line
  // of fire afterwards, while the button stays down.
  input->MouseButtonDown(0);
  Step();
  EXPECT_EQ(Gun().loadedBullets, loaded - 1) << "a press fires at once";
  ASSERT_NE(Gun().muzzle, nullptr);
  EXPECT_TRUE(Gun().muzzle->gameObject().activeSelf()) << "the muzzle flashes";
  EXPECT_NE(Counter(), before);
  // The loop ends at the person's death. The limit of 600 frames makes a person who never dies
  // fail the check below instead of hanging the test.
  for (int frame = 0; frame < 600 && man->IsAlive(); ++frame) {
    HoldInFront(*man, 4.0f);
    Step();
  }
  input->MouseButtonUp(0);
  Step();
  EXPECT_FALSE(man->IsAlive());
}

TEST_F(ShooterCity, OneWheelTurnSwitchesOneWeaponWhateverItsNotches) {
  ASSERT_NE(shooter, nullptr);
  ASSERT_EQ(shooter->currGunId, 0);
  // The axis is returned to zero for a frame, so each call is a separate turn. Three notches up
  // must move from slot 0 to 1, and one notch down back to 0.
  auto turn = [&](float notches) {
    input->SetAxis(input::kAxisMouseWheel, notches);
    Step();
    input->SetAxis(input::kAxisMouseWheel, 0.0f);
    Step();
  };
  turn(3.0f);
  EXPECT_EQ(shooter->currGunId, 1) << "away from the user: the next owned slot, only one";
  turn(-1.0f);
  EXPECT_EQ(shooter->currGunId, 0);
}

TEST_F(ShooterCity, TheGrenadeIsThrownByTheFireButtonAndItsCountFollows) {
  ASSERT_NE(shooter, nullptr);
  const int stored = shooter->totalGrenades;
  EXPECT_GT(stored, 0) << "the stored count before the grenade is ever selected";
  // Q steps backwards through the owned slots. Eight taps are enough to go round all eight slots,
  // so the loop also ends when the grenade can't be reached, and the next check reports it.
  for (int i = 0; i < 8 && shooter->CurrentGun->type != game::player::Grenade; ++i) Tap(input::KeyCode::Q);
  ASSERT_EQ(Gun().type, game::player::Grenade);
  Step();
  EXPECT_EQ(shooter->totalGrenades, Gun().ammo);
  // Read after the selection has settled, as the reserve without the grenade in the hand. If it is
  // 3, the throw and the refill from the reserve must leave 2.
  const int reserve = Gun().ammo;
  input->MouseButtonDown(0);
  Step();
  input->MouseButtonUp(0);
  StepSeconds(1.0);
  auto* gm = game::world::GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->activeGrenades.size(), 1u) << "a live grenade flies";
  EXPECT_EQ(Gun().ammo, reserve - 1) << "the next grenade came into the hand";
  EXPECT_EQ(shooter->totalGrenades, Gun().ammo);
}

}  // namespace

namespace {

// The mouse press reaches the interface as the app feeds it: a press on a
// widget (not the fire button) does not fire, one on the open view does.
TEST_F(ShooterCity, AMousePressOnAWidgetDoesNotFireOneOnTheViewDoes) {
  ASSERT_NE(shooter, nullptr);
  Tap(input::KeyCode::E);
  ASSERT_EQ(Gun().type, game::player::Pistol);
  if (auto* hud = game::ui::UIManager::Instance()) hud->ShowTutorial(false);  // a first visit opens it
  Step();
  auto& ui = engine().System<platform::ui::UiSystem>();
  ui.Rebuild();
  const float w = static_cast<float>(engine().device().screenWidth);
  const float h = static_cast<float>(engine().device().screenHeight);
  // A negative x means that no widget has been found yet. Both loops test it, so the scan over a
  // 20-pixel grid stops at the first hit whose name lacks "Fire".
  Vec2 onWidget(-1.0f);
  for (float y = 10; y < h && onWidget.x < 0; y += 20)
    for (float x = 10; x < w && onWidget.x < 0; x += 20)
      if (auto* g = ui.Raycast(Vec2(x, y)); g && g->gameObject().name().find("Fire") == std::string::npos)
        onWidget = Vec2(x, y);
  ASSERT_GE(onWidget.x, 0.0f) << "the display has widgets";
  const Vec2 centre(w / 2, h / 2);
  ASSERT_FALSE(ui.IsScreenPointOverUi(centre))
      << "the middle of the view is open, not " << (ui.Raycast(centre) ? ui.Raycast(centre)->gameObject().name() : "");

  const int loaded = Gun().loadedBullets;
  // The press is given to both the interface and the input layer, since the handler reads the
  // button while the interface knows what lies under the pointer.
  ui.PointerDown(platform::ui::UiSystem::kMousePointer, onWidget);
  input->MouseButtonDown(0);
  Step(3);
  ui.PointerCancel(platform::ui::UiSystem::kMousePointer);  // let go without a click
  input->MouseButtonUp(0);
  // The extra frames would also reveal a shot that came late, after the release.
  Step(30);
  EXPECT_EQ(Gun().loadedBullets, loaded);

  ui.PointerDown(platform::ui::UiSystem::kMousePointer, centre);
  input->MouseButtonDown(0);
  Step();
  ui.PointerUp(platform::ui::UiSystem::kMousePointer, centre);
  input->MouseButtonUp(0);
  Step();
  // The button was down for a single frame, so exactly one bullet is gone.
  EXPECT_EQ(Gun().loadedBullets, loaded - 1);
}

TEST_F(ShooterCity, TheSavePointSavesTheStoredGrenadeCountBeforeTheGrenadeIsEverSelected) {
  ASSERT_NE(shooter, nullptr);
  EXPECT_EQ(shooter->totalGrenades, kStoredGrenades);
  Prefs::SetInt(game::ui::MyPlayerPrefs::grenades, 0);  // proves the save writes it
  auto* save = content::CurrentCityLayout().savePoint.get();
  auto* body = game::world::GameManager::Instance()->player.get();
  ASSERT_TRUE(save && body);
  // The capture starts before the player is moved, so the save message can't be missed.
  LogCapture log;
  body->transform().SetPosition(save->transform().position() - Vec3(0, 0.3f, 0));
  Step(5);
  EXPECT_TRUE(log.Contains("Saving Game"));
  // The default of -1 tells a missing key apart from the 0 written above; only a real save brings
  // back 4.
  EXPECT_EQ(Prefs::GetInt(game::ui::MyPlayerPrefs::grenades, -1), kStoredGrenades);
}

}  // namespace
