// Roads through the panels: the tutorial on the first entry, the map that
// stops time, the pause menu, and the way back to the menu with changed
// settings that the next entry uses.
#include <gtest/gtest.h>

#include "game/ui/UIManager.h"
#include "game/world/ProgressManager.h"
#include "game/world/SceneIndices.h"
#include "platform/core/Engine.h"
#include "tests/e2e/Road.h"

namespace e2e {
namespace {

using platform::input::KeyCode;
using platform::core::Prefs;

float TimeScale(Bot& bot) { return bot.engine().time().timeScale; }

// No returning player is stored here, so the session count is missing from the fresh data folder
// and the tutorial opens by itself.
TEST_F(Road, TheFirstEntryOpensTheTutorial) {
  Start();
  ASSERT_TRUE(bot->EnterCity());
  ASSERT_TRUE(bot->Shown("Tutorial")) << "a new player sees the tutorial";
  ASSERT_TRUE(bot->Shown("TutorialPage0") || bot->Shown("TutorialPage1")) << "on its first page";
  // Read before Next is tapped, because the tap changes which page is shown. With TutorialPage0
  // up, Next must lead to TutorialPage1; with TutorialPage1 up, to TutorialPage2.
  const bool zeroBased = bot->Shown("TutorialPage0");
  ASSERT_TRUE(bot->Tap("TutorialNext"));
  EXPECT_TRUE(bot->Shown(zeroBased ? "TutorialPage1" : "TutorialPage2")) << "Next turns the page";
  ASSERT_TRUE(bot->Tap("TutorialClose"));
  EXPECT_FALSE(bot->Shown("Tutorial"));
  bot->Press(KeyCode::H);
  EXPECT_TRUE(bot->Shown("Tutorial")) << "H opens it again";
  bot->Press(KeyCode::H);
  EXPECT_FALSE(bot->Shown("Tutorial"));
}

TEST_F(Road, TheMapStopsTimeUntilItCloses) {
  EnterCityWith(100);
  bot->Press(KeyCode::M);
  ASSERT_TRUE(bot->Shown("Map")) << "M opens the map";
  EXPECT_EQ(TimeScale(*bot), 0.0f) << "the world stands still behind the map";
  EXPECT_TRUE(bot->Shown("MapPlayerPos"));
  bot->Press(KeyCode::Escape);
  EXPECT_FALSE(bot->Shown("Map")) << "Escape closes the map";
  // Had Escape also opened the pause menu, the scale would still be 0 here. Comparing floats
  // exactly works because 0 and 1 have exact representations.
  EXPECT_EQ(TimeScale(*bot), 1.0f);
  ASSERT_TRUE(bot->Tap("MapButton")) << "the map button";
  EXPECT_TRUE(bot->Shown("Map"));
  bot->Press(KeyCode::M);
  EXPECT_FALSE(bot->Shown("Map")) << "M closes it";
  EXPECT_EQ(TimeScale(*bot), 1.0f);
}

// Covers both ways into the pause and both ways out. Each round starts from the state the last one
// left, so the order of the steps matters.
TEST_F(Road, PauseAndResume) {
  EnterCityWith(100);
  bot->Press(KeyCode::Escape);
  bot->StepSeconds(0.5);
  ASSERT_TRUE(bot->Shown("ResumeButton")) << "Escape pauses";
  EXPECT_EQ(TimeScale(*bot), 0.0f);
  ASSERT_TRUE(bot->Tap("ResumeButton"));
  bot->StepSeconds(0.5);
  EXPECT_EQ(TimeScale(*bot), 1.0f) << "Resume lets time run";
  ASSERT_TRUE(bot->Tap("PauseButton")) << "the pause button";
  bot->StepSeconds(0.5);
  EXPECT_EQ(TimeScale(*bot), 0.0f);
  bot->Press(KeyCode::Escape);
  bot->StepSeconds(0.5);
  EXPECT_EQ(TimeScale(*bot), 1.0f) << "Escape resumes";
}

TEST_F(Road, BackToTheMenuAndChangeTheSettings) {
  EnterCityWith(100);
  bot->Press(KeyCode::Escape);
  bot->StepSeconds(0.5);
  ASSERT_TRUE(bot->Tap("MainMenuButton")) << "the pause menu's way back";
  ASSERT_TRUE(bot->WaitForScene(game::world::kMenuScene, 5.0)) << "the menu loads";
  ASSERT_TRUE(bot->ReachMenu());
  // The pause had set the scale to 0, so this checks that leaving through the pause menu lets time
  // run again.
  EXPECT_EQ(TimeScale(*bot), 1.0f);
  ASSERT_TRUE(bot->Tap("SettingsButton"));
  bot->StepSeconds(0.6);
  // Taken before the tap and with the same default of 1 as the later read, so a key not yet
  // written counts as on. The stored value must be 0 or 1 for 1 - shadows to be the flipped one.
  const int shadows = Prefs::GetInt(game::ui::MyPlayerPrefs::Shadow, 1);
  ASSERT_TRUE(bot->Tap("FpsToggle")) << "the frame-rate check box";
  EXPECT_EQ(Prefs::GetInt(game::ui::MyPlayerPrefs::FPS, 0), 1);
  ASSERT_TRUE(bot->Tap("ShadowToggle"));
  EXPECT_EQ(Prefs::GetInt(game::ui::MyPlayerPrefs::Shadow, 1), 1 - shadows) << "the shadow check box flips";
  ASSERT_TRUE(bot->Tap("SettingsBack"));
  bot->StepSeconds(0.6);
  ASSERT_TRUE(bot->Tap("PlayButton"));
  ASSERT_TRUE(bot->WaitForScene(game::world::kCityScene, 8.0));
  // Fetched only after the city scene has loaded, so the flag checked is the one in force in the
  // new session, not the one from before the trip to the menu.
  auto* progress = game::world::ProgressManager::Instance();
  ASSERT_NE(progress, nullptr);
  EXPECT_TRUE(progress->ShowFps);
  ASSERT_TRUE(bot->WaitFor([&] { return !bot->LabelText("FpsText").empty(); }, 3.0)) << "the city counts frames";
}

}  // namespace
}  // namespace e2e
