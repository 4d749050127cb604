// The first road of the game: boot, menu, Play, loading screen, city.
#include <gtest/gtest.h>

#include "game/world/Loader.h"
#include "tests/e2e/Bot.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(MenuToCity, APlayerTapsPlayAndArrivesInTheCity) {
  platform::core::Log::SetStderr(false);
  testing_support::TempDir data;
  e2e::Bot bot(data.path());
  // The bot starts at scene 0 and gets to the menu, build index 2, without any input.
  ASSERT_TRUE(bot.WaitForScene(2));
  bot.Step(2);
  ASSERT_TRUE(bot.Tap("PlayButton"));
  // The pointer is read again after scene 3 has replaced the menu, so the loader has to outlive
  // the scene change.
  auto* loader = game::world::Loader::Instance();
  ASSERT_NE(loader, nullptr);
  EXPECT_TRUE(loader->IsLoading) << "the loading screen is up";
  ASSERT_TRUE(bot.WaitForScene(3, 5.0));
  ASSERT_TRUE(bot.WaitFor([&] { return !loader->IsLoading; }, 1.0));
  EXPECT_EQ(bot.LabelText("MoneyText"), "0$") << "a new player starts with nothing";
}

}  // namespace
