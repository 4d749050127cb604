// Roads on foot: buying a gun at a display, shooting people dead (a head
// shot and body shots) and collecting their cash, the wanted level rising
// with a dead bystander and falling with dead police, throwing a grenade.
#include <gtest/gtest.h>

#include "content/scenes/CityParts.h"
#include "game/economy/Bank.h"
#include "game/economy/GunId.h"
#include "game/economy/Inventory.h"
#include "game/localisation/Localizator.h"
#include "game/player/PlayerController.h"
#include "game/player/Shooter.h"
#include "game/player/Weapon.h"
#include "game/population/AIManager.h"
#include "game/population/ManAI.h"
#include "game/ui/UIManager.h"
#include "game/world/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/ui/Label.h"
#include "tests/e2e/Road.h"
#include "tests/e2e/RoadTools.h"

namespace e2e {
namespace {

using platform::Vec3;
using platform::input::KeyCode;
using game::economy::Bank;
using game::ui::UIManager;
using game::world::GameManager;

bool Active(const platform::core::Ref<platform::core::GameObject>& o) { return o && o->activeInHierarchy(); }

// Without a bank the result is -1, which cannot be mistaken for an empty account.
int Money() { return Bank::Instance() ? Bank::Instance()->MyMoney : -1; }

// Finds a pedestrian and shoots them dead until a death raises the wanted
// level: one that flees under a car dies without the player's doing, and one
// that turned on the player when first wounded is no bystander any more.
void ShootABystander(Bot& bot, Aim aim) {
  auto* gm = GameManager::Instance();
  // Does nothing when the level is already above zero. Ten deaths that leave it at zero end the
  // loop without a failure, so the callers check the level themselves.
  for (int attempt = 0; attempt < 10 && gm->wantedLevelNow() == 0; ++attempt) {
    game::population::ManAI* man = nullptr;
    ASSERT_NE(man = Approach(bot, false, 60.0, 30.0f), nullptr) << "the player finds a pedestrian";
    // The body may be gone once the shots have landed. The failure message therefore reads through
    // this reference, which then tests false and prints -1, and never through the raw pointer.
    const platform::core::Ref<game::population::ManAI> target = platform::core::RefTo(man);
    ASSERT_TRUE(ShootDead(bot, *man, aim))
        << "the pedestrian dies of the shots; health " << (target ? target->health : -1) << " at "
        << (target ? glm::length(target->transform().position() - bot.BodyPosition()) : -1.0f)
        << " m; the player's health " << gm->player->health << ", time scale " << bot.engine().time().timeScale;
  }
}

// How far the nearest living officer is (-1 when there is none).
float NearestOfficer(Bot& bot) {
  // The negative start doubles as "none yet", so the first living officer is taken at any
  // distance. Officers at 40, 25 and 60 m give 40, then 25, and 25 is returned.
  float best = -1.0f;
  for (auto* man : bot.engine().FindObjectsOfType<game::population::ManAI>(true)) {
    if (!man->IsPolice || !man->IsAlive()) continue;
    const float d = glm::length(man->transform().position() - bot.BodyPosition());
    if (best < 0.0f || d < best) best = d;
  }
  return best;
}

// Walks to the cash in view of the player and collects it with F.
void CollectNearestCash(Bot& bot) {
  platform::core::GameObject* cash = nullptr;
  // The starting value is also the limit: cash 60 m away or farther is ignored. With notes at 70,
  // 22 and 9 m the last one is chosen.
  float best = 60.0f;
  for (auto* o : bot.engine().FindObjectsWithTag("Money")) {
    const float d = glm::length(o->transform().position() - bot.BodyPosition());
    if (d < best) best = d, cash = o;
  }
  ASSERT_NE(cash, nullptr) << "a dead person drops cash";
  // The note can vanish during a walk, so it is held by a reference that the loop tests before
  // each approach.
  const platform::core::Ref<platform::core::GameObject> note = platform::core::RefTo(cash);
  // Closer each time the view of it is blocked (a car, a post, a passer-by).
  auto* hud = UIManager::Instance();
  bool shown = false;
  for (float radius : {4.0f, 2.5f, 1.2f}) {
    ASSERT_TRUE(note) << "the cash is still there";
    ASSERT_TRUE(bot.WalkPathTo(note->transform().position(), radius, 20.0)) << "walk to the cash";
    ASSERT_TRUE(bot.LookAt(note->transform().position(), 2.0f))
        << "look at the cash, lying at height " << note->transform().position().y << " with the eye at "
        << bot.Eye()->position().y;
    // The assignment keeps the last answer for the check after the loop. A second without the
    // button moves on to the next, smaller radius, and after 1.2 m there is no further try.
    if ((shown = bot.WaitFor([&] { return Active(hud->moneyButton); }, 1.0))) break;
  }
  ASSERT_TRUE(shown) << "the collect button shows (the cash at " << note->transform().position().x << ", "
                     << note->transform().position().y << ", " << note->transform().position().z << "; the eye at "
                     << bot.Eye()->position().x << ", " << bot.Eye()->position().y << ", "
                     << bot.Eye()->position().z << ")";
  // Taken right before the key press. The size of the note is not known here, so only a rise is
  // checked, and the label is compared with the new balance.
  const int before = Money();
  bot.Press(KeyCode::F);
  EXPECT_GT(Money(), before) << "collecting adds the cash";
  EXPECT_EQ(bot.LabelText("MoneyText"), std::to_string(Money()) + "$");
  EXPECT_TRUE(bot.WaitFor([&] { return !Active(hud->moneyButton); }, 0.5))
      << "the collect button goes at the pickup look's next check";
}

TEST_F(Road, BuyAGunAtADisplay) {
  EnterCityWith(5000);
  auto* inventory = game::economy::Inventory::Instance();
  ASSERT_NE(inventory, nullptr);
  const auto& city = content::CurrentCityLayout();
  // The first display whose gun is not owned yet.
  size_t k = 0;
  // The same index links a display to its gun, so the loop stays within both lists. It starts at 1
  // because k == 0 means that nothing was found.
  for (size_t i = 1; i < city.gunDisplays.size() && i < inventory->guns.size(); ++i)
    if (inventory->guns[i] && !inventory->guns[i]->bought) {
      k = i;
      break;
    }
  ASSERT_GT(k, 0u) << "a display sells a gun the player does not own";
  auto* gun = inventory->guns[k].get();
  auto* display = city.gunDisplays[k].object.get();
  ASSERT_NE(display, nullptr);
  const Vec3 at = display->transform().position();
  ASSERT_TRUE(bot->WalkPathTo(at, 2.6f)) << "walk to " << display->name();
  ASSERT_TRUE(bot->LookAt(at, 2.0f)) << "look at " << display->name();
  auto* hud = UIManager::Instance();
  ASSERT_TRUE(bot->WaitFor([&] { return Active(hud->weaponBuyButton); }, 1.0)) << "the buy button shows";
  // Read before buying, so the balance and the label are checked against the price as offered: a
  // price of 1200 must leave 3800.
  const int price = gun->price;
  bot->Press(KeyCode::F);
  EXPECT_TRUE(gun->bought);
  EXPECT_EQ(Money(), 5000 - price);
  EXPECT_EQ(bot->LabelText("MoneyText"), std::to_string(5000 - price) + "$");
  EXPECT_TRUE(log.Contains("Buying Gun"));
  auto* shooter = game::player::Shooter::instance();
  ASSERT_NE(shooter, nullptr);
  // Maps a weapon slot to a gun index; slots that hold other guns are passed over.
  for (auto [slot, index] : shooter->inventoryWeaponID) {
    if (index != static_cast<int>(k)) continue;
    EXPECT_TRUE(shooter->HasGun(slot)) << "slot " << slot << " is owned";
  }
}

// One row of the parameterised test: the name ends up in the test's name, and the aim decides both
// where the bot shoots and which praise text is expected.
struct ShotCase {
  const char* name;
  Aim aim;
};

// GoogleTest finds this overload by the argument's namespace and prints the name in place of the
// raw bytes.
void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

class ShootRoad : public Road, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(ShootRoad, ShootAPedestrianDeadAndCollectTheCash) {
  EnterCityWith(100);
  ASSERT_TRUE(TakeUp(*bot, false)) << "E takes up the starter gun";
  // An ASSERT inside the helper returns only from the helper. Without this wrapper the test would
  // carry on after a failed hunt.
  ASSERT_NO_FATAL_FAILURE(ShootABystander(*bot, GetParam().aim));
  auto* gm = GameManager::Instance();
  EXPECT_EQ(gm->wantedLevelNow(), 1) << "a dead bystander raises the wanted level";
  EXPECT_EQ(bot->LabelText("WantedText"), "1/5");
  auto* hud = UIManager::Instance();
  ASSERT_TRUE(hud->actionText) << "the praise label";
  // A head shot must show one exact text, looked up through the localiser so that the check
  // follows the language. For a body shot any praise will do.
  if (GetParam().aim == Aim::Head)
    EXPECT_EQ(hud->actionText->text(), game::localisation::Localizator::GetLoc("HeadShot"));
  else
    EXPECT_FALSE(hud->actionText->text().empty());
  CollectNearestCash(*bot);
}

// The generator names the cases, so they run as HeadShot and BodyShot instead of 0 and 1. These
// names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Roads, ShootRoad, ::testing::Values(ShotCase{"HeadShot", Aim::Head}, ShotCase{"BodyShot", Aim::Body}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Road, WantedLevelRisesAndFallsWithDeadPolice) {
  EnterCityWith(100);
  ASSERT_TRUE(TakeUp(*bot, false)) << "E takes up the starter gun";
  ASSERT_NO_FATAL_FAILURE(ShootABystander(*bot, Aim::Body));
  auto* gm = GameManager::Instance();
  ASSERT_EQ(gm->wantedLevelNow(), 1);
  auto* ai = game::population::AIManager::Instance();
  ASSERT_NE(ai, nullptr);
  EXPECT_EQ(ai->AlivePolice, 2) << "one star sends two officers";
  // Every second dead officer lowers the level (one may also fall under a car
  // on the way).
  for (int killed = 0; killed < 2 && gm->wantedLevelNow() > 0; ++killed) {
    game::population::ManAI* officer = Approach(*bot, true, 60.0, 60.0f);
    if (!officer && ai->AlivePolice == 0) break;  // the last one fell under a car on the way
    ASSERT_NE(officer, nullptr) << "officer " << killed + 1 << " comes into sight; " << ai->AlivePolice
                                << " alive, the nearest " << NearestOfficer(*bot) << " m away";
    ASSERT_TRUE(ShootDead(*bot, *officer, Aim::Body, 30.0)) << "officer " << killed + 1 << " dies";
    EXPECT_EQ(gm->wantedLevelNow(), ai->AlivePolice > 0 ? 1 : 0) << ai->AlivePolice << " officers left";
    EXPECT_EQ(bot->LabelText("WantedText"), std::to_string(gm->wantedLevelNow()) + "/5");
  }
  // Checked outside the loop so that it also covers the early break, when the last officer died
  // without being shot.
  EXPECT_EQ(ai->AlivePolice, 0);
  EXPECT_EQ(bot->LabelText("WantedText"), "0/5");
}

TEST_F(Road, ThrowAGrenade) {
  EnterCityWith(100);
  auto* shooter = game::player::Shooter::instance();
  ASSERT_NE(shooter, nullptr);
  ASSERT_TRUE(TakeUp(*bot, true)) << "E reaches the grenade (always owned)";
  const int before = shooter->totalGrenades;
  ASSERT_GT(before, 0);
  // Throw along the street, a little upwards.
  auto* eye = bot->Eye();
  ASSERT_NE(eye, nullptr);
  // Flattening the view direction removes whatever pitch the eye had. The aim point then lies 15 m
  // ahead and 3 m up, about 11 degrees above the horizon.
  const Vec3 ahead = eye->position() + glm::normalize(Vec3(eye->forward().x, 0.0f, eye->forward().z)) * 15.0f;
  ASSERT_TRUE(bot->LookAt(ahead + Vec3(0, 3, 0), 2.0f));
  auto* gm = GameManager::Instance();
  // Fire stays down until a grenade is live, so the throw does not depend on how many frames it
  // takes.
  bot->FireDown();
  ASSERT_TRUE(bot->WaitFor([&] { return !gm->activeGrenades.empty(); }, 2.0)) << "a live grenade flies";
  bot->FireUp();
  // One frame lets the game see the release.
  bot->Step();
  EXPECT_TRUE(bot->WaitFor([&] { return shooter->totalGrenades == before - 1; }, 3.0)) << "one grenade fewer";
  // An empty list proves an explosion only because the earlier wait saw a grenade in it.
  EXPECT_TRUE(bot->WaitFor([&] { return gm->activeGrenades.empty(); }, 6.0)) << "the grenade explodes";
}

}  // namespace
}  // namespace e2e
