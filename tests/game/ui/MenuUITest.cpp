// MenuUI and MyPlayerPrefs on a small hand-built menu: the settings table
// with its memory-derived defaults, quality, resolution, sensitivity,
// shadows and frame rate, the panel refused while loading, Play and Exit,
// the dressing of the first frame and the social pages.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "game/ads/ADManager.h"
#include "game/ui/MenuUI.h"
#include "game/ui/MyPlayerPrefs.h"
#include "game/world/Loader.h"
#include "game/world/ProgressManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"
#include "platform/host/Host.h"
#include "platform/host/HostActivity.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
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

// Records each host call with whether a scene load was under way.
class LoadWatchingHost : public host::HostActivity {
 public:
  // One recorded call. The flag is copied at the moment of the call, so a test can later tell what
  // was going on then, even after the load has ended.
  struct Seen {
    std::string method;
    bool loading;
  };
  // The order of events is caught here: the loader is asked while the menu is still inside its own
  // method. With no loader in the world the call counts as not loading.
  host::CallResult Call(const std::string& method) override {
    auto* loader = Loader::Instance();
    seen.push_back({method, loader && loader->IsLoading});
    return host::CallResult::Done;
  }
  // Drops the three arguments and goes through the one-name overload, so a call of either kind
  // adds exactly one entry and the tests can compare the size of the list.
  host::CallResult Call(const std::string& method, const std::string&, const std::string&,
                        const std::string&) override {
    return Call(method);
  }
  std::string name() const override { return "watching"; }
  std::vector<Seen> seen;
};

// The raw pointers below own nothing: the installed host belongs to Host and the components to the
// engine, so they are good only while that world stands.
class MenuUITest : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    // The project's quality levels 0-8 (content sets the same count).
    engine().device().qualityNames = std::vector<std::string>(9, "Level");
    // The plain pointer has to be taken before the move, since the unique_ptr is empty once
    // Install has it.
    auto watching = std::make_unique<LoadWatchingHost>();
    host = watching.get();
    host::Host::Current().Install(std::move(watching));

    // The objects and the references between them are all set up before EndConstruction, so the
    // menu has its widgets by then.
    engine().BeginConstruction();
    auto& boot = engine().CreateObject("Boot");
    progress = &boot.AddComponent<ProgressManager>();
    loader = &boot.AddComponent<Loader>();
    auto& menuObject = engine().CreateObject("Menu");
    menu = &menuObject.AddComponent<MenuUI>();
    auto controller = std::make_shared<animation::AnimatorController>();
    // The panel's state lives in this animator parameter; showSettings() reads it back to tell
    // open from closed.
    controller->AddBool("ShowSettings");
    controller->AddState("Idle");
    menuObject.AddComponent<animation::Animator>().SetController(controller);
    shadow = &engine().CreateObject("Shadows").AddComponent<ui::Toggle>();
    fps = &engine().CreateObject("Fps").AddComponent<ui::Toggle>();
    res = &engine().CreateObject("Res").AddComponent<ui::Slider>();
    res->maxValue = 2.0f;  // not whole numbers: a slider caught between options
    sens = &engine().CreateObject("Sens").AddComponent<ui::Slider>();
    // The same two ends as kSensitivityLowest and kSensitivityHighest, which the range test below
    // finds to be 2 and 25.
    sens->minValue = 2.0f;
    sens->maxValue = 25.0f;
    marker = &engine().CreateObject("Marker").AddComponent<ui::RectTransform>();
    for (int i = 0; i < 3; ++i) {
      auto& b = engine().CreateObject("Back" + std::to_string(i));
      // The choices start switched off, so the first-frame test can count the active ones and know
      // that the menu switched them on.
      b.SetActive(false);
      menu->backs.push_back(RefTo(&b));
      auto& p = engine().CreateObject("Peeps" + std::to_string(i));
      p.SetActive(false);
      menu->peeps.push_back(RefTo(&p));
    }
    menu->shadowTGL = RefTo(shadow);
    menu->fpsToggle = RefTo(fps);
    menu->ResSlider = RefTo(res);
    menu->senSlider = RefTo(sens);
    menu->qualitySelecter = RefTo(marker);
    Ref<MenuUI> target = RefTo(menu);
    // The toggle's new value is ignored because SetShadows and SetFPS take no argument. Without
    // these two listeners a change of a toggle would not reach the menu, and the tests that flip
    // one would find nothing stored.
    shadow->onValueChanged.AddListener([target](bool) { target->SetShadows(); });
    fps->onValueChanged.AddListener([target](bool) { target->SetFPS(); });
    engine().EndConstruction();
    // Written last, so nothing that runs during construction can replace it. The expected widths
    // come from it: 1920 for option 0, 960 for option 1, 1440 for option 2.
    progress->maxRes = Vec2(1920, 1080);
  }
  bool showSettings() const { return menu->animator()->GetBool("ShowSettings"); }

  LoadWatchingHost* host = nullptr;
  ProgressManager* progress = nullptr;
  Loader* loader = nullptr;
  MenuUI* menu = nullptr;
  ui::Toggle* shadow = nullptr;
  ui::Toggle* fps = nullptr;
  ui::Slider* res = nullptr;
  ui::Slider* sens = nullptr;
  ui::RectTransform* marker = nullptr;
};

