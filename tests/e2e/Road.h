#pragma once
// Fixture for the roads through the whole game: a fresh data folder, the log
// captured, and a bot started on demand (after the test has written what a
// returning player would already have stored). Each road is one test, so a
// failure names its road.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "game/ui/MyPlayerPrefs.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "tests/e2e/Bot.h"
#include "tests/support/TestWorld.h"

namespace e2e {

class Road : public ::testing::Test {
 protected:
  Road() { platform::core::Log::SetStderr(false); }
  ~Road() override { bot.reset(); }

  // Starts the game (boot scene) on this road's data folder.
  // E2E_SEED, when set, seeds the game's generator instead of the default.
  Bot& Start(BotOptions options = {}) {
    options.dataDir = data.path();
    if (const char* seed = std::getenv("E2E_SEED")) options.seed = std::strtoull(seed, nullptr, 10);
    bot = std::make_unique<Bot>(options);
    return *bot;
  }
  // A player who has been in the city before: the first-entry tutorial does
  // not open by itself. `money` is the saved balance.
  void StoreReturningPlayer(int money) {
    platform::core::Prefs::SetInt(game::ui::MyPlayerPrefs::SessionCount, 1);
    platform::core::Prefs::SetInt("MyMoney", money);
    platform::core::Prefs::Save();
  }
  // Start, store a returning player with `money`, and walk into the city.
  void EnterCityWith(int money) {
    Start();
    StoreReturningPlayer(money);
    ASSERT_TRUE(bot->EnterCity()) << "boot, menu, Play and the loading screen";
  }

  testing_support::TempDir data;
  platform::core::LogCapture log;
  std::unique_ptr<Bot> bot;
};

}  // namespace e2e
