// Roads of progress: free coins saved at the save point survive a restart;
// a death returns to the menu and the next entry charges the hospital bill.
#include <gtest/gtest.h>

#include "content/scenes/CityParts.h"
#include "game/economy/Bank.h"
#include "game/localisation/Localizator.h"
#include "game/player/PlayerController.h"
#include "game/world/GameManager.h"
#include "game/world/SceneIndices.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/ui/Label.h"
#include "tests/e2e/Road.h"
#include "tests/e2e/RoadTools.h"

namespace e2e {
namespace {

using platform::input::KeyCode;
using platform::core::Prefs;

bool AnyLabelShows(Bot& bot, const std::string& text) {
  for (auto* label : bot.engine().FindObjectsOfType<platform::ui::Label>())
    if (label->text() == text) return true;
  return false;
}

TEST_F(Road, FreeCoinsSavedAtTheSavePointSurviveARestart) {
  EnterCityWith(100);
  // 1000 free coins through the phone's coin app (the advert rewards at once).
  bot->Press(KeyCode::P);
  ASSERT_TRUE(bot->WaitFor([&] { return bot->Shown("App Phone Coins"); }, 1.0));
  bot->StepSeconds(1.0);
  ASSERT_TRUE(bot->Tap("App Phone Coins"));
  bot->Step(10);
  ASSERT_TRUE(bot->Tap("FreeCoins")) << "shown: " << ShownWidgetNames(bot->Find("Phone"));
  ASSERT_TRUE(bot->WaitFor([&] { return game::economy::Bank::Instance()->MyMoney == 1100; }, 2.0));
  EXPECT_EQ(bot->LabelText("MoneyText"), "1100$");
  bot->Press(KeyCode::P);
  bot->StepSeconds(1.0);

  auto* save = content::CurrentCityLayout().savePoint.get();
  ASSERT_NE(save, nullptr);
  log.Clear();
  ASSERT_TRUE(bot->WalkPathTo(save->transform().position(), 0.5f, 60.0)) << "walk into the save point";
  ASSERT_TRUE(bot->WaitFor([&] { return log.Contains("Saving Game"); }, 2.0)) << "the save zone saves";
  EXPECT_TRUE(bot->WaitFor([&] { return AnyLabelShows(*bot, game::localisation::Localizator::GetLoc("Game Saved")); },
                           1.0))
      << "the \"Game Saved\" toast";
  EXPECT_EQ(Prefs::GetInt("MyMoney", -1), 1100);

  // A new run on the same data folder.
  bot.reset();
  Start();
  ASSERT_TRUE(bot->EnterCity());
  EXPECT_EQ(bot->LabelText("MoneyText"), "1100$") << "the saved balance comes back";
}

TEST_F(Road, ADeathChargesTheHospitalBillOnTheNextEntry) {
  EnterCityWith(700);
  auto* gm = game::world::GameManager::Instance();
  ASSERT_TRUE(gm && gm->player);
  EXPECT_FALSE(log.Contains("Deducted Amount"));
  // The blows the police would deal, all at once.
  gm->player->TakeDamage(100);
  EXPECT_TRUE(log.Contains("Player died"));
  bot->Step(30);
  EXPECT_TRUE(bot->Shown("GameOverBanner")) << "the game-over banner";
  ASSERT_TRUE(bot->WaitForScene(game::world::kMenuScene, 12.0)) << "a death returns to the menu";
  ASSERT_TRUE(bot->EnterCity());
  EXPECT_TRUE(log.Contains("Deducted Amount: 100")) << "a seventh of 700";
  EXPECT_EQ(bot->LabelText("MoneyText"), "600$");
}

}  // namespace
}  // namespace e2e