TEST_F(MenuUITest, FirstStartTakesItsDefaultsFromTheDeviceMemory) {
  struct Case {
    // quality is the menu's own number, 1 to 3, and engineLevel the project level it selects, five
    // higher: 1 gives 6, 2 gives 7, 3 gives 8.
    int memoryMB, quality, engineLevel;
    float multiplier, markerX;
    int shadow;
  };
  // The neighbours 2099 and 2100 pin the step from low to medium, 62999 and 63000 the one that
  // turns shadows on. The step to high is only known to lie above 3000 and not above 4200.
  const Case cases[] = {
      {2099, 1, 6, 0.5f, -187, 0}, {2100, 2, 7, 1.0f, 12, 0},   {3000, 2, 7, 1.0f, 12, 0},   {4200, 3, 8, 3.0f, 208, 0},
      {8000, 3, 8, 3.0f, 208, 0},  {62999, 3, 8, 3.0f, 208, 0}, {63000, 3, 8, 3.0f, 208, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.memoryMB);
    // LoadSettings stores the defaults it picks, and stored values win over the memory size.
    // Without this the second row would read back quality 1 from the first.
    Prefs::DeleteAll();
    engine().device().systemMemoryMB = c.memoryMB;
    menu->LoadSettings();
    EXPECT_EQ(Prefs::GetInt(MyPlayerPrefs::Quality, -1), c.quality);
    EXPECT_EQ(Quality::level(), c.engineLevel);
    EXPECT_EQ(progress->qualityLevel, c.quality);
    EXPECT_FLOAT_EQ(progress->drawDistanceMultiplyer, c.multiplier);
    EXPECT_EQ(marker->anchoredPosition, Vec2(c.markerX, -68.0f));
    // The fallback of -1 is not a value the menu writes by default, so a key that was not stored
    // fails the check instead of passing for 0.
    EXPECT_EQ(Prefs::GetInt(MyPlayerPrefs::Shadow, -1), c.shadow);
    EXPECT_EQ(progress->shadowStatus, c.shadow == 1);
    EXPECT_EQ(RenderSettings::Current().shadows, c.shadow ? ShadowQuality::HardOnly : ShadowQuality::Disable);
    EXPECT_EQ(shadow->isOn(), c.shadow == 1);
    // Resolution and sensitivity do not depend on the memory: option 2 is three quarters of the
    // native size, 1920 to 1440, on each row.
    EXPECT_EQ(Prefs::GetInt(MyPlayerPrefs::Resolution, -1), 2);
    EXPECT_FLOAT_EQ(progress->sensitivity, 12.5f);
    EXPECT_FLOAT_EQ(sens->value(), 12.5f);
    EXPECT_FLOAT_EQ(res->value(), 2.0f);
    EXPECT_FALSE(fps->isOn());
    EXPECT_FALSE(progress->ShowFps);
    EXPECT_EQ(engine().device().screenWidth, 1440);
  }
}

