// The boot -> menu -> city flow through the real content scenes: the loading
// screen, the hospital bill, deaths and the way back to the menu.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "game/economy/Bank.h"
#include "game/ui/MenuUI.h"
#include "game/world/Loader.h"
#include "game/world/ProgressManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/support/TestWorld.h"

using namespace platform;
using namespace platform::core;
using game::economy::Bank;
using game::world::Loader;
using game::world::ProgressManager;

namespace {

// Plays through the real scenes by index: 0 is the boot, 2 the menu and 3 the city. SetUp
// registers the content and loads the boot scene, and the helpers then step frame by frame until
// the wanted scene is active. Loader and ProgressManager are reached through their instances and
// outlive the scene changes, so the death count and the loading state carry over from one scene to
// the next. Waiting times are measured and compared with the delays expected on each route.
class SceneFlow : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    // The scenes have to be registered before scene 0 can be loaded by its index.
    content::RegisterContent(engine());
    engine().LoadScene(0);
  }
  // Steps until `index` is the active scene; returns the seconds it took.
  double StepUntilScene(int index, double limit = 10.0) {
    // Unscaled time keeps the measurement and the limit right under slow motion. Reaching the
    // limit is no failure here, so callers check the active scene or the time returned.
    double start = Time::unscaledTime();
    while (SceneManager::activeSceneIndex() != index && Time::unscaledTime() - start < limit) Step();
    return Time::unscaledTime() - start;
  }
  void GoToMenu() {
    StepUntilScene(2);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(SceneManager::activeSceneIndex(), 2);
    Step();
  }
  // From the menu into the city; stops right after the city has loaded,
  // before its first frame.
  void EnterCity() {
    ProgressManager::Instance()->LoadGameScene();
    StepUntilScene(3);
    ASSERT_EQ(SceneManager::activeSceneIndex(), 3);
  }
  Loader& loader() { return *Loader::Instance(); }
};

TEST_F(SceneFlow, BootWaitsASecondThenOpensTheMenuAndSurvives) {
  double took = StepUntilScene(2);
  EXPECT_NEAR(took, 1.0, 0.05);
  ASSERT_NE(Loader::Instance(), nullptr);
  ASSERT_NE(ProgressManager::Instance(), nullptr);
  Step();
  EXPECT_FALSE(loader().IsLoading);
  EXPECT_GT(ProgressManager::Instance()->maxRes.x, 0.0f);
}

TEST_F(SceneFlow, PlayShowsTheLoadingScreenAndLoadsTheCityOnce) {
  GoToMenu();
  auto* menu = engine().FindObjectOfType<game::ui::MenuUI>();
  ASSERT_NE(menu, nullptr);
  int loadsBefore = engine().sceneLoadCount();
  menu->Play();
  menu->Play();  // pressed twice quickly
  EXPECT_TRUE(loader().IsLoading);
  Step(6);  // 0.1 s: the screen is fully shown
  EXPECT_FLOAT_EQ(loader().group()->alpha, 1.0f);
  EXPECT_LT(loader().sound()->volume, 0.2f);
  double took = StepUntilScene(3);
  // The six steps above already used 0.1 s, which is added back to compare with the full 2 s.
  EXPECT_NEAR(took + 0.1, 2.0, 0.06);
  EXPECT_EQ(engine().sceneLoadCount(), loadsBefore + 1);
  EXPECT_TRUE(loader().IsLoading);
  Step();  // the city's first frame clears it
  EXPECT_FALSE(loader().IsLoading);
  StepSeconds(0.2);
  EXPECT_FLOAT_EQ(loader().group()->alpha, 0.0f);
  // Longer than the 2 s of a load, so a second load started by the double press would have shown
  // up by now.
  StepSeconds(3.0);
  EXPECT_EQ(engine().sceneLoadCount(), loadsBefore + 1);
}

TEST_F(SceneFlow, HospitalBillIsASeventhOncePerEntryAfterAnyDeath) {
  GoToMenu();
  struct Case {
    int deaths;
    int money;
    int expected;
  };
  // A seventh in whole numbers: 100 / 7 is 14, leaving 86. With 6 the bill is 0 and the money
  // stays, though the line is still logged. Two deaths cost the same as one.
  for (Case c : {Case{0, 100, 100}, Case{1, 100, 86}, Case{1, 6, 6}, Case{2, 100, 86}}) {
    ProgressManager::Instance()->deaths = c.deaths;
    Prefs::SetInt("MyMoney", c.money);  // the saved balance the inventory loads first
    // Cleared before the entry, so that the count below covers this entry alone.
    log.Clear();
    EnterCity();
    // The bill must be settled within the city's first frame.
    Step();
    EXPECT_EQ(Bank::Instance()->MyMoney, c.expected) << c.deaths << " deaths, " << c.money;
    EXPECT_EQ(log.Count("Deducted Amount: "), c.deaths > 0 ? 1 : 0);
    if (c.deaths > 0) {
      EXPECT_TRUE(log.Contains("Deducted Amount: " + std::to_string(c.money / 7)));
    }
    ProgressManager::Instance()->LoadMenuScene();
    GoToMenu();
  }
}

TEST_F(SceneFlow, DeathReloadsTheMenuAtOnceWhileBackToMenuWaitsTwoSeconds) {
  GoToMenu();
  EnterCity();
  Step();
  ProgressManager::Instance()->LoadMenuScene();
  double back = StepUntilScene(2);
  EXPECT_NEAR(back, 2.0, 0.06);
  Step();
  EnterCity();
  Step();
  Time::SetTimeScale(1.0f / 3.0f);  // the death's slow motion
  log.Clear();
  ProgressManager::Instance()->Restart();
  // Restart puts the time scale back within the call, before the menu has loaded.
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(log.Contains("Deaths: 1"));
  double restart = StepUntilScene(2);
  // A few frames at most, against the 2 s of the ordinary way back.
  EXPECT_LT(restart, 0.1);
  EXPECT_EQ(ProgressManager::Instance()->deaths, 1);
}

TEST_F(SceneFlow, EachLoadDrawsAFreshPictureAndStartsTheFigureOnTheLeft) {
  GoToMenu();
  auto& l = loader();
  ASSERT_FALSE(l.backgrounds.empty());
  ASSERT_FALSE(l.dudes.empty());
  l.StartLoading(3, 2);
  Transform* bg = l.chosenBackground();
  Transform* fig = l.chosenFigure();
  ASSERT_TRUE(bg && fig);
  EXPECT_TRUE(bg->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(fig->localPosition().x, -265.0f);
  int activeBackgrounds = 0;
  // Adds one for each active picture; the sum of 1 shows that the others are switched off.
  for (auto& b : l.backgrounds) activeBackgrounds += b->gameObject().activeSelf();
  EXPECT_EQ(activeBackgrounds, 1);
  StepSeconds(1.0);
  // After a second the figure has moved right from its start at -265 and the picture has shrunk
  // below full size.
  EXPECT_GT(fig->localPosition().x, -265.0f);
  EXPECT_LT(bg->localScale().x, 1.0f);
}

}  // namespace
