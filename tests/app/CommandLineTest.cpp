// The real program's command line: plain answers, the usual exit statuses,
// flags that cannot work refused before anything runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/app/ProgramRun.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::RunCitygame;

// One refused command line. The text in says is matched as a substring, so a case may hold the
// whole sentence or just the part that sets it apart, as with not "abc".
struct BadLine {
  std::vector<std::string> args;
  std::string says;
};

TEST(CommandLine, EveryMistakeIsOnePlainSentenceAndStatusTwo) {
  testing_support::TempDir dir;
  const std::vector<BadLine> cases = {
      {{"--width", "0"}, "--width takes a whole number from 320 to 7680, not \"0\""},
      {{"--height", "99999"}, "--height takes a whole number from 240 to 4320"},
      {{"--width=abc"}, "not \"abc\""},
      {{"--frames", "0"}, "--frames takes a whole number from 1"},
      {{"--frames", "-3"}, "--frames takes a whole number"},
      {{"--seconds", "0"}, "--seconds takes a number of seconds above 0"},
      {{"--seconds", "inf"}, "--seconds takes a number of seconds above 0"},
      {{"--seconds", "0x1p3"}, "--seconds takes a number of seconds above 0, not \"0x1p3\""},
      {{"--seconds", "1e999"}, "--seconds takes a number of seconds above 0"},
      {{"--seed", "-1"}, "--seed takes a whole number from 0"},
      {{"--seed", "12x"}, "not \"12x\""},
      {{"--seed"}, "--seed needs a value"},
      {{"--frames", "2", "--data-dir"}, "--data-dir needs a value"},
      {{"--language", "fr"}, "--language takes en or zh, not \"fr\""},
      {{"--ad-reward", "later"}, "--ad-reward takes now, countdown or never"},
      {{"--publisher-entries", "maybe"}, "--publisher-entries takes hide or show, not \"maybe\""},
      {{"--fullscreen"}, "--fullscreen is not an option of citygame"},
      {{"play"}, "\"play\" is not an option of citygame"},
      {{"--screenshot", dir.path() + "/a.png", "--headless"}, "--screenshot needs a window"},
      {{"--screenshot", dir.path() + "/a.png", "--replay", dir.path() + "/j"}, "--screenshot needs a window"},
      {{"--record", dir.path() + "/a", "--replay", dir.path() + "/b"}, "cannot be used together"},
      {{"--headless", "--record", dir.path() + "/missing/run.cgij"}, "does not exist"},
      {{"--headless", "--record", dir.path()}, "it is a folder"},
      {{"--replay", dir.path() + "/none.cgij"}, "cannot read the journal"},
  };
  for (const auto& c : cases) {
    std::string line;
    // The joined arguments label a failure, so the trace shows which command line went wrong.
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    auto run = RunCitygame(c.args);
    // Status 2 stands for a refused command line; a missing display, tested further down, gives 1.
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_TRUE(run.Says(c.says)) << run.output;
    // One sentence: a single line, no library wording.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    // With start position 0, rfind can match at index 0 or not at all, so this tests the prefix: 0
    // when the output begins with it, npos otherwise.
    EXPECT_EQ(run.output.rfind("citygame: ", 0), 0u) << run.output;
    EXPECT_FALSE(run.Says("1797693")) << run.output;
    // A headless run prints its state hash when it ends, so the absence of that text shows that no
    // run got that far.
    EXPECT_FALSE(run.Says("State hash")) << run.output;
  }
  // Nothing was created by the refused runs.
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/a.png"));
  // One --record case names a file inside this folder; the refusal must not create the folder on
  // the way.
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/missing"));
}

TEST(CommandLine, VersionNamesTheBuildAndHelpListsTheOptions) {
  auto version = RunCitygame({"--version"});
  EXPECT_EQ(version.exitStatus, 0);
  // The expected prefix stops before the build id, which differs between builds; the next check
  // rules out an empty id.
  EXPECT_EQ(version.output.rfind("citygame 0.1.0 (built from ", 0), 0u) << version.output;
  EXPECT_FALSE(version.Says("(built from )")) << version.output;
  EXPECT_EQ(version.LinesWith("citygame"), 1);

  auto help = RunCitygame({"--help"});
  EXPECT_EQ(help.exitStatus, 0);
  for (const char* flag : {"--version", "--headless", "--record", "--replay", "--width", "--data-dir"})
    EXPECT_TRUE(help.Says(flag)) << flag;
}

TEST(CommandLine, WithoutADisplayItSaysSoAndHowToRunHeadless) {
  testing_support::TempDir dir;
  // The three variables are taken out of the child's environment alone, so the run sees none of
  // them even when the tests themselves run under a display. The options are all valid, which
  // leaves the display as the reason to stop.
  auto run =
      RunCitygame({"--data-dir", dir.path(), "--frames", "5"}, {{"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, {}});
  EXPECT_EQ(run.exitStatus, 1) << run.output;
  EXPECT_EQ(run.LinesWith("citygame: no display found"), 1) << run.output;
  EXPECT_TRUE(run.Says("citygame --headless")) << run.output;
  EXPECT_FALSE(run.Says("State hash")) << run.output;
}

TEST(CommandLine, AHeadlessRunEndsWithItsStateHash) {
  testing_support::TempDir dir;
  auto run = RunCitygame({"--headless", "--data-dir", dir.path(), "--frames", "3"});
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  // The flight recorder tests read the hash off this line to compare two runs, so its wording
  // matters to them too.
  EXPECT_EQ(run.LinesWith("State hash "), 1) << run.output;
}

}  // namespace
