// The settings chosen in the real menu reach the real city, and the way
// round (menu, Play, loading screen, city, pause, main menu, change a
// setting, Play again) leaves no object behind and writes no complaint to
// the log. Headless, through the content scenes, with explicit time steps.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/menu/QualityLevels.h"
#include "game/player/Look.h"
#include "game/ui/MenuUI.h"
#include "game/ui/MyPlayerPrefs.h"
#include "game/ui/UIManager.h"
#include "game/world/LayerCullTable.h"
#include "game/world/Loader.h"
#include "game/world/ProgressManager.h"
#include "game/world/SceneIndices.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/Host.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/ui/Label.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "tests/game/ui/MenuWidgets.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace platform;
using namespace platform::core;
using game::ui::MenuUI;
using game::ui::MyPlayerPrefs;
using game::world::Loader;
using game::world::ProgressManager;
using platform::render::RenderSettings;
using platform::render::ShadowQuality;

class SettingsFlow : public testing_support::TestWorld {
 protected:
  virtual const char* Language() const { return "en"; }
  void SetUp() override {
    engine().device().systemMemoryMB = 3000;  // medium quality, shadows off by default
    host::Host::Current().Install(std::make_unique<host::DesktopHost>(engine(), host::DesktopHostSettings{}));
    content::ContentSettings settings;
    settings.language = Language();
    content::RegisterContent(engine(), settings);
    engine().LoadScene(0);
    ASSERT_TRUE(WaitForScene(game::world::kMenuScene));
    Step(2);
  }

  bool WaitForScene(int index, double limit = 10.0) {
    double start = Time::unscaledTime();
    while (engine().activeSceneIndex() != index && Time::unscaledTime() - start < limit) Step();
    return engine().activeSceneIndex() == index;
  }
  bool WaitUntilUp(double limit = 3.0) {
    double start = Time::unscaledTime();
    while (Loader::Instance()->IsLoading && Time::unscaledTime() - start < limit) Step();
    return !Loader::Instance()->IsLoading;
  }
  void Press(const std::string& name) {
    ASSERT_NO_FATAL_FAILURE(menu_widgets::PressButton(engine(), name));
    Step();
  }
  template <class T>
  T& Widget(const std::string& name) {
    return menu_widgets::Widget<T>(engine(), name);
  }
  // Play, through the loading screen, into the city with its first second gone.
  void EnterCity() {
    Press("PlayButton");
    ASSERT_TRUE(Loader::Instance()->IsLoading);
    ASSERT_TRUE(WaitForScene(game::world::kCityScene));
    ASSERT_TRUE(WaitUntilUp());
  }
  // The pause menu's way back.
  void BackToMenu() {
    Press("PauseButton");
    Press("MainMenuButton");
    ASSERT_TRUE(WaitForScene(game::world::kMenuScene));
    ASSERT_TRUE(WaitUntilUp());
  }
  // Every line that reads like a fault.
  std::vector<std::string> Complaints() const {
    static const char* kWords[] = {"error",   "fail",    "refused",   "missing",
                                   "cannot", "invalid", "not found", "no camera"};
    std::vector<std::string> found;
    for (const auto& line : log.lines()) {
      std::string lower = line;
      for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      for (const char* w : kWords)
        if (lower.find(w) != std::string::npos) {
          found.push_back(line);
          break;
        }
    }
    return found;
  }
  render::Camera& CityCamera() {
    auto* table = engine().FindObjectOfType<game::world::LayerCullTable>();
    auto* camera = table ? table->gameObject().GetComponent<render::Camera>() : nullptr;
    if (!camera) throw std::runtime_error("no camera with draw distances in the city");
    return *camera;
  }
  size_t Objects() { return engine().objects().size(); }
  content::menu::QualityLevels& Levels() { return engine().System<content::menu::QualityLevels>(); }
  int Visible() { return engine().System<render::RenderSystem>().stats().visibleRenderers; }
};

