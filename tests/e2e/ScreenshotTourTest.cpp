// The screenshot tour: the bot plays through the game with a real GL window
// (Mesa under a virtual X server) and keeps a picture of every stop: the
// menu, the loading screen, the city on foot, aiming, the map, the phone,
// the pause menu and driving. Each picture must show something (many
// colours, a spread of brightness), not a blank or flat frame. The PNGs go
// to the folder named by E2E_TOUR_DIR, else to "tour" in the working folder
// (CTest's: the test's build folder). Skips without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "app/FrameBridges.h"
#include "game/vehicles/MobileInputGet.h"
#include "game/world/GameManager.h"
#include "game/world/Loader.h"
#include "game/world/SceneIndices.h"
#include "platform/core/Transform.h"
#include "platform/render/ImageFile.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "tests/e2e/Road.h"
#include "tests/e2e/RoadTools.h"

namespace e2e {
namespace {

using platform::input::KeyCode;
namespace fs = std::filesystem;

class ScreenshotTour : public Road {
 protected:
  static constexpr int kWidth = 960;
  static constexpr int kHeight = 540;

  void SetUp() override {
    platform::render::WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    window = platform::render::Window::Create("tour", kWidth, kHeight, options);
    if (!window) GTEST_SKIP() << "no display";
    BotOptions bo;
    bo.width = kWidth;
    bo.height = kHeight;
    Start(bo);
    StoreReturningPlayer(2500);
    render = &bot->engine().System<platform::render::RenderSystem>();
    bot->engine().System<app::OverlayFeed>();
    Draw(true);
    if (!render->hasGraphics()) GTEST_SKIP() << "no GL";
    const char* dir = std::getenv("E2E_TOUR_DIR");
    folder = dir ? fs::path(dir) : fs::current_path() / "tour";
    fs::create_directories(folder);
  }
  void TearDown() override {
    if (render) render->AttachWindow(nullptr);
    bot.reset();
    window.reset();
  }
  // Drawing is slow in software; long walks run without it.
  void Draw(bool on) { render->AttachWindow(on ? window.get() : nullptr); }

  // Draws a frame, saves it as `name`.png and checks it is a real picture.
  void Shot(const std::string& name) {
    SCOPED_TRACE(name);
    bot->Step(2);
    const std::string path = (folder / (name + ".png")).string();
    ASSERT_TRUE(render->SaveScreenshot(path));
    platform::core::ImagePtr img = platform::render::ImageFile::Load(path);
    ASSERT_NE(img, nullptr);
    ASSERT_GT(img->width, 0);
    std::set<int> colours;
    double sum = 0, sumSq = 0;
    const size_t n = static_cast<size_t>(img->width) * img->height;
    for (size_t i = 0; i < n; ++i) {
      const uint8_t* p = &img->rgba[i * 4];
      colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
      const double l = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
      sum += l;
      sumSq += l * l;
    }
    const double mean = sum / static_cast<double>(n);
    const double deviation = std::sqrt(std::max(0.0, sumSq / static_cast<double>(n) - mean * mean));
    EXPECT_GT(colours.size(), 60u) << "a picture, not a flat frame";
    EXPECT_GT(deviation, 8.0) << "light and dark parts";
  }

  std::unique_ptr<platform::render::Window> window;
  platform::render::RenderSystem* render = nullptr;
  fs::path folder;
};

TEST_F(ScreenshotTour, EveryStopShowsAPicture) {
  ASSERT_TRUE(bot->ReachMenu());
  bot->StepSeconds(1.0);
  Shot("menu");

  ASSERT_TRUE(bot->Tap("PlayButton"));
  bot->StepSeconds(0.8);
  Shot("loading");

  ASSERT_TRUE(bot->WaitForScene(game::world::kCityScene, 8.0));
  auto* loader = game::world::Loader::Instance();
  ASSERT_TRUE(!loader || bot->WaitFor([&] { return !loader->IsLoading; }, 2.0));
  bot->StepSeconds(1.5);
  Shot("city");

  ASSERT_TRUE(TakeUp(*bot, false)) << "the starter gun in hand";
  bot->Press(KeyCode::Z);
  bot->StepSeconds(0.6);
  Shot("aiming");
  bot->Press(KeyCode::Z);
  bot->StepSeconds(0.4);

  bot->Press(KeyCode::M);
  bot->Step(5);
  Shot("map");
  bot->Press(KeyCode::M);
  bot->Step(5);

  bot->Press(KeyCode::P);
  bot->StepSeconds(1.0);
  Shot("phone");
  // A car ordered on the phone to drive later.
  const auto before = bot->engine().FindObjectsOfType<game::vehicles::MobileInputGet>(true);
  ASSERT_TRUE(bot->Tap("App Phone Cars"));
  bot->Step(10);
  ASSERT_TRUE(bot->Tap("Car Phone Car Lambo"));
  bot->Press(KeyCode::P);
  bot->StepSeconds(2.0);
  game::vehicles::MobileInputGet* ordered = nullptr;
  for (auto* car : bot->engine().FindObjectsOfType<game::vehicles::MobileInputGet>(true))
    if (std::find(before.begin(), before.end(), car) == before.end()) ordered = car;
  ASSERT_NE(ordered, nullptr) << "the ordered car arrives";

  bot->Press(KeyCode::Escape);
  bot->StepSeconds(0.5);
  Shot("pause");
  bot->Press(KeyCode::Escape);
  bot->StepSeconds(0.5);

  // Into the ordered car and away.
  Draw(false);
  auto& car = *ordered;
  ASSERT_NE(DoorOf(car), nullptr);
  ASSERT_TRUE(bot->WalkPathTo(DoorOf(car)->transform().position(), 2.5f, 40.0));
  // The car stands still on its handbrake: come to the door along its side,
  // not straight across its body. Try the point beside the door, then the
  // ones beside the car's back and front corners on the door's side.
  const platform::Vec3 ahead = car.transform().forward();
  const platform::Vec3 beside = DoorOf(car)->transform().position() - car.transform().right() * 1.0f;
  bool in = false;
  for (float along : {0.0f, -3.5f, 3.5f}) {
    if (!bot->WalkPathTo(beside + ahead * along, 0.5f, 15.0)) continue;
    if (along != 0.0f && !bot->WalkTo(beside, 0.5f, 8.0)) continue;
    if ((in = WalkIntoDoor(*bot, car, 5.0))) break;
  }
  ASSERT_TRUE(in || WalkIntoDoor(*bot, car, 10.0));
  bot->Press(KeyCode::F);
  ASSERT_TRUE(game::world::GameManager::Instance()->InTheCar);
  bot->Hold(KeyCode::W, 1.5);
  Draw(true);
  bot->KeyDown(KeyCode::W);
  bot->StepSeconds(0.3);
  Shot("driving");
  bot->KeyUp(KeyCode::W);
}

}  // namespace
}  // namespace e2e
