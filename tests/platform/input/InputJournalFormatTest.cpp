// The journal's header names its build, scene and store; frames carry marks;
// values no device produces are refused; older journals still read; and a
// journal is read as a stream, frame by frame.
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/input/InputJournalReader.h"
#include "platform/input/InputJournalWriter.h"
#include "platform/input/internal/JournalCodec.h"
#include "tests/support/TestWorld.h"

using namespace platform;
using namespace platform::input;

namespace {

// Binary mode keeps the bytes as they are, which the offsets and sizes computed from the result
// depend on. A file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// A frame the reader accepts, with one touch in it. The spoiling cases write to `touches[0]`, so
// that touch must stay.
InputState Plain() {
  InputState s;
  s.EnsureStandardAxes();
  s.touches.push_back(Touch{0, {300, 200}, {4, -2}, TouchPhase::Moved});
  return s;
}

class InputJournalFormatTest : public testing_support::TestWorld {
 protected:
  std::string path() const { return dataDir.path() + "/run.cgij"; }
  // The fingerprint needs more than 32 bits, so a store that cuts it short would show.
  InputJournalHeader Header() const {
    InputJournalHeader h;
    h.seed = 99;
    h.screenWidth = 1920;
    h.screenHeight = 1080;
    h.startScene = 3;
    h.storeFingerprint = 0x1234abcd5678ef00ull;
    h.build = "0.1.0 (abc123)";
    return h;
  }
};

TEST_F(InputJournalFormatTest, TheHeaderNamesBuildSceneAndStoreAndMarksComeBack) {
  InputJournalWriter w;
  ASSERT_TRUE(w.Open(path(), Header())) << w.error();
  for (int i = 0; i < 4; ++i) {
    // Mark applies to the next frame written and to that one only: called before the third frame,
    // it gives false, false, true, false.
    if (i == 2) w.Mark();
    ASSERT_TRUE(w.WriteFrame(1.0f / 60.0f, Plain()));
  }
  w.Close();
  InputJournalReader r;
  ASSERT_TRUE(r.Open(path())) << r.error();
  EXPECT_EQ(r.version(), 2);
  EXPECT_EQ(r.header().seed, 99u);
  EXPECT_EQ(r.header().startScene, 3);
  EXPECT_EQ(r.header().storeFingerprint, 0x1234abcd5678ef00ull);
  EXPECT_EQ(r.header().build, "0.1.0 (abc123)");
  std::vector<bool> marks;
  InputJournalFrame frame;
  while (r.Next(frame)) marks.push_back(frame.marked);
  // Next returns false at the end of the journal and on an error alike, so failed() has to tell
  // the two apart.
  EXPECT_FALSE(r.failed()) << r.error();
  EXPECT_EQ(marks, (std::vector<bool>{false, false, true, false}));
}

TEST_F(InputJournalFormatTest, AJournalOfTheFirstVersionStillReads) {
  InputJournalWriter w;
  ASSERT_TRUE(w.Open(path(), Header()));
  ASSERT_TRUE(w.WriteFrame(0.02f, Plain()));
  w.Close();
  const std::string v2 = ReadFile(path());
  // Rebuild it as version 1: the fixed header only, frames without flags.
  InputJournalWriter probe;
  // The build text makes the header's length vary. A journal with the same header and no frames is
  // exactly that long, which gives the offset of the first frame.
  ASSERT_TRUE(probe.Open(dataDir.path() + "/empty.cgij", Header()));
  probe.Close();
  const size_t v2Header = ReadFile(dataDir.path() + "/empty.cgij").size();
  std::string v1 = v2.substr(0, internal::kJournalHeaderSize);
  // Bytes 4 and 5 hold the version, low byte first.
  v1[4] = 1;
  v1[5] = 0;
  // A frame is a 4-byte size, the payload and a 4-byte checksum, low byte first. Two bytes of the
  // size are enough for a frame this small.
  uint32_t size = static_cast<uint8_t>(v2[v2Header]) | (static_cast<uint8_t>(v2[v2Header + 1]) << 8);
  // Skips the size field and leaves off the payload's last byte, the flags, which version 1 did
  // not have.
  std::string payload = v2.substr(v2Header + 4, size - 1);
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) v1.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  // Size and checksum are made anew, as the payload is now one byte shorter.
  put32(static_cast<uint32_t>(payload.size()));
  v1 += payload;
  put32(internal::Crc32(payload));

  InputJournalReader r;
  ASSERT_TRUE(r.OpenBytes(v1, "old.cgij")) << r.error();
  EXPECT_EQ(r.version(), 1);
  EXPECT_EQ(r.header().seed, 99u);
  // The build text lies past the fixed header, so an old journal leaves it empty.
  EXPECT_EQ(r.header().build, "");
  InputJournalFrame frame;
  ASSERT_TRUE(r.Next(frame)) << r.error();
  EXPECT_FLOAT_EQ(frame.unscaledDeltaTime, 0.02f);
  ASSERT_EQ(frame.state.touches.size(), 1u);
  EXPECT_EQ(frame.state.touches[0].deltaPosition, Vec2(4, -2));
  EXPECT_FALSE(r.Next(frame));
  EXPECT_FALSE(r.failed()) << r.error();
}

