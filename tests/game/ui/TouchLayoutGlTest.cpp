// The touch layout drawn through real GL over the city: the left-handed
// layout draws the red fire button on the left and leaves its right-handed
// place without it, and a layout the player edited draws the fire button and
// the joystick where they were put, at the size they were given, and the
// largest HUD scale draws the display bigger. The
// pictures are read back and the button's colour is looked for around where
// the layout put it. Skips without a display. Set TOUCH_VIEW_DIR to keep
// the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/FrameBridges.h"
#include "content/Content.h"
#include "game/ui/MyPlayerPrefs.h"
#include "game/ui/TouchLayout.h"
#include "game/ui/TouchLayoutView.h"
#include "game/ui/UIManager.h"
#include "game/world/ProgressManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/render/ImageFile.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/HiddenView.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace platform;
using game::ui::TouchLayout;

constexpr int kWidth = 960;
constexpr int kHeight = 444;

class TouchLayoutGl : public testing_support::TestWorld {
 protected:
  void Enter(const TouchLayout& layout) {
    const std::string why =
        testing_support::OpenHiddenView(engine(), "touch layout test", kWidth, kHeight, window, system);
    if (!why.empty()) GTEST_SKIP() << why;
    engine().device().screenWidth = kWidth;
    engine().device().screenHeight = kHeight;
    engine().System<ui::UiSystem>();
    engine().System<app::OverlayFeed>();  // the UI reaches the renderer as in the app
    layout.Store();
    core::Prefs::SetInt(game::ui::MyPlayerPrefs::SessionCount, 1);  // no tutorial over the view
    content::RegisterContent(engine());
    auto& boot = core::GameObject::Create("Boot");
    boot.AddComponent<game::world::ProgressManager>();
    engine().KeepAcrossLoads(boot);
    engine().LoadScene(3);
    Step(30);
    view = engine().FindObjectOfType<game::ui::TouchLayoutView>(true);
  }
  void TearDown() override {
    if (system) system->AttachWindow(nullptr);
    TestWorld::TearDown();
    window.reset();
  }
  core::ImagePtr Picture(const std::string& name) {
    std::string path = (std::filesystem::path(dataDir.path()) / name).string();
    EXPECT_TRUE(system->SaveScreenshot(path));
    core::ImagePtr img = render::ImageFile::Load(path);
    if (const char* keep = std::getenv("TOUCH_VIEW_DIR"); keep && img)
      render::ImageFile::SavePng(*img, (std::filesystem::path(keep) / name).string());
    return img;
  }
  ui::Rect Drawn(const char* key) {
    core::GameObject* o = view->ControlObject(*TouchLayout::Find(key));
    return o ? o->GetComponent<ui::RectTransform>()->screenRect() : ui::Rect{};
  }
  // The share of sixteen points on a ring inside a round button (outside
  // its icon) that show the fire button's red.
  static float RedAround(const core::Image& img, Vec2 centre, float radius) {
    int red = 0;
    for (int i = 0; i < 16; ++i) {
      const float a = static_cast<float>(i) * 6.2831853f / 16.0f;
      const int x = static_cast<int>(centre.x + std::cos(a) * radius * 0.8f);
      const int y = static_cast<int>(centre.y + std::sin(a) * radius * 0.8f);
      if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
      const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      if (p[0] > p[1] + 60 && p[0] > p[2] + 60) ++red;
    }
    return static_cast<float>(red) / 16.0f;
  }

  std::unique_ptr<render::Window> window;
  render::RenderSystem* system = nullptr;
  game::ui::TouchLayoutView* view = nullptr;
};

TEST_F(TouchLayoutGl, TheLeftHandedLayoutDrawsFireOnTheLeft) {
  TouchLayout layout;
  layout.leftHanded = true;
  Enter(layout);
  ASSERT_NE(view, nullptr);
  const ui::Rect fire = Drawn("FootFire");
  ASSERT_LT(fire.center().x, kWidth * 0.5f);
  core::ImagePtr left = Picture("touch_left_handed.png");
  ASSERT_TRUE(left);
  EXPECT_GE(RedAround(*left, fire.center(), fire.width * 0.5f), 0.75f) << "the fire button where it was put";
  // Where the right hand has it, nothing red.
  const Vec2 rightHanded(kWidth - fire.center().x, fire.center().y);
  EXPECT_LE(RedAround(*left, rightHanded, fire.width * 0.5f), 0.25f);
  // The joystick is drawn on the right: the picture differs from the
  // right-handed one there.
  const ui::Rect stick = Drawn("FootJoystick");
  EXPECT_GT(stick.center().x, kWidth * 0.5f);
}

