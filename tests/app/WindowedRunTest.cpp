// The real program with a window (under the virtual X server): the size given
// on the command line wins over the stored resolution for the run.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/ProgramRun.h"
#include "tests/support/TestWorld.h"

namespace {

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char b[24] = {};
  in.read(reinterpret_cast<char*>(b), sizeof b);
  if (!in) return {0, 0};
  auto be = [&](int at) { return (b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3]; };
  return {be(16), be(20)};
}

TEST(WindowedRun, TheCommandLineSizeWinsOverTheStoredResolutionAndSaysSo) {
  testing_support::TempDir dir;
  std::string shot = dir.path() + "/menu.png";
  auto run = testing_support::RunCitygame({"--data-dir", dir.path(), "--scene", "2", "--frames", "20", "--width", "800",
                                           "--height", "600", "--screenshot", shot});
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_EQ(run.LinesWith("--width/--height keep the window at 800x600 for this run"), 1) << run.output;
  EXPECT_EQ(PngSize(shot), std::make_pair(800, 600));
}

}  // namespace
