// The held weapons as the player sees them, drawn through real GL: each
// kind's model shows in the lower right of the view, in front of the near
// plane, and the muzzle flash of a shot shows bright. Skips when no display
// can be opened.
#include "content/weapons/WeaponRigs.h"
#include "game/player/Weapon.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "tests/platform/render/GlWorld.h"

namespace {

using namespace platform;
using game::player::Weapon;
using render_test::At;
using render_test::Rgb;
namespace cw = content::weapons;

class WeaponViewGl : public render_test::GlWorld {
 protected:
  void SetUp() override {
    GlWorld::SetUp();
    if (IsSkipped()) return;
    auto& eye = core::GameObject::Create("MainCamera");
    eye.SetTag(render::kMainCameraTag);
    eye.transform().SetPosition(Vec3(0, 1.6f, 0));
    camera = &eye.AddComponent<render::Camera>();
    auto& sun = core::GameObject::Create("Sun");
    sun.transform().SetEulerAngles(Vec3(50, 30, 0));
    sun.AddComponent<render::Light>();
    loadout = cw::BuildLoadout(eye.transform());
  }
  // Pixels of the lower-right quarter that differ from the sky.
  int CoveredLowerRight(const core::Image& img) const {
    const Vec4 sky = camera->backgroundColor;
    int covered = 0;
    for (int y = kHeight / 2; y < kHeight; ++y)
      for (int x = kWidth / 2; x < kWidth; ++x) {
        Rgb p = At(img, x, y);
        if (std::abs(p.r - int(sky.r * 255)) + std::abs(p.g - int(sky.g * 255)) + std::abs(p.b - int(sky.b * 255)) > 30)
          ++covered;
      }
    return covered;
  }

  render::Camera* camera = nullptr;
  cw::Loadout loadout;
};

TEST_F(WeaponViewGl, EveryHeldWeaponShowsInTheLowerRight) {
  for (size_t i = 0; i < loadout.slots.size(); ++i) {
    for (auto& w : loadout.slots) w->gameObject().SetActive(false);
    Weapon& w = *loadout.slots[i];
    w.gameObject().SetActive(true);
    Step(2);
    core::ImagePtr shot = Shoot("slot" + std::to_string(i) + ".png");
    ASSERT_NE(shot, nullptr);
    EXPECT_GT(CoveredLowerRight(*shot), kWidth * kHeight / 4 / 50) << w.gameObject().name();
  }
}

TEST_F(WeaponViewGl, TheMuzzleFlashShowsBrightOnAShot) {
  for (auto& w : loadout.slots) w->gameObject().SetActive(false);
  Weapon& rifle = *loadout.slots[2];
  rifle.gameObject().SetActive(true);
  Step(2);
  auto bright = [](const core::Image& img) {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        Rgb p = At(img, x, y);
        if (p.r > 220 && p.g > 160) ++n;
      }
    return n;
  };
  const int before = bright(*Shoot("before.png"));
  rifle.Muzzle();
  Step(1);
  const int during = bright(*Shoot("flash.png"));
  EXPECT_GT(during, before + 20);
}

}  // namespace