TEST_F(SettingsFlow, TheChosenSettingsReachTheCityAndComeBackAfterTheWayRound) {
  // First start on 3000 MB: medium quality, shadows off, no counter.
  EXPECT_EQ(Prefs::GetInt(MyPlayerPrefs::Quality), 2);
  EXPECT_EQ(RenderSettings::Current().shadows, ShadowQuality::Disable);

  EnterCity();
  StepSeconds(1.1);  // the draw-distance pass after the quality record
  const size_t cityObjectsAtEntry = Objects();
  const float mediumFar = CityCamera().farClipPlane;
  const int mediumVisible = Visible();
  EXPECT_EQ(Quality::level(), 7);
  EXPECT_EQ(RenderSettings::Current().shadows, ShadowQuality::Disable);
  const float cityShadowReach = Levels().sceneShadowDistance();
  EXPECT_FLOAT_EQ(RenderSettings::Current().shadowDistance, cityShadowReach * Levels().LookFor(7).shadowReach);
  EXPECT_FALSE(engine().Find("FpsText")) << "the counter is off";
  ASSERT_NE(engine().FindObjectOfType<game::player::Look>(), nullptr);
  EXPECT_FLOAT_EQ(engine().FindObjectOfType<game::player::Look>()->sensitivity, 12.5f);

  BackToMenu();
  // From here on every service made on first use exists.
  const size_t menuObjects = Objects();

  // The player picks low quality, shadows and the counter on, a quicker look.
  Press("SettingsButton");
  StepSeconds(0.5);  // the panel fades in
  Press("QualityLow");
  Widget<ui::Toggle>("ShadowToggle").SetIsOn(true);
  Widget<ui::Toggle>("FpsToggle").SetIsOn(true);
  Widget<ui::Slider>("SenSlider").SetValue(20.0f);
  Press("SettingsBack");
  StepSeconds(0.5);
  EXPECT_EQ(Quality::level(), 6);
  EXPECT_EQ(RenderSettings::Current().shadows, ShadowQuality::HardOnly);

  EnterCity();
  StepSeconds(1.1);
  EXPECT_LT(CityCamera().farClipPlane, mediumFar) << "low quality draws less of the city";
  EXPECT_LT(Visible(), mediumVisible);
  EXPECT_FLOAT_EQ(Levels().sceneShadowDistance(), cityShadowReach) << "the city's own reach, never compounded";
  EXPECT_FLOAT_EQ(RenderSettings::Current().shadowDistance, cityShadowReach * Levels().LookFor(6).shadowReach);
  EXPECT_EQ(RenderSettings::Current().shadows, ShadowQuality::HardOnly);
  ASSERT_TRUE(engine().Find("FpsText")) << "the counter shows";
  EXPECT_NE(Widget<ui::Label>("FpsText").text(), "") << "and counts";
  EXPECT_FLOAT_EQ(engine().FindObjectOfType<game::player::Look>()->sensitivity, 20.0f);
  EXPECT_NEAR(static_cast<double>(Objects()), static_cast<double>(cityObjectsAtEntry),
              static_cast<double>(cityObjectsAtEntry) * 0.1)
      << "the second city is the size of the first";

  BackToMenu();
  EXPECT_EQ(Objects(), menuObjects) << "nothing of the city stays behind";
  // The menu reads back what the player chose.
  EXPECT_TRUE(Widget<ui::Toggle>("ShadowToggle").isOn());
  EXPECT_TRUE(Widget<ui::Toggle>("FpsToggle").isOn());
  EXPECT_FLOAT_EQ(Widget<ui::Slider>("SenSlider").value(), 20.0f);
  EXPECT_EQ(Quality::level(), 6);
  EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

// Where a resolution request goes: windowed, the window takes the size;
// full screen (a phone), the window keeps the display's size and the frame
// is drawn at the size asked for, never larger than the display.
TEST(ResolutionRequests, FullScreenDrawsAtTheRequestedSizeWindowedResizes) {
  auto window = render::Window::CreateHeadless(1280, 720);
  ASSERT_NE(window, nullptr);
  struct Case {
    int width, height;
    bool fullScreen;
    render::WindowSize drawable, frame;
  };
  const Case cases[] = {
      {960, 540, true, {1280, 720}, {960, 540}},
      {2000, 1500, true, {1280, 720}, {1280, 720}},
      {640, 360, false, {640, 360}, {640, 360}},
      {0, 360, true, {640, 360}, {640, 360}},  // refused: nothing changes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.fullScreen ? " full" : ""));
    window->SetSize(c.width, c.height, c.fullScreen);
    EXPECT_EQ(window->drawableSize().width, c.drawable.width);
    EXPECT_EQ(window->drawableSize().height, c.drawable.height);
    EXPECT_EQ(window->renderSize().width, c.frame.width);
    EXPECT_EQ(window->renderSize().height, c.frame.height);
  }
}

// A run in Chinese shows no English text anywhere the player can see: the
// menu, its settings panel and data pop-up, the city's display.
class SettingsFlowInChinese : public SettingsFlow {
 protected:
  const char* Language() const override { return "zh"; }
  // The shown labels that hold Latin letters and no Chinese at all (key
  // names such as "Esc" inside a Chinese sentence are fine), beyond the
  // texts that stay as they are in every language.
  std::vector<std::string> EnglishLabels() {
    static const char* kKept[] = {"CITY", "FPS", " x "};
    std::vector<std::string> found;
    for (auto* label : engine().FindObjectsOfType<ui::Label>()) {
      std::string text = label->text();
      for (const char* k : kKept)
        for (size_t at; (at = text.find(k)) != std::string::npos;) text.erase(at, std::string(k).size());
      bool latin = false, chinese = false;
      for (unsigned char c : text) {
        latin = latin || std::isalpha(c);
        chinese = chinese || c >= 0xE3;  // lead byte of the CJK blocks in UTF-8
      }
      if (latin && !chinese) found.push_back(label->gameObject().name() + ": " + label->text());
    }
    return found;
  }
};

TEST_F(SettingsFlowInChinese, EveryShownLabelOfMenuAndCityIsChinese) {
  EXPECT_EQ(EnglishLabels(), std::vector<std::string>{});
  Press("SettingsButton");
  StepSeconds(0.5);
  Press("ClearDataButton");
  EXPECT_EQ(EnglishLabels(), std::vector<std::string>{}) << "the settings panel and the pop-up";
  Press("ClearDataNo");
  Press("SettingsBack");
  StepSeconds(0.5);
  EnterCity();
  StepSeconds(1.0);
  EXPECT_EQ(EnglishLabels(), std::vector<std::string>{});
  Press("PauseButton");
  EXPECT_EQ(EnglishLabels(), std::vector<std::string>{}) << "the pause menu";
}

}  // namespace