TEST_F(InputJournalFormatTest, ValuesNoDeviceProducesAreRefusedNotOnlyNonFiniteOnes) {
  struct Case {
    const char* name;
    std::function<void(InputState&)> spoil;
    const char* error;
  };
  // All the values are finite, so a check for NaN and infinity alone would let them through. Each
  // case names the part of the message that must appear.
  const Case cases[] = {
      {"touch moved by 3.5e37 pixels", [](InputState& s) { s.touches[0].deltaPosition.x = 3.5e37f; },
       "a touch moves farther than a finger can"},
      {"touch far off screen", [](InputState& s) { s.touches[0].position.y = -2e6f; },
       "a touch lies far outside any screen"},
      {"mouse far off screen",
       [](InputState& s) {
         s.mousePosition = {1e9f, 0};
       },
       "the mouse lies far outside any screen"},
      {"huge mouse axis", [](InputState& s) { s.axes[kAxisMouseX] = 4e20f; }, "the axis \"Mouse X\""},
      {"huge acceleration", [](InputState& s) { s.acceleration.z = -1e6f; }, "the acceleration"},
      {"attitude not a rotation", [](InputState& s) { s.gyroAttitude.w = 40.0f; }, "the attitude is not a rotation"},
      {"pointer far off screen",
       [](InputState& s) {
         s.pointerEvents.push_back(PointerEvent{1, {5e8f, 1}, PointerKind::Pressed});
       },
       "a pointer lies far outside any screen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InputJournalWriter w;
    // Each case writes to the same path, so Open has to start the file afresh for the count below
    // to hold.
    ASSERT_TRUE(w.Open(path(), Header()));
    ASSERT_TRUE(w.WriteFrame(0.016f, Plain()));
    InputState bad = Plain();
    c.spoil(bad);
    // The writer takes the spoiled frame without complaint and gives it a right checksum. Refusing
    // it is the reader's task.
    ASSERT_TRUE(w.WriteFrame(0.016f, bad));
    w.Close();
    InputJournalReader r;
    ASSERT_TRUE(r.Open(path()));
    InputJournalFrame frame;
    int read = 0;
    while (r.Next(frame)) ++read;
    // The good frame is still handed out, and the message counts frames from 1, so the spoiled one
    // is frame 2.
    EXPECT_EQ(read, 1);
    EXPECT_TRUE(r.failed());
    EXPECT_NE(r.error().find("frame 2"), std::string::npos) << r.error();
    EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
  }
}

// A journal arriving through a pipe frame by frame is read as it comes: the
// reader never waits for the end of the file before handing out a frame.
TEST_F(InputJournalFormatTest, AJournalIsReadAsAStreamNotWhole) {
  const std::string fifo = dataDir.path() + "/journal.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The frames as bytes, written one at a time by the feeder below.
  InputJournalWriter w;
  ASSERT_TRUE(w.Open(path(), Header()));
  // The frames are identical and therefore equally long, which the division below relies on.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(w.WriteFrame(0.016f, Plain()));
  w.Close();
  const std::string bytes = ReadFile(path());
  InputJournalWriter headerOnly;
  ASSERT_TRUE(headerOnly.Open(dataDir.path() + "/h.cgij", Header()));
  headerOnly.Close();
  const size_t headerSize = ReadFile(dataDir.path() + "/h.cgij").size();
  const size_t frameSize = (bytes.size() - headerSize) / 3;

  std::atomic<int> framesSeen{0};
  std::atomic<bool> stalled{false};
  // The feeder needs its own thread: opening a pipe waits until the other end is opened too, so
  // one thread doing both would hang.
  std::thread feeder([&] {
    std::ofstream out(fifo, std::ios::binary);
    // The first frame goes along with the header, as nothing has been read yet to wait for.
    out.write(bytes.data(), static_cast<std::streamsize>(headerSize + frameSize));
    out.flush();
    for (int next = 1; next < 3; ++next) {
      // The next frame goes out only once the reader has taken the last one.
      auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      // The deadline turns a reader that waits for more data into a failed test instead of one
      // that hangs.
      while (framesSeen.load() < next && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (framesSeen.load() < next) {
        stalled = true;
        break;  // closing the pipe ends a reader that waited for the whole file
      }
      // Frame `next` counts from 0, so 1 is the second frame and begins one frame length past the
      // header.
      out.write(bytes.data() + headerSize + next * frameSize, static_cast<std::streamsize>(frameSize));
      // Without the flush the bytes could stay in the stream's buffer while both sides wait for
      // each other.
      out.flush();
    }
  });
  InputJournalReader r;
  ASSERT_TRUE(r.Open(fifo)) << r.error();
  InputJournalFrame frame;
  while (r.Next(frame)) ++framesSeen;
  // The feeder sets `stalled`, so its result is final only after the join.
  feeder.join();
  EXPECT_FALSE(stalled) << "the reader waited for the end of the file";
  EXPECT_EQ(framesSeen.load(), 3);
  EXPECT_FALSE(r.failed()) << r.error();
}

}  // namespace