TEST_F(MenuUITest, StoredSettingsAreAppliedAsTheyAre) {
  Prefs::SetInt(MyPlayerPrefs::Quality, 1);
  Prefs::SetInt(MyPlayerPrefs::Resolution, 0);
  Prefs::SetFloat(MyPlayerPrefs::Sensitivity, 20.0f);
  Prefs::SetInt(MyPlayerPrefs::Shadow, 1);
  Prefs::SetInt(MyPlayerPrefs::FPS, 1);
  menu->LoadSettings();
  EXPECT_EQ(Quality::level(), 6);
  EXPECT_TRUE(progress->shadowStatus);
  EXPECT_EQ(RenderSettings::Current().shadows, ShadowQuality::HardOnly);
  EXPECT_EQ(engine().device().screenWidth, 1920);
  EXPECT_FLOAT_EQ(progress->sensitivity, 20.0f);
  // The frame-rate choice arrives through the toggle's change handler.
  EXPECT_TRUE(fps->isOn());
  EXPECT_TRUE(progress->ShowFps);

  // A quality choice outside 1-3 is used as it is.
  menu->SetQuality(7);
  // Only a direct call lets 7 through; the same number found in the store by LoadSettings is
  // replaced by the default, as the next test shows. With no entry for 7, the multiplier and the
  // marker's x are both 0, while its y stays at -68.
  EXPECT_EQ(Prefs::GetInt(MyPlayerPrefs::Quality, -1), 7);
  EXPECT_FLOAT_EQ(progress->drawDistanceMultiplyer, 0.0f);
  EXPECT_EQ(marker->anchoredPosition, Vec2(0.0f, -68.0f));
}

