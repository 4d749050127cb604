// The phone drawn over the real city through real GL: it covers the middle
// of the screen when shown, and each app draws its own screen. Skips when
// no display can be opened. Set ECONOMY_VIEW_DIR to keep the pictures.
#include "content/Content.h"
#include "game/economy/IDude.h"
#include "game/ui/UIManager.h"
#include "game/world/ProgressManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/render/ImageFile.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/HiddenView.h"
#include "tests/support/TestWorld.h"

#include <cstdlib>
#include <filesystem>

namespace {

using namespace platform;

class PhoneViewGl : public testing_support::TestWorld {
 protected:
  static constexpr int kWidth = 960;
  static constexpr int kHeight = 540;

  void SetUp() override {
    const std::string why =
        testing_support::OpenHiddenView(engine(), "phone view", kWidth, kHeight, window, system);
    if (!why.empty()) GTEST_SKIP() << why;
    content::RegisterContent(engine());
    auto& boot = core::GameObject::Create("Boot");
    boot.AddComponent<game::world::ProgressManager>();
    engine().KeepAcrossLoads(boot);
    // Not the first entry: the tutorial does not open by itself.
    core::Prefs::SetInt("SC", 1);
    engine().LoadScene(3);
    Step(5);
    hud = game::ui::UIManager::Instance();
  }
  void TearDown() override {
    if (system) system->AttachWindow(nullptr);
    TestWorld::TearDown();
    window.reset();
  }
  // Draws a frame with the interface over the scene (the app hands the
  // interface to the renderer the same way), then reads it back.
  core::ImagePtr Picture(const std::string& name) {
    Step();
    system->SetOverlay(engine().System<ui::UiSystem>().drawList());
    Step();
    const std::string path = (std::filesystem::path(dataDir.path()) / name).string();
    EXPECT_TRUE(system->SaveScreenshot(path));
    core::ImagePtr img = render::ImageFile::Load(path);
    if (const char* keep = std::getenv("ECONOMY_VIEW_DIR"); keep && img)
      render::ImageFile::SavePng(*img, (std::filesystem::path(keep) / name).string());
    return img;
  }
  // Share of the pixels of the middle third of the screen that differ.
  static float ChangedMiddle(const core::Image& a, const core::Image& b) {
    int changed = 0, total = 0;
    for (int y = a.height / 3; y < 2 * a.height / 3; ++y)
      for (int x = a.width / 3; x < 2 * a.width / 3; ++x, ++total) {
        const uint8_t* p = &a.rgba[(static_cast<size_t>(y) * a.width + x) * 4];
        const uint8_t* q = &b.rgba[(static_cast<size_t>(y) * b.width + x) * 4];
        if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30) ++changed;
      }
    return total ? static_cast<float>(changed) / static_cast<float>(total) : 0.0f;
  }

  std::unique_ptr<render::Window> window;
  render::RenderSystem* system = nullptr;
  game::ui::UIManager* hud = nullptr;
};

TEST_F(PhoneViewGl, ThePhoneCoversTheMiddleAndEachAppDrawsItsOwnScreen) {
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(hud->phone);
  auto* phone = hud->phone->GetComponent<game::economy::IDude>();
  ASSERT_NE(phone, nullptr);
  core::ImagePtr city = Picture("city.png");
  hud->ShowMobile(true);
  StepSeconds(1.0);
  core::ImagePtr home = Picture("phone_home.png");
  phone->Click_OpenCarApp(true);
  Step(2);
  core::ImagePtr cars = Picture("phone_cars.png");
  phone->Click_OpenCarApp(false);
  phone->Click_OpenGunShop(true);
  Step(2);
  core::ImagePtr guns = Picture("phone_guns.png");
  phone->Click_OpenGunShop(false);
  phone->Click_OpenCoinApp(true);
  Step(2);
  core::ImagePtr coins = Picture("phone_coins.png");
  ASSERT_TRUE(city && home && cars && guns && coins);
  EXPECT_GT(ChangedMiddle(*city, *home), 0.5f);
  EXPECT_GT(ChangedMiddle(*home, *cars), 0.05f);
  EXPECT_GT(ChangedMiddle(*cars, *guns), 0.05f);
  EXPECT_GT(ChangedMiddle(*guns, *coins), 0.05f);
}

}  // namespace
