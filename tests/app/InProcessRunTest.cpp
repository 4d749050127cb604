// The shell run in this process: F12 marks the running journal (and the
// replay names the mark), and the end-of-run state hash covers what the
// player owns, not only poses, time and the generator.
#include <gtest/gtest.h>

#include <functional>

#include "app/GameApp.h"
#include "game/economy/Bank.h"
#include "game/player/PlayerController.h"
#include "game/player/Shooter.h"
#include "game/player/Weapon.h"
#include "game/world/GameManager.h"
#include "platform/input/InputJournalReader.h"
#include "platform/input/StateHash.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/TestWorld.h"

namespace {

using platform::input::KeyCode;
using platform::input::StateHash;

// Follows one mark along its whole way: the log line when the key is pressed, the flag in the
// journal file, and the line a replay prints. All three have to give the same frame number.
TEST(JournalMark, F12MarksTheRunningJournalAndTheReplayNamesTheMark) {
  testing_support::TempDir dir;
  const std::string journal = dir.path() + "/run.cgij";
  {
    app::RunOptions options;
    options.headless = true;
    options.dataDir = dir.path() + "/data";
    options.record = journal;
    // The game lives in this inner block, so it is gone, and its journal with it finished, before
    // the reader opens the file.
    app::GameApp game(options);
    auto& input = game.PrepareHeadless();
    platform::core::LogCapture log;
    game.engine().StepFrames(5);
    input.TapKey(KeyCode::F12);
    game.engine().StepFrames(5);
    EXPECT_EQ(log.Count("Marked frame 7 of the journal " + journal + ": something odd happened here"), 1);
  }
  platform::input::InputJournalReader reader;
  ASSERT_TRUE(reader.Open(journal)) << reader.error();
  std::vector<int64_t> marked;
  platform::input::InputJournalFrame frame;
  // framesRead is asked right after Next, so it gives the number of the frame just read.
  while (reader.Next(frame))
    if (frame.marked) marked.push_back(reader.framesRead());
  EXPECT_EQ(marked, std::vector<int64_t>{7});

  // The replay runs in the real program as a separate process, with a fresh data folder.
  auto replay = testing_support::RunCitygame({"--replay", journal, "--data-dir", dir.path() + "/fresh"});
  EXPECT_EQ(replay.exitStatus, 0) << replay.output;
  EXPECT_EQ(replay.LinesWith("Journal mark at frame 7: something odd happened here"), 1) << replay.output;
}

TEST(StateHashOfTheCity, ChangesWithWhatThePlayerOwns) {
  testing_support::TempDir dir;
  app::RunOptions options;
  options.headless = true;
  options.dataDir = dir.path();
  options.startScene = 3;
  options.flightRecorder = false;
  app::GameApp game(options);
  game.PrepareHeadless();
  auto& engine = game.engine();
  // Steps until the bank, the manager and its shooter exist, for at most 600 steps. The order of
  // the tests matters: the manager is checked for null before its shooter is asked for.
  for (int i = 0; i < 600 && !(game::economy::Bank::Instance() && game::world::GameManager::Instance() &&
                               game::world::GameManager::Instance()->shooter.get());
       ++i)
    engine.Step(1.0f / 60.0f);
  auto* bank = game::economy::Bank::Instance();
  auto* manager = game::world::GameManager::Instance();
  // Also catches the loop running out, and checks the player, which the loop does not wait for.
  ASSERT_TRUE(bank && manager && manager->player.get() && manager->shooter.get());
  auto* shooter = manager->shooter.get();
  ASSERT_FALSE(shooter->Guns.empty());
  auto* firstGun = shooter->Guns.front().get();
  ASSERT_NE(firstGun, nullptr);

  // One thing the player owns and how to alter it. Calling by with 1 and then with -1 has to bring
  // back the starting value, as the test relies on that between cases.
  struct Change {
    const char* what;
    std::function<void(int)> by;  // adds the step to the value
  };
  const Change changes[] = {
      {"money", [&](int d) { bank->MyMoney += d; }},
      {"health", [&](int d) { manager->player->health += d; }},
      {"grenades", [&](int d) { shooter->totalGrenades += d; }},
      {"a gun's reserve", [&](int d) { firstGun->ammo += d; }},
      {"a gun's magazine", [&](int d) { firstGun->loadedBullets += d; }},
      {"a gun's lock", [&](int d) { firstGun->IsLocked = d > 0 ? !firstGun->IsLocked : !firstGun->IsLocked; }},
  };
  // The engine is not stepped from here on, so a different hash can come only from the change
  // made.
  const uint64_t base = StateHash::Compute(engine);
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    c.by(1);
    EXPECT_NE(StateHash::Compute(engine), base);
    c.by(-1);
    // Back at the base, the state is as before and the next case starts from the same point.
    EXPECT_EQ(StateHash::Compute(engine), base);
  }
}

}  // namespace