// A stored value the menu cannot offer (damaged, foreign, from another
// build) reads as the default with a log line naming the key; the value
// that reaches the engine and the settings the city reads is the default.
TEST_F(MenuUITest, StoredSettingsOutsideTheirRangeFallBackToTheDefault) {
  engine().device().systemMemoryMB = 3000;  // default quality 2, shadows off
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::function<void()> store;
    // A reference, not a copy, so it has to name a string that outlives the table, as the keys of
    // MyPlayerPrefs do.
    const std::string& key;
  };
  // Each row spoils a single key and leaves the others unset. NaN has a row of its own because it
  // compares false with both ends of a range, so a test for "below the lowest or above the
  // highest" would let it pass.
  const Case cases[] = {
      {"sensitivity NULL", [] { Prefs::SetFloat(MyPlayerPrefs::Sensitivity, std::nanf("")); },
       MyPlayerPrefs::Sensitivity},
      {"sensitivity infinite (how 1e300 reads)", [=] { Prefs::SetFloat(MyPlayerPrefs::Sensitivity, inf); },
       MyPlayerPrefs::Sensitivity},
      {"sensitivity minus infinity", [=] { Prefs::SetFloat(MyPlayerPrefs::Sensitivity, -inf); },
       MyPlayerPrefs::Sensitivity},
      {"sensitivity huge", [] { Prefs::SetFloat(MyPlayerPrefs::Sensitivity, 1e30f); }, MyPlayerPrefs::Sensitivity},
      {"sensitivity negative", [] { Prefs::SetFloat(MyPlayerPrefs::Sensitivity, -4.0f); }, MyPlayerPrefs::Sensitivity},
      {"sensitivity zero", [] { Prefs::SetFloat(MyPlayerPrefs::Sensitivity, 0.0f); }, MyPlayerPrefs::Sensitivity},
      {"quality 0", [] { Prefs::SetInt(MyPlayerPrefs::Quality, 0); }, MyPlayerPrefs::Quality},
      {"quality 7", [] { Prefs::SetInt(MyPlayerPrefs::Quality, 7); }, MyPlayerPrefs::Quality},
      {"quality lowest int", [] { Prefs::SetInt(MyPlayerPrefs::Quality, INT_MIN); }, MyPlayerPrefs::Quality},
      {"resolution 3", [] { Prefs::SetInt(MyPlayerPrefs::Resolution, 3); }, MyPlayerPrefs::Resolution},
      {"resolution -1", [] { Prefs::SetInt(MyPlayerPrefs::Resolution, -1); }, MyPlayerPrefs::Resolution},
      {"shadows 2", [] { Prefs::SetInt(MyPlayerPrefs::Shadow, 2); }, MyPlayerPrefs::Shadow},
      {"frame rate 9", [] { Prefs::SetInt(MyPlayerPrefs::FPS, 9); }, MyPlayerPrefs::FPS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs::DeleteAll();
    c.store();
    // Cleared after the bad value is written and before the load, so the counts below cover
    // LoadSettings alone.
    log.Clear();
    menu->LoadSettings();
    EXPECT_EQ(log.Count("Prefs: the stored \"" + c.key + "\""), 1) << "one line naming the key";
    // One line in all: the keys that are merely absent take their defaults silently, and only the
    // spoiled one is reported.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_FLOAT_EQ(progress->sensitivity, 12.5f);
    EXPECT_FLOAT_EQ(sens->value(), 12.5f);
    // Holds on each row, whether the sensitivity was the spoiled key or just missing. A later load
    // then finds a good value and has nothing to report.
    EXPECT_FLOAT_EQ(Prefs::GetFloat(MyPlayerPrefs::Sensitivity, -1.0f), 12.5f) << "the default is stored back";
    EXPECT_EQ(progress->qualityLevel, 2);
    EXPECT_EQ(Quality::level(), 7);
    EXPECT_FLOAT_EQ(progress->drawDistanceMultiplyer, 1.0f);
    EXPECT_EQ(Prefs::GetInt(MyPlayerPrefs::Resolution, -1), 2);
    EXPECT_EQ(engine().device().screenWidth, 1440);
    EXPECT_FALSE(progress->shadowStatus);
    EXPECT_FALSE(fps->isOn());
    // The checks above do not stop the loop when they fail, so the toggle is put back by hand and
    // one bad row cannot carry over into the next.
    fps->SetIsOn(false);
  }
  // Values inside their ranges, at both ends, are kept without a word.
  Prefs::DeleteAll();
  Prefs::SetFloat(MyPlayerPrefs::Sensitivity, MyPlayerPrefs::kSensitivityHighest);
  Prefs::SetInt(MyPlayerPrefs::Quality, 1);
  Prefs::SetInt(MyPlayerPrefs::Resolution, 0);
  log.Clear();
  menu->LoadSettings();
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FLOAT_EQ(progress->sensitivity, 25.0f);
  EXPECT_EQ(progress->qualityLevel, 1);
  // Only the sensitivity changes; the other keys stay from the load before. The log is not cleared
  // again, so the next check covers both loads.
  Prefs::SetFloat(MyPlayerPrefs::Sensitivity, MyPlayerPrefs::kSensitivityLowest);
  menu->LoadSettings();
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FLOAT_EQ(progress->sensitivity, 2.0f);
}

