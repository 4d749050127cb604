// A screenshot tour of the city through real GL (Mesa under a virtual X
// server): at a few fixed spots the frame must show a real picture, not a
// blank or flat one, within a bounded number of draw calls. Skips without a
// display. Set CITY_TOUR_DIR to keep the pictures.
#include "tests/content/CityWorld.h"

#include "content/city/OverviewCamera.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageFile.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "tests/support/HiddenView.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

using namespace platform;

namespace {

struct Spot {
  const char* name;
  Vec3 position;   // world
  Vec3 euler;      // camera pitch, yaw, roll in degrees
  bool fromSpawn;  // position is an offset from the player's spawn
};

class CityGlTour : public city_test::CityWorld {
 protected:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 360;
  void SetUp() override {
    const std::string why =
        testing_support::OpenHiddenView(engine(), "city tour", kWidth, kHeight, window, system);
    if (!why.empty()) GTEST_SKIP() << why;
  }
  void TearDown() override {
    if (system) system->AttachWindow(nullptr);
    CityWorld::TearDown();
    window.reset();
  }
  std::unique_ptr<render::Window> window;
  render::RenderSystem* system = nullptr;
};

}  // namespace

TEST_F(CityGlTour, EverySpotShowsTheCity) {
  LoadCity();
  auto* cam = city().overviewCamera->GetComponent<render::Camera>();
  ASSERT_TRUE(cam && cam->enabled());
  cam->gameObject().GetComponent<content::city::OverviewCamera>()->orbit = false;
  const Spot spots[] = {
      {"street", {0, 1.7f, 0}, {4, 10, 0}, true},           // at the spawn, the gun shop across the street
      {"shop", {0, 1.7f, 14.0f}, {8, 0, 0}, true},          // inside the shop: counter and displays
      {"avenue", {-140, 2.0f, -1.75f}, {3, 90, 0}, false},  // down the street z = 0 towards the raised east
      {"park", {-150, 22.0f, 8}, {24, 55, 0}, false},       // over the park
      {"uptown", {150, 30.0f, -190}, {12, 0, 0}, false},    // up the raised district's street
      {"lot", {-10, 10.0f, -95}, {18, 100, 0}, false},      // the stunt lot with its ramps
      {"garage", {-3, 2.5f, -58}, {6, 50, 0}, false},       // the garage's open door from the street
  };
  const char* keep = std::getenv("CITY_TOUR_DIR");
  if (keep) render::ImageFile::SavePng(*city().mapImage, (std::filesystem::path(keep) / "city_map.png").string());
  for (const Spot& s : spots) {
    SCOPED_TRACE(s.name);
    cam->transform().SetPosition(s.fromSpawn ? city().playerSpawn + s.position : s.position);
    cam->transform().SetEulerAngles(s.euler);
    Step(2);
    const auto& stats = system->stats();
    std::printf("%-8s draw calls %d, batches %d, triangles %d, visible %d\n", s.name, stats.drawCalls, stats.batches,
                stats.triangles, stats.visibleRenderers);
    EXPECT_GT(system->stats().drawCalls, 5);
    EXPECT_LT(system->stats().drawCalls, 400);
    std::string path = (std::filesystem::path(dataDir.path()) / (std::string(s.name) + ".png")).string();
    ASSERT_TRUE(system->SaveScreenshot(path));
    if (keep)
      std::filesystem::copy_file(path, std::filesystem::path(keep) / (std::string("city_") + s.name + ".png"),
                                 std::filesystem::copy_options::overwrite_existing);
    core::ImagePtr shot = render::ImageFile::Load(path);
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->width, kWidth);
    std::set<int> colours;
    double sum = 0, sumSq = 0;
    const size_t n = static_cast<size_t>(shot->width) * shot->height;
    for (size_t i = 0; i < n; ++i) {
      const uint8_t* p = &shot->rgba[i * 4];
      colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
      double l = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
      sum += l;
      sumSq += l * l;
    }
    double mean = sum / static_cast<double>(n);
    double deviation = std::sqrt(std::max(0.0, sumSq / static_cast<double>(n) - mean * mean));
    EXPECT_GT(colours.size(), 150u);
    EXPECT_GT(deviation, 12.0);
  }
}
