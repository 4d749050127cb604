// The settings as a player sees them, drawn through GL in a hidden window:
// low and high quality and the shadow toggle change the picture of the city,
// and the resolution choice sets the size the frame is drawn at, windowed
// and full screen. The pictures go to SETTINGS_VIEW_DIR when it is set.
// Skips without a display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include <SDL2/SDL.h>

#include "app/FrameBridges.h"
#include "content/Content.h"
#include "game/ui/MenuUI.h"
#include "game/ui/MyPlayerPrefs.h"
#include "game/world/Loader.h"
#include "game/world/ProgressManager.h"
#include "game/world/SceneIndices.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/Host.h"
#include "platform/render/ImageFile.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "tests/game/ui/MenuWidgets.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace platform;
using namespace platform::core;
using game::world::Loader;
namespace fs = std::filesystem;

struct Picture {
  ImagePtr image;
  int visible = 0;
  double meanLight = 0;
};

class SettingsGl : public testing_support::TestWorld {
 protected:
  void SetUp() override { Open("en"); }
  void Open(const char* language) {
    if (!window) {
      render::WindowOptions options;
      options.hidden = false;  // shown, so resizes reach it as on a desktop (the virtual server shows nothing)
      options.vsync = false;
      window = render::Window::Create("settings", 960, 540, options);
    }
    if (!window) GTEST_SKIP() << "no display";
    host::Host::Current().Install(std::make_unique<host::DesktopHost>(engine(), host::DesktopHostSettings{}));
    content::ContentSettings settings;
    settings.language = language;
    content::RegisterContent(engine(), settings);
    // As the desktop app: resolution requests resize the window.
    app::RouteResolutionToWindow(engine().device(), *window);
    renderer = &engine().System<render::RenderSystem>();
    engine().System<app::OverlayFeed>();
    Draw(true);
    if (!renderer->hasGraphics()) GTEST_SKIP() << "no GL";
    graphics = true;
    Draw(false);  // software drawing is slow: only the frames looked at are drawn
    const char* dir = std::getenv("SETTINGS_VIEW_DIR");
    folder = dir ? fs::path(dir) : fs::temp_directory_path() / ("settings-view-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // The display's own size is the native one, as the app finds it.
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
      engine().device().nativeResolution = {mode.w, mode.h, mode.refresh_rate};
    // A returning player: the first-entry tutorial stays closed, the city is in view.
    Prefs::SetInt(game::ui::MyPlayerPrefs::SessionCount, 1);
    engine().LoadScene(0);
    ASSERT_TRUE(WaitFor([&] { return engine().activeSceneIndex() == game::world::kMenuScene; }, 5.0));
    Step(2);
  }
  void TearDown() override {
    if (renderer) renderer->AttachWindow(nullptr);
    TestWorld::TearDown();
    window.reset();
    if (!std::getenv("SETTINGS_VIEW_DIR") && !folder.empty()) fs::remove_all(folder);
  }
  void Draw(bool on) { renderer->AttachWindow(on ? window.get() : nullptr); }
  bool WaitFor(const std::function<bool()>& done, double limit) {
    double start = Time::unscaledTime();
    while (!done() && Time::unscaledTime() - start < limit) Step();
    return done();
  }
  void Press(const std::string& name) {
    ASSERT_NO_FATAL_FAILURE(menu_widgets::PressButton(engine(), name));
    Step();
  }
  template <class T>
  T& Widget(const std::string& name) {
    return menu_widgets::Widget<T>(engine(), name);
  }
  // The app pumps the window's events every frame; a resize reaches the
  // drawable size through them.
  static void PumpWindowEvents() {
    for (int i = 0; i < 10; ++i) {
      SDL_PumpEvents();
      SDL_Delay(5);
    }
  }
  // Draws two frames and keeps the last one as `name`.png.
  Picture Shoot(const std::string& name) {
    PumpWindowEvents();
    Draw(true);
    Step(2);
    Picture p;
    p.visible = renderer->stats().visibleRenderers;
    const std::string path = (folder / (name + ".png")).string();
    EXPECT_TRUE(renderer->SaveScreenshot(path));
    if (!keepDrawing) Draw(false);
    p.image = render::ImageFile::Load(path);
    if (!p.image) return p;
    double sum = 0;
    const size_t n = static_cast<size_t>(p.image->width) * p.image->height;
    for (size_t i = 0; i < n; ++i) {
      const uint8_t* c = &p.image->rgba[i * 4];
      sum += 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
    }
    p.meanLight = sum / static_cast<double>(n);
    return p;
  }
  // The share of pixels that differ clearly between two pictures of one size.
  static double Difference(const Picture& a, const Picture& b) {
    if (!a.image || !b.image || a.image->rgba.size() != b.image->rgba.size()) return 1.0;
    size_t differing = 0, n = a.image->rgba.size() / 4;
    for (size_t i = 0; i < n; ++i) {
      int d = 0;
      for (int k = 0; k < 3; ++k) d += std::abs(a.image->rgba[i * 4 + k] - b.image->rgba[i * 4 + k]);
      differing += d > 24 ? 1 : 0;
    }
    return static_cast<double>(differing) / static_cast<double>(n);
  }
  // From the menu: the settings chosen through the panel, then the city.
  Picture CityWith(int quality, bool shadows, const std::string& name) {
    Press("SettingsButton");
    StepSeconds(0.5);
    Press(std::string("Quality") + (quality == 1 ? "Low" : quality == 2 ? "Medium" : "High"));
    Widget<ui::Toggle>("ShadowToggle").SetIsOn(shadows);
    Press("SettingsBack");
    StepSeconds(0.5);
    Press("PlayButton");
    EXPECT_TRUE(WaitFor([&] { return engine().activeSceneIndex() == game::world::kCityScene; }, 8.0));
    EXPECT_TRUE(WaitFor([&] { return !Loader::Instance()->IsLoading; }, 3.0));
    StepSeconds(1.2);  // the draw distances of the quality are in place
    Picture p = Shoot(name);
    Press("PauseButton");
    Press("MainMenuButton");
    EXPECT_TRUE(WaitFor([&] { return engine().activeSceneIndex() == game::world::kMenuScene; }, 8.0));
    Step(2);
    return p;
  }

  std::unique_ptr<render::Window> window;
  render::RenderSystem* renderer = nullptr;
  fs::path folder;
  bool keepDrawing = false;
  bool graphics = false;
};

TEST_F(SettingsGl, QualityAndShadowsChangeThePictureOfTheCity) {
  Picture low = CityWith(1, false, "city-low");
  Picture high = CityWith(3, false, "city-high");
  Picture shaded = CityWith(3, true, "city-high-shadows");
  ASSERT_TRUE(low.image && high.image && shaded.image);
  EXPECT_LT(low.visible, high.visible) << "low quality draws fewer things";
  EXPECT_GT(Difference(low, high), 0.005) << "and it shows";
  EXPECT_GT(Difference(high, shaded), 0.01) << "shadows fall on the street";
  EXPECT_LT(shaded.meanLight, high.meanLight) << "shadows darken the picture";
}

TEST_F(SettingsGl, TheResolutionChoiceSetsTheSizeOfTheFrame) {
  const Vec2 native = game::world::ProgressManager::Instance()->maxRes;
  keepDrawing = true;  // the renderer takes the resolution requests to its window
  Draw(true);
  Press("SettingsButton");
  StepSeconds(0.5);
  for (int option : {1, 0, 2}) {
    SCOPED_TRACE(option);
    Widget<ui::Slider>("ResSlider").SetValue(static_cast<float>(option));
    Press("SettingsBack");  // closing applies the slider
    StepSeconds(0.3);
    const Vec2 want = game::ui::MenuUI::ResolutionFor(native, option);
    Picture p = Shoot("menu-resolution-" + std::to_string(option));
    ASSERT_TRUE(p.image);
    EXPECT_EQ(p.image->width, static_cast<int>(want.x));
    EXPECT_EQ(p.image->height, static_cast<int>(want.y));
    EXPECT_EQ(Screen::width(), static_cast<int>(want.x)) << "the game's screen is the window's drawable";
    Press("SettingsButton");
    StepSeconds(0.5);
  }
  // On a phone the renderer takes the request as it is, full screen: the
  // window fills the display, the frame is drawn at the size asked for and
  // stretched over it.
  engine().device().onResolutionRequest = nullptr;
  Draw(false);
  Draw(true);  // attaching routes the requests to the renderer's window
  Screen::SetResolution(480, 270, true);
  Picture phone = Shoot("menu-full-screen");
  ASSERT_TRUE(phone.image);
  EXPECT_EQ(phone.image->width, 480);
  EXPECT_EQ(phone.image->height, 270);
  EXPECT_EQ(window->renderSize().width, 480);
  EXPECT_GE(Screen::width(), 480) << "input and the canvas keep the display's size";
  Screen::SetResolution(960, 540, false);
}

// A run sized by --width/--height keeps its window, and the game's screen
// stays the window's drawable even in the frame of the request.
TEST_F(SettingsGl, AKeptWindowSizeKeepsTheScreenSizeToo) {
  const auto drawable = window->drawableSize();
  app::KeepWindowSize(engine().device(), *window, 960, 540);
  Screen::SetResolution(480, 270, false);
  EXPECT_EQ(Screen::width(), drawable.width);
  EXPECT_EQ(Screen::height(), drawable.height);
  EXPECT_EQ(window->drawableSize().width, drawable.width) << "the window is left alone";
  engine().device().onResolutionRequest = nullptr;
}

// The same settings panel drawn in each language: the texts change, the
// layout holds (the pictures are kept for a look).
// Each tab shows its own page in the same panel.
TEST_F(SettingsGl, EachTabShowsItsOwnPage) {
  Press("SettingsButton");
  StepSeconds(0.5);
  Picture general = Shoot("settings-general");
  Press("ControlsTab");
  Picture controls = Shoot("settings-controls");
  Press("SoundTab");
  Picture sound = Shoot("settings-sound");
  ASSERT_TRUE(general.image && controls.image && sound.image);
  for (auto [a, b, what] : {std::tuple{&general, &controls, "general and controls"},
                            std::tuple{&general, &sound, "general and sound"},
                            std::tuple{&controls, &sound, "controls and sound"}}) {
    const double differ = Difference(*a, *b);
    EXPECT_GT(differ, 0.002) << what;
    EXPECT_LT(differ, 0.2) << what << ": the same panel, not another screen";
  }
}

TEST_F(SettingsGl, TheSettingsPanelIsDrawnInTheRunsLanguage) {
  Press("SettingsButton");
  StepSeconds(0.5);
  Picture english = Shoot("settings-en");
  // A second run, in Chinese, on a fresh engine.
  renderer->AttachWindow(nullptr);
  RestartEngine();
  Open("zh");
  if (!graphics) return;
  Press("SettingsButton");
  StepSeconds(0.5);
  Picture chinese = Shoot("settings-zh");
  ASSERT_TRUE(english.image && chinese.image);
  const double differ = Difference(english, chinese);
  EXPECT_GT(differ, 0.002) << "the labels read differently";
  EXPECT_LT(differ, 0.2) << "the same panel, not another screen";
}

// The touch layout editor, opened from the controls page, covers the menu
// with the stand-ins and its tool bar, both sets in turn; done brings the
// controls page back.
TEST_F(SettingsGl, TheTouchLayoutEditorCoversTheMenuAndDoneBringsThePageBack) {
  Press("SettingsButton");
  StepSeconds(0.5);
  Press("ControlsTab");
  Picture controls = Shoot("settings-controls-page");
  Press("TouchLayoutButton");
  Picture foot = Shoot("touch-layout-foot");
  Press("EditCarButton");
  Picture car = Shoot("touch-layout-car");
  Press("LayoutDoneButton");
  Picture back = Shoot("settings-controls-again");
  ASSERT_TRUE(controls.image && foot.image && car.image && back.image);
  EXPECT_GT(Difference(controls, foot), 0.3) << "the editor covers the menu";
  EXPECT_GT(Difference(foot, car), 0.01) << "the driving set is another set of stand-ins";
  // The menu behind sways slowly, so the two pictures of the page differ a
  // little.
  EXPECT_LT(Difference(controls, back), 0.1) << "done brings the controls page back";
}

}  // namespace
