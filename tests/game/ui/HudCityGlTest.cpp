// The city's heads-up display drawn through real GL at a phone-like
// landscape size: the tutorial shown on the first entry, and the map, pause
// and phone panels covering the view while open and leaving it when closed.
// Skips without a display. Set HUD_VIEW_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/FrameBridges.h"
#include "content/Content.h"
#include "game/ui/UIManager.h"
#include "game/world/ProgressManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/ImageFile.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/HiddenView.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace platform;
using game::ui::UIManager;

// Both pictures and layout use this size: 960 x 444 is 426240 pixels, so a share of 0.15 in the
// checks below means about 63900 changed pixels.
constexpr int kWidth = 960;
constexpr int kHeight = 444;  // a landscape phone's proportions

class HudCityGl : public testing_support::TestWorld {
 protected:
  // A skip here returns before any content is loaded and the test body does not run, but TearDown
  // still does, with hud left null.
  void SetUp() override {
    const std::string why =
        testing_support::OpenHiddenView(engine(), "hud test", kWidth, kHeight, window, system);
    if (!why.empty()) GTEST_SKIP() << why;
    // The device reports the same size as the hidden window before the scene loads, so the display
    // is laid out for the pixels that are captured.
    engine().device().screenWidth = kWidth;
    engine().device().screenHeight = kHeight;
    engine().System<ui::UiSystem>();
    engine().System<app::OverlayFeed>();  // the UI reaches the renderer as in the app
    content::RegisterContent(engine());
    auto& boot = core::GameObject::Create("Boot");
    boot.AddComponent<game::world::ProgressManager>();
    // LoadScene would otherwise take the boot object, and the ProgressManager on it, away with the
    // old scene.
    engine().KeepAcrossLoads(boot);
    engine().LoadScene(3);
    Step(30);
    hud = UIManager::Instance();
  }
  void TearDown() override {
    // The renderer lets go of the window first, and the window itself is destroyed last, after the
    // world is torn down. The pointer is tested because a skipped SetUp may leave it null.
    if (system) system->AttachWindow(nullptr);
    TestWorld::TearDown();
    window.reset();
  }
  // Goes through a file in the test's data folder and reads it back. A failed capture does not
  // stop the test here, so callers check the result for null before using it.
  core::ImagePtr Picture(const std::string& name) {
    std::string path = (std::filesystem::path(dataDir.path()) / name).string();
    EXPECT_TRUE(system->SaveScreenshot(path));
    core::ImagePtr img = render::ImageFile::Load(path);
    if (const char* keep = std::getenv("HUD_VIEW_DIR"); keep && img)
      render::ImageFile::SavePng(*img, (std::filesystem::path(keep) / name).string());
    return img;
  }
  // Share of pixels that differ clearly between two pictures of one size.
  static float Changed(const core::Image& a, const core::Image& b) {
    int changed = 0;
    for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
      // Red, green and blue differences are summed and alpha is ignored: 14 steps in each channel
      // give 42 and count, 13 give 39 and do not.
      int d = std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
              std::abs(a.rgba[i + 2] - b.rgba[i + 2]);
      if (d > 40) ++changed;
    }
    return static_cast<float>(changed) / static_cast<float>(a.width * a.height);
  }

  std::unique_ptr<render::Window> window;
  render::RenderSystem* system = nullptr;
  UIManager* hud = nullptr;
};

TEST_F(HudCityGl, PanelsCoverTheViewWhileOpenAndLeaveItWhenClosed) {
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(hud->Tutorial && hud->Tutorial->activeSelf()) << "first entry";
  core::ImagePtr tutorial = Picture("hud_tutorial.png");
  hud->ShowTutorial(false);
  Step(2);
  // The middle of the view stays free for aiming and firing with the mouse.
  auto* hit = engine().System<ui::UiSystem>().Raycast({kWidth / 2.0f, kHeight / 2.0f});
  EXPECT_EQ(hit, nullptr) << (hit ? hit->gameObject().name() : "");
  // This is the baseline for every later comparison in this test, so it is taken only once the
  // tutorial is closed.
  core::ImagePtr plain = Picture("hud.png");
  ASSERT_TRUE(tutorial && plain);
  EXPECT_GT(Changed(*tutorial, *plain), 0.15f);

  hud->OpenMap(true);
  Step(2);
  core::ImagePtr map = Picture("hud_map.png");
  hud->OpenMap(false);
  Step(2);
  core::ImagePtr closed = Picture("hud_map_closed.png");
  ASSERT_TRUE(map && closed);
  EXPECT_GT(Changed(*map, *plain), 0.5f);
  // The closed view need not match pixel for pixel: up to a quarter may differ, against more than
  // half while the map is open.
  EXPECT_LT(Changed(*closed, *plain), 0.25f);

  hud->PauseGame();
  Step(2);
  core::ImagePtr paused = Picture("hud_pause.png");
  hud->ResumeGame();
  Step(2);
  ASSERT_TRUE(paused);
  EXPECT_GT(Changed(*paused, *plain), 0.3f);
  // Resuming must bring game time back to full speed.
  EXPECT_FLOAT_EQ(core::Time::timeScale(), 1.0f);

  hud->ShowMobile(true);
  Step(40);
  core::ImagePtr phone = Picture("hud_phone.png");
  ASSERT_TRUE(phone);
  EXPECT_GT(Changed(*phone, *plain), 0.05f);
  hud->ShowMobile(false);
  // The phone is only required to be inactive after forty frames, not at once.
  Step(40);
  ASSERT_TRUE(hud->phone);
  EXPECT_FALSE(hud->phone->activeSelf());
}

TEST_F(HudCityGl, PraiseDamageAndGameOverShowOverTheView) {
  ASSERT_NE(hud, nullptr);
  hud->ShowTutorial(false);
  Step(2);
  core::ImagePtr plain = Picture("hud_plain.png");
  for (bool show : {true, false}) {
    hud->ShowDriveButton(show);
    hud->ShowMoneyButton(show);
    hud->ShowWeaponBuyButton(show);
    hud->ShowAmmoBuyButton(show);
    Step();
    // The second pass only hides the buttons again and steps one frame, so they are gone from the
    // later pictures.
    if (!show) break;
    core::ImagePtr context = Picture("hud_context_buttons.png");
    ASSERT_TRUE(context);
    EXPECT_GT(Changed(*context, *plain), 0.02f) << "the pickup row and the drive button";
  }
  hud->ShowActionMessage(true);
  hud->UpdateHealthBar(40, 20);
  Step(6);
  core::ImagePtr hurt = Picture("hud_praise_hurt.png");
  Step(120);
  core::ImagePtr after = Picture("hud_after_hurt.png");
  ASSERT_TRUE(plain && hurt && after);
  EXPECT_GT(Changed(*hurt, *plain), 0.3f) << "the red flash covers the view";
  // Compared with each other rather than with a fixed limit: the view must have moved back towards
  // the plain one.
  EXPECT_LT(Changed(*after, *plain), Changed(*hurt, *plain));
  hud->GameOver();
  Step(60);
  core::ImagePtr over = Picture("hud_game_over.png");
  ASSERT_TRUE(over);
  // Measured against the picture taken just before, so what the damage left on screen does not
  // count as the game-over display.
  EXPECT_GT(Changed(*over, *after), 0.1f);
}

}  // namespace
