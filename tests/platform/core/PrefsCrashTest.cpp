// A flush is all-or-nothing: a child process rewrites every key with a new
// generation and flushes, again and again, while the parent kills it at a
// random moment; every reopened store must hold one generation in all keys.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/PrefsStore.h"
#include "tests/support/TestWorld.h"

namespace {

using platform::core::LogCapture;
using platform::core::PrefsStore;

constexpr int kKeys = 500;
constexpr int kRounds = 40;
constexpr int kGenerationsPerChild = 20;
constexpr int kMaxKillDelayUs = 8000;
constexpr int kUnkilledEvery = 10;  // every tenth child is left to finish

std::string Key(int i) { return "key" + std::to_string(i); }

// The child: store work only, then _exit (no test framework, no destructors
// of the parent's objects).
[[noreturn]] void RunChild(const std::string& path, int generation) {
  {
    PrefsStore store(path);
    for (int g = generation + 1; g <= generation + kGenerationsPerChild; ++g) {
      for (int i = 0; i < kKeys; ++i) store.SetInt(Key(i), g);
      store.SetString("generation", std::to_string(g));
      if (!store.Flush()) _exit(2);
    }
  }
  _exit(0);
}

// Reads the generation every key agrees on; fails the test if they differ.
int ReadAgreedGeneration(const std::string& path) {
  PrefsStore store(path);
  const int first = store.GetInt(Key(0), -1);
  int mixed = 0;
  for (int i = 0; i < kKeys; ++i)
    if (store.GetInt(Key(i), -1) != first) ++mixed;
  EXPECT_EQ(mixed, 0) << "keys disagree with generation " << first;
  EXPECT_EQ(store.GetString("generation"), std::to_string(first));
  return first;
}

TEST(PrefsCrashTest, KilledFlushLeavesAllOldOrAllNew) {
  platform::core::Log::SetStderr(false);
  testing_support::TempDir dir;
  const std::string path = dir.path() + "/prefs.sqlite";
  {
    PrefsStore store(path);
    for (int i = 0; i < kKeys; ++i) store.SetInt(Key(i), 0);
    store.SetString("generation", "0");
    ASSERT_TRUE(store.Flush());
  }  // closed: no connection may cross the fork

  std::mt19937 rng(20261223);
  std::uniform_int_distribution<int> delayUs(0, kMaxKillDelayUs);
  int generation = 0;
  int killed = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const bool letFinish = round % kUnkilledEvery == kUnkilledEvery - 1;
    const int delay = delayUs(rng);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) RunChild(path, generation);

    if (!letFinish) {
      std::this_thread::sleep_for(std::chrono::microseconds(delay));
      kill(child, SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status)) ++killed;
    else ASSERT_EQ(WEXITSTATUS(status), 0) << "the child could not flush";

    LogCapture log;
    const int found = ReadAgreedGeneration(path);
    EXPECT_TRUE(log.lines().empty()) << "reopening after a kill must not find a damaged store";
    EXPECT_GE(found, generation);
    EXPECT_LE(found, generation + kGenerationsPerChild);
    if (letFinish) {
      EXPECT_EQ(found, generation + kGenerationsPerChild);
    }
    if (::testing::Test::HasFailure()) return;
    generation = found;
  }
  EXPECT_GT(killed, 0);
}

}  // namespace