// Option 1 is half the size, 2 three quarters, and 0 or an unknown number the whole. 2560x1440 is
// first brought down to 1920x1080 and then to 1440x810, while 2400x1080 is halved as it stands to
// 1200x540. Fractions are cut: three quarters of 1366 is 1024.5, which gives 1024.
TEST_F(MenuUITest, ResolutionOptionsScaleTheCappedNativeSize) {
  struct Case {
    int nativeW, nativeH, option, width, height;
  };
  const Case cases[] = {
      {2400, 1080, 1, 1200, 540},  {2560, 1440, 2, 1440, 810}, {1366, 768, 2, 1024, 576},
      {1920, 1080, 0, 1920, 1080}, {1366, 768, 1, 683, 384},   {1280, 720, 5, 1280, 720},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.nativeW) + "x" + std::to_string(c.nativeH) + " option " + std::to_string(c.option));
    progress->maxRes = Vec2(static_cast<float>(c.nativeW), static_cast<float>(c.nativeH));
    // maxRes is read at the time of the call, so changing it between rows is enough and the menu
    // need not be built again.
    menu->ApplyResolution(c.option);
    EXPECT_EQ(engine().device().screenWidth, c.width);
    EXPECT_EQ(engine().device().screenHeight, c.height);
    EXPECT_TRUE(engine().device().fullScreen);
    // The option is stored as it was passed, even the 5 that is drawn at full size.
    EXPECT_EQ(Prefs::GetInt(MyPlayerPrefs::Resolution, -1), c.option);
  }
}

// 1.7 is cut to option 1, half of 1920x1080, hence 960x540; rounding would give option 2 and
// 1440x810. Only the resolution is cut this way, the sensitivity stays a fraction.
TEST_F(MenuUITest, ClosingThePanelAppliesTheSlidersCutTowardZero) {
  menu->ShowSettings(true);
  EXPECT_TRUE(showSettings());
  res->SetValue(1.7f);
  sens->SetValue(20.0f);
  menu->ShowSettings(false);
  EXPECT_FALSE(showSettings());
  EXPECT_EQ(Prefs::GetInt(MyPlayerPrefs::Resolution, -1), 1);
  EXPECT_EQ(engine().device().screenWidth, 960);
  EXPECT_EQ(engine().device().screenHeight, 540);
  EXPECT_FLOAT_EQ(progress->sensitivity, 20.0f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(MyPlayerPrefs::Sensitivity, 0.0f), 20.0f);
  EXPECT_EQ(game::ads::ADManager::CurrentAD(), game::ads::SettingAD);
}

TEST_F(MenuUITest, SetQualityKeepsShadowsOffOnceSwitchedOff) {
  menu->SetQuality(2);  // nothing stored yet: shadows on
  EXPECT_EQ(RenderSettings::Current().shadows, ShadowQuality::HardOnly);
  // Going on first makes the next line a real change from on to off, whatever state the toggle
  // started in, so its handler has something to report.
  shadow->SetIsOn(true);
  shadow->SetIsOn(false);  // the toggle's handler stores the choice
  EXPECT_EQ(Prefs::GetInt(MyPlayerPrefs::Shadow, -1), 0);
  // A new quality sets the shadows again, but it finds the stored 0 and leaves them off, unlike
  // the first call, which found no key.
  menu->SetQuality(3);
  EXPECT_EQ(RenderSettings::Current().shadows, ShadowQuality::Disable);
  EXPECT_EQ(Prefs::GetInt(MyPlayerPrefs::Shadow, -1), 0);
  EXPECT_FALSE(progress->shadowStatus);
}

TEST_F(MenuUITest, WhileLoadingTheSettingsOnlyFireTheirAdvertAndExitDoesNothing) {
  loader->IsLoading = true;
  menu->ShowSettings(true);
  EXPECT_FALSE(showSettings());
  // Fatal, because back() on an empty list is undefined.
  ASSERT_FALSE(host->seen.empty());
  EXPECT_EQ(host->seen.back().method, "SettingAD");
  // A value that closing would store as option 1. The key is absent before, since neither
  // LoadSettings nor a first frame has run here, so its absence afterwards shows that the slider
  // was not applied.
  res->SetValue(1.0f);
  menu->ShowSettings(false);
  EXPECT_FALSE(Prefs::HasKey(MyPlayerPrefs::Resolution));
  // One advert for the refused opening and one for the closing.
  EXPECT_EQ(host->seen.size(), 2u);
  menu->Exit();
  EXPECT_FALSE(Application::quitRequested());

  // Nothing but the flag changes between the two Exit calls, so it alone held the first one back.
  loader->IsLoading = false;
  menu->Exit();
  EXPECT_TRUE(Application::quitRequested());
}

