// Driving in the city through real GL (Mesa under a virtual X server): an
// ordered car is dropped in front of the player, entered and driven from the
// pad's keyboard feed; the chase camera's picture must be a real one and the
// driving controls must be up. Skips without a display. Set CITY_CARS_DIR to
// keep the pictures.
#include "content/Content.h"
#include "content/scenes/CityParts.h"
#include "game/player/Look.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"
#include "game/vehicles/CameraControl.h"
#include "game/vehicles/MobileInputGet.h"
#include "game/world/FxManager.h"
#include "game/world/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/ImageFile.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/HiddenView.h"
#include "tests/support/TestWorld.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

using namespace platform;
using namespace platform::core;

namespace {

class CityCarsGl : public testing_support::TestWorld {
 protected:
  static constexpr int kWidth = 960;
  static constexpr int kHeight = 540;
  void SetUp() override {
    const std::string why =
        testing_support::OpenHiddenView(engine(), "city cars", kWidth, kHeight, window, system);
    if (!why.empty()) GTEST_SKIP() << why;
    engine().device().screenWidth = kWidth;
    engine().device().screenHeight = kHeight;
    engine().System<ui::UiSystem>();
  }
  void TearDown() override {
    if (system) system->AttachWindow(nullptr);
    TestWorld::TearDown();
    window.reset();
  }

  // Saves the frame; true when it is a real picture (many colours, contrast).
  bool Shot(const std::string& name) {
    // The HUD drawn over the frame, as the app does.
    system->SetOverlay(engine().System<ui::UiSystem>().drawList());
    Step();
    const std::string path = (std::filesystem::path(dataDir.path()) / (name + ".png")).string();
    if (!system->SaveScreenshot(path)) return false;
    if (const char* keep = std::getenv("CITY_CARS_DIR"))
      std::filesystem::copy_file(path, std::filesystem::path(keep) / (name + ".png"),
                                 std::filesystem::copy_options::overwrite_existing);
    ImagePtr shot = render::ImageFile::Load(path);
    if (!shot) return false;
    std::set<int> colours;
    double sum = 0, sumSq = 0;
    const size_t n = static_cast<size_t>(shot->width) * shot->height;
    for (size_t i = 0; i < n; ++i) {
      const uint8_t* p = &shot->rgba[i * 4];
      colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
      const double l = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
      sum += l;
      sumSq += l * l;
    }
    const double mean = sum / static_cast<double>(n);
    return colours.size() > 150u && std::sqrt(std::max(0.0, sumSq / static_cast<double>(n) - mean * mean)) > 12.0;
  }

  std::unique_ptr<render::Window> window;
  render::RenderSystem* system = nullptr;
};

}  // namespace

TEST_F(CityCarsGl, AnOrderedCarIsDrivenThroughTheCity) {
  Prefs::SetInt("SC", 3);  // a returning player: no tutorial over the picture
  content::RegisterContent(engine());
  engine().LoadScene(3);
  Step(3);
  auto* gm = game::world::GameManager::Instance();
  auto* hud = game::ui::UIManager::Instance();
  ASSERT_NE(gm, nullptr);
  ASSERT_NE(hud, nullptr);
  // The hypercar is ordered, then set down on the middle of the nearest
  // street, along it (an ordered car keeps its own heading wherever the
  // player stands; the picture wants a road ahead).
  gm->OrderBuggati();
  gm->SpawnOrderedCar();
  game::vehicles::MobileInputGet* car = nullptr;
  for (auto* input : engine().FindObjectsOfType<game::vehicles::MobileInputGet>())
    if (!car ||
        gm->DistanceFromPlayer(input->transform().position()) < gm->DistanceFromPlayer(car->transform().position()))
      car = input;
  ASSERT_NE(car, nullptr);
  const auto& road = content::CurrentCityLayout().roadSamples;
  ASSERT_GT(road.size(), 2u);
  size_t best = 0;
  for (size_t i = 0; i + 1 < road.size(); ++i)
    if (gm->DistanceFromPlayer(road[i]) < gm->DistanceFromPlayer(road[best])) best = i;
  const Vec3 along = glm::normalize(road[best + 1] - road[best]);
  const float yaw = glm::degrees(std::atan2(along.x, along.z));
  car->transform().SetPositionAndRotation(road[best] + Vec3(0.0f, 1.5f, 0.0f), QuatFromEuler(Vec3(0.0f, yaw, 0.0f)));
  auto* fx = game::world::FxManager::Instance();
  ASSERT_TRUE(fx && fx->look);
  gm->player->transform().SetPosition(road[best] - along * 7.0f + Vec3(0.0f, 1.0f, 0.0f));
  fx->look->SetYaw(yaw);
  StepSeconds(2.5);
  EXPECT_TRUE(Shot("cars_ordered"));

  gm->carToDrive = RefTo(car);
  gm->EnterOrExitCar();
  ASSERT_TRUE(gm->InTheCar);
  auto& in = engine().System<input::InputSystem>().UseScripted();
  in.KeyDown(input::KeyCode::W);
  StepSeconds(2.0);
  in.KeyDown(input::KeyCode::LeftShift);
  StepSeconds(0.5);
  EXPECT_TRUE(hud->CarControls && hud->CarControls->activeInHierarchy());
  EXPECT_TRUE(Shot("cars_driving"));
  in.KeyUp(input::KeyCode::LeftShift);
  in.KeyDown(input::KeyCode::C);
  Step(10);
  EXPECT_TRUE(Shot("cars_look_back"));
  in.KeyUp(input::KeyCode::C);
  in.KeyUp(input::KeyCode::W);
  Step(10);
  gm->EnterOrExitCar();
  Step(30);
  EXPECT_FALSE(gm->InTheCar);
  EXPECT_TRUE(Shot("cars_left"));
}
