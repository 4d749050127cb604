// The player's views of the real city through real GL: the first-person
// camera draws with the hand in the lower right, and after death the
// ragdoll's camera draws. Skips when no display can be opened. Set
// PLAYER_VIEW_DIR to keep the pictures.
#include "content/Content.h"
#include "game/player/PlayerController.h"
#include "game/player/Shooter.h"
#include "game/player/Weapon.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "game/world/GameManager.h"
#include "game/world/ProgressManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageFile.h"
#include "tests/platform/render/GlWorld.h"

#include <cstdlib>
#include <filesystem>

namespace {

using namespace platform;
using render_test::At;
using render_test::Rgb;

class PlayerViewGl : public render_test::GlWorld {
 protected:
  void SetUp() override {
    GlWorld::SetUp();
    if (IsSkipped()) return;
    content::RegisterContent(engine());
    auto& boot = core::GameObject::Create("Boot");
    boot.AddComponent<game::world::ProgressManager>();
    engine().KeepAcrossLoads(boot);
    engine().LoadScene(3);
    Step(30);
    body = game::world::GameManager::Instance() ? game::world::GameManager::Instance()->player.get() : nullptr;
  }
  core::ImagePtr Picture(const std::string& name) {
    core::ImagePtr img = Shoot(name);
    if (const char* keep = std::getenv("PLAYER_VIEW_DIR"); keep && img)
      render::ImageFile::SavePng(*img, (std::filesystem::path(keep) / name).string());
    return img;
  }
  // Pixels of the lower-right quarter that differ between two pictures.
  static int ChangedLowerRight(const core::Image& a, const core::Image& b) {
    int changed = 0;
    for (int y = kHeight / 2; y < kHeight; ++y)
      for (int x = kWidth / 2; x < kWidth; ++x) {
        Rgb p = At(a, x, y), q = At(b, x, y);
        if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30) ++changed;
      }
    return changed;
  }
  game::player::PlayerController* body = nullptr;
};

TEST_F(PlayerViewGl, TheHandShowsInTheFirstPersonViewAndTheRagdollsCameraTakesOverOnDeath) {
  ASSERT_NE(body, nullptr);
  ASSERT_TRUE(body->armRig);
  core::ImagePtr withHand = Picture("first_person.png");
  body->armRig->gameObject().SetActive(false);
  Step(1);
  core::ImagePtr bare = Picture("first_person_bare.png");
  body->armRig->gameObject().SetActive(true);
  ASSERT_TRUE(withHand && bare);
  EXPECT_GT(ChangedLowerRight(*withHand, *bare), kWidth * kHeight / 4 / 50);

  body->TakeDamage(100);
  Step(200);  // slowed time: the body tips forward, away from the camera
  auto* cam = render::Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(&cam->transform(), body->ragdollCam.get());
  core::ImagePtr dead = Picture("ragdoll.png");
  ASSERT_TRUE(dead);
  EXPECT_GT(ChangedLowerRight(*dead, *withHand), kWidth * kHeight / 4 / 50);
}

TEST_F(PlayerViewGl, ThePistolIsInViewAndItsShotFlashesAtTheMuzzle) {
  ASSERT_NE(body, nullptr);
  auto* shooter = game::player::Shooter::instance();
  ASSERT_NE(shooter, nullptr);
  auto& in = engine().System<input::InputSystem>().UseScripted();
  in.TapKey(input::KeyCode::E);
  Step(20);
  ASSERT_EQ(shooter->CurrentGun->type, game::player::Pistol);
  core::ImagePtr held = Picture("pistol.png");
  in.MouseButtonDown(0);
  Step(1);
  ASSERT_TRUE(shooter->CurrentGun->muzzle->gameObject().activeSelf());
  core::ImagePtr flash = Picture("pistol_shot.png");
  in.MouseButtonUp(0);
  Step(1);
  ASSERT_TRUE(held && flash);
  // The flash is bright and yellow where the held pistol showed none.
  int bright = 0;
  for (int y = kHeight / 2; y < kHeight; ++y)
    for (int x = kWidth / 2; x < kWidth; ++x) {
      Rgb p = At(*flash, x, y), q = At(*held, x, y);
      if (p.r > 200 && p.g > 150 && p.b < 150 && p.r + p.g > q.r + q.g + 60) ++bright;
    }
  EXPECT_GT(bright, 3);
}

}  // namespace
