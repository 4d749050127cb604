// The save action of the save button and the save point: one commit for
// guns, reserves, money, grenades and the parked car, a toast that tells the
// truth about it, and a balance that stops at the ends of its range.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "game/economy/IDude.h"
#include "game/player/PlayerController.h"
#include "game/ui/CommonToast.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/core/PrefsStore.h"
#include "tests/game/economy/EconomyFixture.h"

namespace economy_test {
namespace {

using game::ui::CommonToast;

// What every save of one generation g stores: each sold gun's reserve, the
// balance and the grenade count all equal g.
class SaveAction : public EconomyTest {
 public:
  using EconomyTest::Restart;
  void SetUp() override { AddToastTemplate(); }
  void AddToastTemplate() {
    engine().AddTemplate("Toast", []() -> GameObject& {
      auto& root = GameObject::Create("Toast");
      root.AddComponent<CommonToast>().graph = animation::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
      GameObject::Create("Text", &root.transform()).AddComponent<ui::Label>();
      return root;
    });
  }

  void MakeGeneration(int g) {
    for (size_t k = 0; k < inventory->RealGuns.size(); ++k) Sold(static_cast<int>(k)).ammo = g;
    bank->MyMoney = g;
    shooter->totalGrenades = g;
  }

  int Balance() const { return bank->MyMoney; }
  void PressSave() { hud->SaveGame(); }
  bool HasPendingWrites() { return engine().prefs().hasPendingWrites(); }

  // The texts of the toasts now on screen.
  std::vector<std::string> Toasts() {
    std::vector<std::string> texts;
    for (auto* toast : engine().FindObjectsOfType<CommonToast>())
      if (auto* label = toast->label()) texts.push_back(label->text());
    return texts;
  }
};

// Reads the generation a store's saved keys agree on (0 when nothing was
// saved yet); -1 when they disagree.
int AgreedGeneration(const std::string& path) {
  PrefsStore store(path);
  std::vector<int> values;
  for (int k = 0; k < 6; ++k) values.push_back(store.GetInt("GunDisplay" + std::to_string(k) + "Ammo", 0));
  values.push_back(store.GetInt("MyMoney", 0));
  values.push_back(store.GetInt("NADE", 0));
  for (int v : values)
    if (v != values.front()) return -1;
  return values.front();
}

constexpr int kSavesPerWorker = 40;
constexpr int kRounds = 40;

// The save worker, in a child process: a new engine on the same folder
// (the store opened in this process only), the scene built, a byte to say
// it is ready, then one save through the save button per generation.
[[noreturn]] void RunWorker(SaveAction& world, int readyFd) {
  world.Restart();
  const int first = world.Balance() + 1;
  if (write(readyFd, "r", 1) != 1) _exit(3);
  for (int g = first; g < first + kSavesPerWorker; ++g) {
    world.MakeGeneration(g);
    world.PressSave();
    if (world.HasPendingWrites()) _exit(2);  // a save that did not commit
  }
  _exit(0);
}

TEST_F(SaveAction, AKilledSaveLeavesOneWholeSave) {
  const std::string path = engine().prefs().path();
  RestartEngine();  // from here this process keeps no connection across a fork
  std::mt19937 rng(20261226);
  std::chrono::microseconds workerTime{0};
  int last = 0;
  int killed = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // The first round runs to the end and times a worker's saves; every
    // tenth is left alone too; the others are killed within that time.
    const bool letFinish = round % 10 == 0;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      RunWorker(*this, ready[1]);
    }
    close(ready[1]);
    char byte = 0;
    const bool started = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    const auto since = std::chrono::steady_clock::now();
    if (started && !letFinish) {
      std::uniform_int_distribution<long long> delay(0, workerTime.count());
      std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
      kill(child, SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (round == 0)
      workerTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - since);
    ASSERT_TRUE(started) << "the worker did not start";
    if (WIFSIGNALED(status))
      ++killed;
    else
      ASSERT_EQ(WEXITSTATUS(status), 0) << "a save did not commit";

    const int found = AgreedGeneration(path);
    ASSERT_NE(found, -1) << "the store holds parts of different saves";
    ASSERT_GE(found, last);
    if (letFinish) {
      EXPECT_EQ(found, last + kSavesPerWorker) << "a worker left alone keeps every save";
    }
    last = found;
  }
  EXPECT_GT(killed, 0);
}

// Holds the store's write lock from another connection while it lives, so
// that every commit of the game fails as it would on a busy or full disk.
class StoreLock {
 public:
  explicit StoreLock(const std::string& path) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~StoreLock() {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }

