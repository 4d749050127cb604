// The player rig in the real city scene: the first-person camera is the one
// that draws, the weapon slots are filled, the body walks on the streets by
// the input layer's stick and dies into the ragdoll's view.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/scenes/CityParts.h"
#include "game/player/Look.h"
#include "game/player/PlayerController.h"
#include "game/player/Shooter.h"
#include "game/player/Weapon.h"
#include "game/world/FxManager.h"
#include "game/world/GameManager.h"
#include "game/world/LayerCullTable.h"
#include "game/world/ProgressManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/CharacterMover.h"
#include "platform/render/Camera.h"
#include "tests/support/TestWorld.h"

using namespace platform;
using namespace platform::core;

namespace {

// Loads the city scene with a kept progress object, runs it a few frames and checks the player's
// parts against one another. Open prepares the state both tests share: it switches to scripted
// input, registers the content, marks the boot object to outlive the load, and takes the player
// from the game manager once two frames have run. Both tests must call it first, since the input
// and body pointers are null until then. One test inspects the rig at rest, the other drives it by
// axis input and then by damage.
class PlayerRigCity : public testing_support::TestWorld {
 protected:
  void Open() {
    input = &engine().System<input::InputSystem>().UseScripted();
    content::RegisterContent(engine());
    auto& boot = GameObject::Create("Boot");
    boot.AddComponent<game::world::ProgressManager>();
    engine().KeepAcrossLoads(boot);
    engine().LoadScene(3);
    Step(2);
    auto* gm = game::world::GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    body = gm->player.get();
    ASSERT_NE(body, nullptr);
  }
  input::ScriptedInput* input = nullptr;
  game::player::PlayerController* body = nullptr;
};

TEST_F(PlayerRigCity, TheFirstPersonCameraDrawsAndTheSlotsAreFilled) {
  Open();
  EXPECT_TRUE(body->gameObject().CompareTag("Player"));
  auto* cam = render::Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->GetComponent<game::player::Look>(), body->look.get());
  EXPECT_EQ(render::Camera::allCameras().size(), 1u);  // the overview camera stays off
  EXPECT_NE(cam->GetComponent<game::world::LayerCullTable>(), nullptr);  // the city's draw distances
  ASSERT_NE(game::world::FxManager::Instance(), nullptr);
  EXPECT_EQ(game::world::FxManager::Instance()->look.get(), body->look.get());
  auto* shooter = game::player::Shooter::instance();
  ASSERT_NE(shooter, nullptr);
  ASSERT_EQ(shooter->Guns.size(), 8u);
  // Slot 0 is the one weapon shown at the start. The index is streamed into each check so that a
  // failure names its slot.
  for (size_t i = 0; i < shooter->Guns.size(); ++i) {
    ASSERT_TRUE(shooter->Guns[i]) << i;
    EXPECT_EQ(shooter->Guns[i]->gameObject().activeSelf(), i == 0) << i;
  }
  EXPECT_EQ(shooter->Guns[0]->type, game::player::Hand);
  EXPECT_EQ(shooter->Guns[3]->type, game::player::Grenade);
  EXPECT_TRUE(body->PlayerRagdoll && body->ragdollCam && body->PlayerRoot && body->armRig);
}

TEST_F(PlayerRigCity, TheBodyWalksForwardOnTheStreetAndDiesIntoTheRagdollsView) {
  Open();
  Step(30);  // settle on the ground
  const Vec3 start = body->transform().position();
  // Taken before the walk, so the dot product below measures progress along the starting direction
  // and sideways drift adds nothing. Passing 1.5 units in 1.5 s needs an average above 1 unit per
  // second.
  const Vec3 forward = body->transform().forward();
  input->SetAxis("Vertical", 1.0f);
  StepSeconds(1.5);
  input->SetAxis("Vertical", 0.0f);
  const Vec3 moved = body->transform().position() - start;
  EXPECT_GT(glm::dot(moved, forward), 1.5f);
  EXPECT_NEAR(moved.y, 0.0f, 0.3f);  // on the street, not through it
  EXPECT_TRUE(body->GetComponent<physics::CharacterMover>()->isGrounded());

  body->TakeDamage(100);
  Step();
  auto* cam = render::Camera::main();
  ASSERT_NE(cam, nullptr);
  // The ragdoll's camera is held as a transform, so the main camera is identified by comparing
  // transform addresses.
  EXPECT_EQ(&cam->transform(), body->ragdollCam.get());
}

}  // namespace