TEST_F(MenuUITest, PlayStartsTheLoadBeforeItsAdvert) {
  // An empty scene under the index that Play loads, enough for the load to complete.
  engine().RegisterScene(3, "City", [] {});
  menu->Play();
  EXPECT_TRUE(loader->IsLoading);
  ASSERT_EQ(host->seen.size(), 1u);
  EXPECT_EQ(host->seen[0].method, "StartAD");
  // The flag recorded inside the host call proves the order: had the advert gone out first, it
  // would read false.
  EXPECT_TRUE(host->seen[0].loading);
  menu->Play();  // a second press: the load already under way is kept
  StepSeconds(2.3);
  EXPECT_EQ(engine().activeSceneIndex(), 3);
  // A single load for two presses; a restarted one would count twice.
  EXPECT_EQ(engine().sceneLoadCount(), 1);
}

TEST_F(MenuUITest, FirstFrameDressesTheSceneAndRestoresTime) {
  // The state a scene change can leave behind, the flag still up and time slowed; the menu's first
  // frame has to undo both.
  loader->IsLoading = true;
  Time::SetTimeScale(0.3f);
  Step();
  int backs = 0, peeps = 0;
  for (auto& b : menu->backs) backs += b->activeSelf() ? 1 : 0;
  for (auto& p : menu->peeps) peeps += p->activeSelf() ? 1 : 0;
  // Exactly one of the three in each list; which one is left open.
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(peeps, 1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(loader->IsLoading);
  // Nothing earlier in this test writes the key, so the first frame must have loaded the settings
  // too.
  EXPECT_TRUE(Prefs::HasKey(MyPlayerPrefs::Quality));
}

TEST_F(MenuUITest, EmptyChoicesAndMissingWidgetsAreSkipped) {
  // Two different gaps: a list with nothing to choose from, and a list whose only choice is an
  // empty reference.
  menu->backs.clear();
  menu->peeps = {Ref<GameObject>()};
  menu->shadowTGL = {};
  menu->ResSlider = {};
  menu->qualitySelecter = {};
  Step();
  menu->ShowSettings(false);
  menu->SetShadows();
  // The missing widgets did not cut the work short: the quality was still stored.
  EXPECT_TRUE(Prefs::HasKey(MyPlayerPrefs::Quality));
}

TEST_F(MenuUITest, SocialButtonsOpenOnlyWebAddresses) {
  menu->OpenTwitter();
  menu->OpenYT();
  menu->OpenInstagram();
  // Fatal, because the lines below index into the list.
  ASSERT_EQ(engine().device().openedUrls.size(), 3u);
  EXPECT_EQ(engine().device().openedUrls[0], MenuUI::DefaultSocialPages().microblog);
  EXPECT_EQ(engine().device().openedUrls[1], MenuUI::DefaultSocialPages().video);
  EXPECT_EQ(engine().device().openedUrls[2], MenuUI::DefaultSocialPages().photos);

  menu->socialPages.video = "file:///etc/passwd";
  menu->socialPages.photos = "";
  menu->OpenYT();
  menu->OpenInstagram();
  // Still the three from before: a file address is turned down and logged instead of being opened.
  EXPECT_EQ(engine().device().openedUrls.size(), 3u);
  EXPECT_TRUE(log.Contains("Refused to open address: file:///etc/passwd"));
  EXPECT_TRUE(log.Contains("No address set for the photo page"));
}

}  // namespace
