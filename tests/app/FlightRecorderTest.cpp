// The flight recorder of the real program: every run keeps its journal, a
// crash leaves a report and a journal that replays to the crash, the next
// start says where they are, and a replay says when it starts elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/core/BuildInfo.h"
#include "platform/core/PrefsStore.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProgramResult;
using testing_support::RunCitygame;
using testing_support::TempDir;

// Returns full paths in name order. A file whose whole path is no longer than the ending is left
// out.
std::vector<std::string> FilesEndingWith(const std::string& folder, const std::string& ending) {
  std::vector<std::string> out;
  std::error_code ec;
  // The error_code form does not throw when the folder cannot be opened; it yields the end
  // iterator, so a missing folder gives an empty list and the caller's size check fails instead.
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    std::string name = e.path().string();
    if (name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
      out.push_back(name);
  }
  // Directory order is unspecified, so without the sort neither back() nor the comparison with the
  // runs' own order would mean anything.
  std::sort(out.begin(), out.end());
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Takes the sixteen hex digits after the first "State hash". Output without them gives "none",
// which cannot equal a real hash, so a comparison fails when one of the two runs printed none.
std::string StateHashOf(const ProgramResult& run) {
  std::smatch m;
  if (std::regex_search(run.output, m, std::regex("State hash ([0-9a-f]{16})"))) return m[1];
  return "none";
}

std::vector<std::string> Args(const std::string& dataDir, std::vector<std::string> more) {
  std::vector<std::string> args{"--headless", "--data-dir", dataDir};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(FlightRecorder, EveryRunKeepsItsJournalAndOnlyTheLastFewStay) {
  TempDir dir;
  const std::string journals = dir.path() + "/journals";
  std::vector<std::string> named;
  for (int run = 0; run < 7; ++run) {
    // Each run has its own length, from 2 frames for the first to 2 + 6 = 8 for the last, so a
    // replay's frame count tells which run it came from.
    auto result = RunCitygame(Args(dir.path(), {"--frames", std::to_string(2 + run)}));
    ASSERT_EQ(result.exitStatus, 0) << result.output;
    std::smatch m;
    // The path is captured up to the last .cgij before a blank, so it is compared later exactly as
    // the program printed it.
    ASSERT_TRUE(std::regex_search(result.output, m, std::regex("input is kept in (\\S+\\.cgij)"))) << result.output;
    named.push_back(m[1]);
  }
  auto kept = FilesEndingWith(journals, ".cgij");
  // Seven runs leave five journals, so the two oldest are gone. The next check also needs the file
  // names to sort in the order the runs were made.
  ASSERT_EQ(kept.size(), 5u);
  // The newest five, the latest run's among them; each replays whole.
  EXPECT_EQ(kept, std::vector<std::string>(named.end() - 5, named.end()));
  // The replay gets a data folder of its own, apart from the journals just counted.
  auto replay = RunCitygame({"--replay", kept.back(), "--data-dir", dir.path() + "/elsewhere"});
  EXPECT_EQ(replay.exitStatus, 0) << replay.output;
  EXPECT_TRUE(replay.Says("after 8 frames")) << replay.output;
}

// One way to crash: the word handed to --dev-crash, the signal the process must die of, and the
// cause line its report must hold. An uncaught exception ends in std::terminate, which aborts,
// hence SIGABRT for that case too.
struct CrashCase {
  const char* kind;
  int signal;
  const char* cause;
};

TEST(FlightRecorder, ACrashLeavesAReportAndAJournalThatReplaysToTheCrash) {
  const CrashCase cases[] = {
      {"segv", SIGSEGV, "cause: signal SIGSEGV"},
      {"abort", SIGABRT, "cause: signal SIGABRT"},
      {"exception", SIGABRT, "cause: uncaught exception: a crash asked for with --dev-crash"},
  };
  // The same run without a crash, stopped at the crash's frame.
  TempDir clean;
  // Same seed and 45 frames, the frame at which the runs below crash, so its state hash is what
  // each replay has to reach.
  auto reference = RunCitygame(Args(clean.path(), {"--seed", "5", "--frames", "45"}));
  ASSERT_EQ(reference.exitStatus, 0) << reference.output;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    TempDir dir;
    // 500 frames is far beyond the crash at 45, so the run cannot end normally before it gets
    // there.
    auto crashed =
        RunCitygame(Args(dir.path(), {"--seed", "5", "--frames", "500", "--dev-crash", std::string(c.kind) + ":45"}));
    // RunCitygame leaves -1 in place unless the process exits by itself. Writing the report must
    // therefore not turn the crash into an ordinary exit; the signal still has to end the process.
    EXPECT_EQ(crashed.exitStatus, -1) << crashed.output;
    EXPECT_EQ(crashed.signal, c.signal);
    EXPECT_TRUE(crashed.Says("citygame: crashed (")) << crashed.output;
    auto journals = FilesEndingWith(dir.path() + "/journals", ".cgij");
    auto reports = FilesEndingWith(dir.path() + "/journals", ".crash.txt");
    ASSERT_EQ(journals.size(), 1u);
    ASSERT_EQ(reports.size(), 1u);
    // The report shares the journal's name: the 5 characters of .cgij are cut off and .crash.txt
    // is put on, so run.cgij goes with run.crash.txt.
    EXPECT_EQ(reports[0], journals[0].substr(0, journals[0].size() - 5) + ".crash.txt");
    EXPECT_TRUE(crashed.Says("the report is " + reports[0])) << crashed.output;

    const std::string report = ReadFile(reports[0]);
    // The id comes from the BuildInfo linked into this test, so the test and the program have to
    // come from the same build.
    EXPECT_NE(report.find(std::string("build: ") + platform::core::BuildInfo::id()), std::string::npos) << report;
    EXPECT_NE(report.find(c.cause), std::string::npos) << report;
    EXPECT_TRUE(std::regex_search(report, std::regex("time: 20[0-9]{2}-[01][0-9]-[0-3][0-9] [0-2][0-9]:"))) << report;
    EXPECT_NE(report.find("journal: " + journals[0]), std::string::npos) << report;
    // The backtrace names the program's own functions.
    EXPECT_NE(report.find("backtrace:\n"), std::string::npos) << report;
    EXPECT_NE(report.find("GameApp"), std::string::npos) << report;

    // The journal was closed whole and replays to the same point.
    TempDir fresh;
    // The crashed run started from an empty data folder, so the replay gets an empty one as well;
    // different saved progress would bring a warning and fail the check below.
    auto replay = RunCitygame({"--replay", journals[0], "--data-dir", fresh.path()});
    EXPECT_EQ(replay.exitStatus, 0) << replay.output;
    EXPECT_TRUE(replay.Says("after 45 frames")) << replay.output;
    EXPECT_FALSE(replay.Says("Warning")) << replay.output;
    EXPECT_EQ(StateHashOf(replay), StateHashOf(reference)) << replay.output;

    // The next start says where the report is, once.
    auto next = RunCitygame(Args(dir.path(), {"--frames", "2"}));
    // The first start after the crash uses the same data folder and must name the report; the
    // second, just below, must stay silent.
    EXPECT_EQ(next.LinesWith("citygame: the last run crashed; its report is " + reports[0]), 1) << next.output;
    EXPECT_TRUE(next.Says("citygame --replay " + journals[0])) << next.output;
    auto after = RunCitygame(Args(dir.path(), {"--frames", "2"}));
    EXPECT_FALSE(after.Says("the last run crashed")) << after.output;
  }
}

TEST(FlightRecorder, AReplaySaysPlainlyWhenBuildSceneOrStoreDiffer) {
  TempDir dir;
  const std::string journal = dir.path() + "/run.cgij";
  auto recorded = RunCitygame(Args(dir.path() + "/recorded", {"--frames", "20", "--record", journal}));
  ASSERT_EQ(recorded.exitStatus, 0) << recorded.output;

  auto same = RunCitygame({"--replay", journal, "--data-dir", dir.path() + "/fresh"});
  EXPECT_EQ(same.exitStatus, 0) << same.output;
  EXPECT_FALSE(same.Says("Warning")) << same.output;
  EXPECT_EQ(StateHashOf(same), StateHashOf(recorded));

  auto otherScene = RunCitygame({"--replay", journal, "--data-dir", dir.path() + "/fresh2", "--scene", "2"});
  EXPECT_EQ(otherScene.LinesWith("Warning: this journal starts in scene 0 but --scene starts scene 2"), 1)
      << otherScene.output;

  const std::string progress = dir.path() + "/progress";
  {
    // The inner block destroys the store, and with it this process's hold on the file, before the
    // program is started on the same folder.
    platform::core::PrefsStore store(progress + "/prefs.sqlite");
    store.SetInt("MyMoney", 123456);
    ASSERT_TRUE(store.Flush());
  }
  auto otherStore = RunCitygame({"--replay", journal, "--data-dir", progress});
  EXPECT_EQ(otherStore.LinesWith("Warning: this journal started from other saved progress"), 1) << otherStore.output;

  // The same journal as if another build had written it.
  std::string bytes = ReadFile(journal);
  const std::string build = platform::core::BuildInfo::id();
  size_t at = bytes.find(build);
  ASSERT_NE(at, std::string::npos);
  // Swaps one character of the build id for another digit, so an id starting with 4 now starts
  // with 9, and one starting with 9 with 8. The length stays the same, so everything after the id
  // keeps its place in the file.
  bytes[at] = bytes[at] == '9' ? '8' : '9';
  const std::string foreign = dir.path() + "/foreign.cgij";
  // The temporary stream is destroyed at the end of this statement, so the file is complete and
  // closed before the replay opens it.
  std::ofstream(foreign, std::ios::binary) << bytes;
  auto otherBuild = RunCitygame({"--replay", foreign, "--data-dir", dir.path() + "/fresh3"});
  // A foreign build is a reason to warn, not to refuse: the replay still runs and ends with status
  // 0.
  EXPECT_EQ(otherBuild.exitStatus, 0) << otherBuild.output;
  EXPECT_EQ(otherBuild.LinesWith("Warning: this journal was recorded by citygame"), 1) << otherBuild.output;
}

}  // namespace