 private:
  sqlite3* db_ = nullptr;
};

TEST_F(SaveAction, TheToastSaysWhetherTheSaveReachedTheStore) {
  GameObject& body = GameObject::Create("Player");
  body.SetTag("Player");
  auto& player = body.AddComponent<game::player::PlayerController>();
  struct Case {
    const char* name;
    std::function<void()> save;
  };
  const Case cases[] = {
      {"the save button", [&] { hud->SaveGame(); }},
      {"the save point", [&] { player.Save(); }},
  };
  const std::string saved = game::localisation::Localizator::GetLoc("Game Saved");
  const std::string failed = game::localisation::Localizator::GetLoc("Save Failed");
  ASSERT_NE(saved, failed);
  int g = 500;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeGeneration(++g);
    c.save();
    EXPECT_EQ(Toasts(), std::vector<std::string>{saved});
    EXPECT_FALSE(engine().prefs().hasPendingWrites());
    Step(90);  // the toast rises and goes
    ASSERT_TRUE(Toasts().empty());

    {
      StoreLock lock(engine().prefs().path());
      MakeGeneration(g + 1000);
      c.save();
      EXPECT_EQ(Toasts(), std::vector<std::string>{failed}) << "no \"Game Saved\" for a save that failed";
      EXPECT_TRUE(engine().prefs().hasPendingWrites()) << "the save waits for the next commit";
    }
    EXPECT_EQ(AgreedGeneration(engine().prefs().path()), g) << "the failed save changed nothing stored";
    Step(90);
  }
}

// No save holds a negative balance, reserve or grenade count: such a value
// reads as the default with a log line naming its key.
TEST_F(SaveAction, StoredProgressOutsideItsRangeFallsBackToTheDefault) {
  Prefs::SetInt("MyMoney", -5);
  Prefs::SetInt("GunDisplay1Ammo", -3);
  Prefs::SetInt("GunDisplay2Ammo", 77);
  Prefs::SetInt("NADE", INT_MIN);
  ASSERT_TRUE(Prefs::Save());
  Restart();
  EXPECT_EQ(bank->MyMoney, 0);
  EXPECT_EQ(Sold(1).ammo, kGunAmmo) << "the weapon keeps its own reserve";
  EXPECT_EQ(Sold(2).ammo, 77);
  EXPECT_EQ(shooter->totalGrenades, game::player::Weapon::kDefaultGrenades);
  for (const char* key : {"MyMoney", "GunDisplay1Ammo", "NADE"})
    EXPECT_GE(log.Count(std::string("\"") + key + "\""), 1) << key;
  EXPECT_EQ(log.Count("GunDisplay2Ammo"), 0);
}

TEST_F(SaveAction, TheBalanceStopsAtTheEndsOfItsRange) {
  auto& phone = GameObject::Create("Phone").AddComponent<game::economy::IDude>();
  struct Case {
    const char* name;
    int start;
    std::function<void()> change;
    int expected;
  };
  const Case cases[] = {
      {"collect", 100, [&] { bank->CollectMoney(50); }, 150},
      {"collect at the top", INT_MAX - 5, [&] { bank->CollectMoney(10); }, INT_MAX},
      {"collect the largest amount", INT_MAX, [&] { bank->CollectMoney(INT_MAX); }, INT_MAX},
      {"collect a negative amount at the bottom", INT_MIN + 5, [&] { bank->CollectMoney(-10); }, INT_MIN},
      {"deduct", 100, [&] { bank->DeductMoney(30); }, 70},
      {"deduct at the bottom", INT_MIN + 5, [&] { bank->DeductMoney(10); }, INT_MIN},
      {"deduct the lowest amount", 0, [&] { bank->DeductMoney(INT_MIN); }, INT_MAX},
      {"free coins at the top", INT_MAX - 1, [&] { phone.OnRewardCoin(1000); }, INT_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bank->MyMoney = c.start;
    c.change();
    EXPECT_EQ(bank->MyMoney, c.expected);
  }
}

}  // namespace
}  // namespace economy_test
