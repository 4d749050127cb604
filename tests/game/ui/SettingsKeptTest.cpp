// The settings a player picks are on the device at once: a process that is
// killed right after a change (no clean shutdown, the settings panel still
// open, a finger just lifted in the touch layout editor) starts again with
// the change applied. The dying run is a child
// process that ends with _exit, so nothing is flushed on the way out.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "content/Content.h"
#include "game/ui/MenuUI.h"
#include "game/ui/MyPlayerPrefs.h"
#include "game/ui/TouchLayout.h"
#include "game/vehicles/DrivingSettings.h"
#include "game/world/ProgressManager.h"
#include "game/world/SceneIndices.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/Host.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace platform;
using namespace platform::core;
using game::ui::MyPlayerPrefs;
using game::world::ProgressManager;

// One run of the game from its boot scene, settled in the menu.
struct MenuRun {
  explicit MenuRun(const std::string& dataDir) {
    EngineOptions options;
    options.seed = 7;
    options.dataDir = dataDir;
    options.headless = true;
    engine = std::make_unique<Engine>(options);
    engine->device().systemMemoryMB = 3000;
    host::Host::Current().Install(std::make_unique<host::DesktopHost>(*engine, host::DesktopHostSettings{}));
    content::RegisterContent(*engine);
    engine->LoadScene(0);
    for (int i = 0; i < 300 && engine->activeSceneIndex() != game::world::kMenuScene; ++i) engine->Step(1.0f / 60);
    engine->StepFrames(3);
  }
  bool InMenu() const { return engine->activeSceneIndex() == game::world::kMenuScene; }
  void Press(const char* name) {
    if (auto* o = engine->Find(name))
      if (auto* b = o->GetComponent<ui::Button>()) b->Press();
    engine->StepFrames(2);
  }
  template <class T>
  T* Widget(const char* name) {
    auto* o = engine->Find(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  std::unique_ptr<Engine> engine;
};

TEST(SettingsKept, AChangeMadeJustBeforeTheProcessDiesIsThereAtTheNextStart) {
  Log::SetStderr(false);
  testing_support::TempDir data;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The dying run: change every setting the panel applies at once, then die.
    int code = 1;
    {
      MenuRun run(data.path());
      if (run.InMenu()) {
        run.Press("SettingsButton");
        run.engine->StepSeconds(0.5);
        run.Press("QualityHigh");
        if (auto* t = run.Widget<ui::Toggle>("ShadowToggle")) t->SetIsOn(true);
        if (auto* t = run.Widget<ui::Toggle>("FpsToggle")) t->SetIsOn(true);
        run.Press("SoundTab");
        if (auto* s = run.Widget<ui::Slider>("MasterVolumeSlider")) s->SetValue(0.4f);
        if (auto* t = run.Widget<ui::Toggle>("MuteToggle")) t->SetIsOn(true);
        run.Press("ControlsTab");
        if (auto* t = run.Widget<ui::Toggle>("InvertLookToggle")) t->SetIsOn(true);
        if (auto* t = run.Widget<ui::Toggle>("AutoAccelerateToggle")) t->SetIsOn(true);
        run.engine->System<input::InputSystem>().UseScripted().SetAcceleration({0.3f, 0.0f, -0.2f});
        run.engine->StepFrames(1);
        run.Press("CalibrateButton");
        run.engine->StepFrames(2);
        // The touch layout: HUD scale, hand, and the fire button dragged
        // up towards the middle, between the weapon switch and the pickup
        // button.
        run.Press("TouchLayoutButton");
        if (auto* s = run.Widget<ui::Slider>("HudScaleSlider")) s->SetValue(1.25f);
        if (auto* t = run.Widget<ui::Toggle>("LeftHandedToggle")) t->SetIsOn(true);
        if (auto* fire = run.Widget<ui::RectTransform>("FireButton")) {
          auto& fingers = run.engine->System<ui::UiSystem>();
          const Vec2 from = fire->screenRect().center();
          fingers.PointerDown(0, from);
          run.engine->StepFrames(1);
          fingers.PointerMove(0, from + Vec2(410.0f, -225.0f));
          run.engine->StepFrames(1);
          fingers.PointerUp(0, from + Vec2(410.0f, -225.0f));
          run.engine->StepFrames(1);
        }
        code = Quality::level() == 8 ? 0 : 2;
      }
      _exit(code);  // no destructors, no flush
    }
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the dying run reached the settings";

  MenuRun again(data.path());
  ASSERT_TRUE(again.InMenu());
  EXPECT_EQ(Prefs::GetInt(MyPlayerPrefs::Quality), 3);
  EXPECT_EQ(Prefs::GetInt(MyPlayerPrefs::Shadow), 1);
  EXPECT_EQ(Prefs::GetInt(MyPlayerPrefs::FPS), 1);
  EXPECT_EQ(Quality::level(), 8);
  EXPECT_EQ(render::RenderSettings::Current().shadows, render::ShadowQuality::HardOnly);
  const auto& sound = again.engine->System<audio::AudioSystem>().levels();
  EXPECT_FLOAT_EQ(sound.master, 0.4f) << "the sound levels are heard from the boot scene on";
  EXPECT_TRUE(sound.muted);
  EXPECT_EQ(Prefs::GetInt(MyPlayerPrefs::InvertLook), 1);
  const auto driving = game::vehicles::DrivingSettings::Stored();
  EXPECT_TRUE(driving.autoAccelerate);
  EXPECT_NEAR(driving.rest.x, 0.3f, 1e-6f) << "the calibrated rest angle";
  EXPECT_NEAR(driving.rest.y, -0.2f, 1e-6f);
  const auto touch = game::ui::TouchLayout::Stored();
  EXPECT_FLOAT_EQ(touch.hudScale, 1.25f);
  EXPECT_TRUE(touch.leftHanded);
  EXPECT_EQ(touch.placed.count("FootFire"), 1u) << "the dragged fire button";
  ASSERT_NE(ProgressManager::Instance(), nullptr);
  EXPECT_TRUE(ProgressManager::Instance()->ShowFps) << "the stored counter choice reaches the city";
  EXPECT_TRUE(ProgressManager::Instance()->shadowStatus);
  ASSERT_NE(again.Widget<ui::Toggle>("ShadowToggle"), nullptr);
}

// A first start stores what it applied, so the values a run started with are
// the ones the next run finds even when the first one never closes cleanly.
TEST(SettingsKept, TheFirstStartStoresItsDefaults) {
  Log::SetStderr(false);
  testing_support::TempDir data;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    MenuRun run(data.path());
    _exit(run.InMenu() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  // Only the store: nothing of the game has run yet in this engine.
  EngineOptions options;
  options.dataDir = data.path();
  options.headless = true;
  Engine reopened(options);
  for (const std::string* key : {&MyPlayerPrefs::Quality, &MyPlayerPrefs::Resolution, &MyPlayerPrefs::Sensitivity,
                                 &MyPlayerPrefs::Shadow})
    EXPECT_TRUE(Prefs::HasKey(*key)) << *key;
}

}  // namespace