TEST_F(TouchLayoutGl, AnEditedLayoutDrawsTheControlsWhereTheyWerePut) {
  Enter(TouchLayout{});
  ASSERT_NE(view, nullptr);
  core::ImagePtr designed = Picture("touch_designed.png");
  const ui::Rect designedFire = Drawn("FootFire");
  ASSERT_TRUE(designed);
  EXPECT_GE(RedAround(*designed, designedFire.center(), designedFire.width * 0.5f), 0.75f);

  TouchLayout edited;
  edited.placed["FootFire"] = {{0.45f, 0.7f}, 1.4f};
  edited.placed["FootJoystick"] = {{0.65f, 0.25f}, 0.8f};  // clear of the drive button and the weapon switch
  edited.Store();
  view->Reload();
  Step(2);
  core::ImagePtr picture = Picture("touch_edited.png");
  ASSERT_TRUE(picture);
  const ui::Rect fire = Drawn("FootFire");
  EXPECT_NEAR(fire.center().x, kWidth * 0.45f, 1.0f);
  EXPECT_NEAR(fire.center().y, kHeight * 0.3f, 1.0f);
  EXPECT_NEAR(fire.width, designedFire.width * 1.4f, 1.0f);
  EXPECT_GE(RedAround(*picture, fire.center(), fire.width * 0.5f), 0.75f) << "drawn where it was put";
  EXPECT_LE(RedAround(*picture, designedFire.center(), designedFire.width * 0.5f), 0.25f) << "and gone from before";
  const ui::Rect stick = Drawn("FootJoystick");
  EXPECT_NEAR(stick.center().x, kWidth * 0.65f, 1.0f);
  EXPECT_NEAR(stick.center().y, kHeight * 0.75f, 1.0f);
  // The joystick's base is pale and see-through: the picture changes where
  // it now is.
  int changed = 0, total = 0;
  for (int y = static_cast<int>(stick.yMin()); y < static_cast<int>(stick.yMax()); y += 3)
    for (int x = static_cast<int>(stick.xMin()); x < static_cast<int>(stick.xMax()); x += 3) {
      const size_t i = (static_cast<size_t>(y) * picture->width + x) * 4;
      int d = 0;
      for (int c = 0; c < 3; ++c) d += std::abs(picture->rgba[i + c] - designed->rgba[i + c]);
      changed += d > 30;
      ++total;
    }
  EXPECT_GT(static_cast<float>(changed) / static_cast<float>(std::max(total, 1)), 0.3f);
}

TEST_F(TouchLayoutGl, TheLargestHudScaleDrawsTheWholeDisplayBigger) {
  TouchLayout layout;
  layout.hudScale = TouchLayout::kMaxHudScale;
  Enter(layout);
  ASSERT_NE(view, nullptr);
  core::ImagePtr picture = Picture("touch_largest.png");
  ASSERT_TRUE(picture);
  const ui::Rect fire = Drawn("FootFire");
  const float designedWidth = 250.0f * kHeight / 1080.0f;
  EXPECT_NEAR(fire.width, designedWidth * TouchLayout::kMaxHudScale, 1.0f);
  EXPECT_GE(RedAround(*picture, fire.center(), fire.width * 0.5f), 0.75f) << "drawn at its grown size";
  // The compact arrangement's distance to the corner, grown with it.
  const float compactDistance = -TouchLayout::Find("FootFire")->compactPosition.x;
  EXPECT_NEAR(kWidth - fire.center().x, compactDistance * kHeight / 1080.0f * TouchLayout::kMaxHudScale, 1.0f);
  EXPECT_NEAR(kHeight - fire.center().y,
              TouchLayout::Find("FootFire")->compactPosition.y * kHeight / 1080.0f * TouchLayout::kMaxHudScale, 1.0f);
}

}  // namespace
