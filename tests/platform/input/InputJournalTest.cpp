/*
 * Checks that input frames written to a journal come back exactly, and that a journal which is
 * damaged or holds impossible values is refused with a message naming the fault. One helper writes
 * frames of a fixed, well-filled state to a file and returns its bytes. The tests either read that
 * file back or alter a copy of the bytes and open it from memory. A journal without frames gives
 * the header's length, from which the offsets of the damage are counted.
 */
#include "platform/input/InputJournalReader.h"
#include "platform/input/InputJournalWriter.h"
#include "tests/support/TestWorld.h"

#include <fstream>
#include <functional>
#include <sstream>

using namespace platform;
using namespace platform::input;

namespace {

// Fills the state so that mixed-up fields would show: different keys are held, pressed and
// released, and the finger ids are out of order. It gives the same values on each call, so a test
// can compare against a fresh one.
InputState RichState() {
  InputState s;
  s.EnsureStandardAxes();
  s.touches.push_back(Touch{2, {900.5f, 400}, {3, -1.25f}, TouchPhase::Moved});
  s.touches.push_back(Touch{0, {10, 20}, {0, 0}, TouchPhase::Canceled});
  s.keysHeld[static_cast<size_t>(KeyCode::W)] = true;
  s.keysDown[static_cast<size_t>(KeyCode::F12)] = true;
  s.keysUp[static_cast<size_t>(KeyCode::Escape)] = true;
  s.axes[kAxisHorizontal] = -0.75f;
  // Not one of the named axis constants, so the journal has to store axes by name and not as a
  // fixed set.
  s.axes["Orbit"] = 0.125f;
  s.mousePosition = {640, 360};
  s.mouseHeld[0] = true;
  s.mouseDown[1] = true;
  s.acceleration = {0.5f, -0.25f, -0.8f};
  // Normalised because the reader refuses an attitude that is not a rotation.
  s.gyroAttitude = glm::normalize(Quat(0.9f, 0.1f, 0.2f, 0.3f));
  s.gyroEnabled = true;
  s.virtualButtons[kButtonFire] = true;
  s.pointerEvents.push_back(PointerEvent{kMousePointerId, {640, 360}, PointerKind::Released});
  return s;
}

// Floats are compared exactly, since the journal must not round them. The sizes are asserted first
// because the element checks index both lists.
void ExpectSame(const InputState& a, const InputState& b) {
  ASSERT_EQ(a.touches.size(), b.touches.size());
  for (size_t i = 0; i < a.touches.size(); ++i) {
    EXPECT_EQ(a.touches[i].fingerId, b.touches[i].fingerId);
    EXPECT_EQ(a.touches[i].position, b.touches[i].position);
    EXPECT_EQ(a.touches[i].deltaPosition, b.touches[i].deltaPosition);
    EXPECT_EQ(a.touches[i].phase, b.touches[i].phase);
  }
  EXPECT_EQ(a.keysHeld, b.keysHeld);
  EXPECT_EQ(a.keysDown, b.keysDown);
  EXPECT_EQ(a.keysUp, b.keysUp);
  EXPECT_EQ(a.axes, b.axes);
  EXPECT_EQ(a.mousePosition, b.mousePosition);
  EXPECT_EQ(a.mouseHeld, b.mouseHeld);
  EXPECT_EQ(a.mouseDown, b.mouseDown);
  EXPECT_EQ(a.mouseUp, b.mouseUp);
  EXPECT_EQ(a.acceleration, b.acceleration);
  EXPECT_EQ(a.gyroAttitude, b.gyroAttitude);
  EXPECT_EQ(a.gyroEnabled, b.gyroEnabled);
  EXPECT_EQ(a.virtualButtons, b.virtualButtons);
  ASSERT_EQ(a.pointerEvents.size(), b.pointerEvents.size());
  // Looks at the first pointer event only, so both states need at least one.
  EXPECT_EQ(a.pointerEvents[0].kind, b.pointerEvents[0].kind);
  EXPECT_EQ(a.pointerEvents[0].position, b.pointerEvents[0].position);
}

class InputJournalTest : public testing_support::TestWorld {
 protected:
  std::string path() const { return dataDir.path() + "/run.journal"; }
  // Each call replaces the file at path() and returns its bytes. The checks inside are EXPECT
  // because ASSERT cannot be used in a function that returns a value.
  std::string WriteJournal(int frames) {
    InputJournalWriter w;
    EXPECT_TRUE(w.Open(path(), InputJournalHeader{777, 1280, 720}));
    // The frame time grows by 1 ms a frame (0.016, 0.017, 0.018), which tells otherwise equal
    // frames apart if they are lost or swapped.
    for (int i = 0; i < frames; ++i) EXPECT_TRUE(w.WriteFrame(0.016f + 0.001f * static_cast<float>(i), RichState()));
    // Closed before the file is read back, so nothing is still waiting in the writer.
    w.Close();
    std::ifstream f(path(), std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }
};

TEST_F(InputJournalTest, FramesRoundTripExactly) {
  WriteJournal(3);
  InputJournalReader r;
  ASSERT_TRUE(r.Open(path())) << r.error();
  EXPECT_EQ(r.header().seed, 777u);
  EXPECT_EQ(r.header().screenWidth, 1280);
  InputJournalFrame frame;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(r.Next(frame)) << r.error();
    EXPECT_FLOAT_EQ(frame.unscaledDeltaTime, 0.016f + 0.001f * static_cast<float>(i));
    ExpectSame(frame.state, RichState());
  }
  EXPECT_FALSE(r.Next(frame));
  EXPECT_FALSE(r.failed()) << "a clean end is not an error";
}

TEST_F(InputJournalTest, DamagedJournalsGiveAClearErrorAndNoFrameFromTheDamage) {
  const size_t header = WriteJournal(0).size();
  const std::string good = WriteJournal(3);
  struct Case {
    const char* name;
    std::function<std::string(std::string)> damage;
    const char* error;
    int framesBefore;  // frames still read before the damage
  };
  // Damage in the header yields no frame, while damage further on leaves the frames before it
  // readable. Cutting 5 bytes takes the last checksum and one payload byte, so two of three frames
  // survive. The three extra bytes are too few even for a size field and count as a broken fourth
  // frame.
  const Case cases[] = {
      {"empty", [](std::string) { return std::string(); }, "not an input journal", 0},
      {"other file", [](std::string) { return std::string("PNG\x89 some picture"); }, "not an input journal", 0},
      {"future version",
       [](std::string s) {
         s[4] = 9;
         return s;
       },
       "unsupported journal version 9", 0},
      {"cut header", [](std::string s) { return s.substr(0, 10); }, "not an input journal", 0},
      {"cut last frame", [](std::string s) { return s.substr(0, s.size() - 5); }, "frame 3 is cut short", 2},
      {"flipped byte",
       [&](std::string s) {
         // The payload starts 4 bytes past the header, so this flips one bit inside it. The size
         // stays right and the checksum has to notice.
         s.replace(header + 12, 1, 1, char(s.at(header + 12) ^ 0x40));
         return s;
       },
       "frame 1 is damaged (checksum)", 0},
      {"huge size",
       [&](std::string s) {
         // This is the top byte of the size, stored low byte first. 0x7f there claims more than
         // two billion bytes.
         s.replace(header + 3, 1, 1, char(0x7f));
         return s;
       },
       "frame 1 has an impossible size", 0},
      {"trailing garbage", [](std::string s) { return s + "xyz"; }, "frame 4 is cut short", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InputJournalReader r;
    InputJournalFrame frame;
    int read = 0;
    // If the header is refused, no frame is read and the count stays 0, as those cases expect.
    if (r.OpenBytes(c.damage(good), "test.journal"))
      while (r.Next(frame)) ++read;
    EXPECT_TRUE(r.failed());
    EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
    // The name passed to OpenBytes must appear in the message, so a user can tell which journal is
    // meant.
    EXPECT_NE(r.error().find("test.journal"), std::string::npos);
    EXPECT_EQ(read, c.framesBefore);
  }
}

TEST_F(InputJournalTest, ImpossibleValuesInsideAValidChecksumAreRefused) {
  // A frame whose checksum is right but whose touch phase is unknown.
  const size_t header = WriteJournal(0).size();
  std::string good = WriteJournal(1);
  InputJournalReader probe;
  // Shows that the bytes open before they are altered, so the refusal below comes from the change.
  ASSERT_TRUE(probe.OpenBytes(good));
  const size_t payloadAt = header + 4;
  // The 20 bytes are the finger id (4) and four floats for position and movement (16), so the
  // phase is byte 26 of the payload.
  const size_t phaseAt = payloadAt + 4 + 2 + 20;  // dt, touch count, first touch's fields
  std::string bad = good;
  bad[phaseAt] = 9;
  // Recompute the checksum so only the value is wrong.
  uint32_t size = static_cast<uint8_t>(bad[header]) | (static_cast<uint8_t>(bad[header + 1]) << 8);
  std::string payload = bad.substr(payloadAt, size);
  // CRC-32 worked out bit by bit, independently of the journal's own code: start from all ones,
  // use the reflected polynomial, invert at the end.
  uint32_t crc = 0xFFFFFFFFu;
  for (char ch : payload) {
    crc ^= static_cast<uint8_t>(ch);
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  crc ^= 0xFFFFFFFFu;
  for (int i = 0; i < 4; ++i)
    bad[payloadAt + size + static_cast<size_t>(i)] = static_cast<char>((crc >> (8 * i)) & 0xff);
  InputJournalReader r;
  // Opening succeeds because the header is intact. The bad value is found when the frame is read.
  ASSERT_TRUE(r.OpenBytes(bad, "bad"));
  InputJournalFrame frame;
  EXPECT_FALSE(r.Next(frame));
  EXPECT_NE(r.error().find("unknown touch phase"), std::string::npos) << r.error();
}

TEST_F(InputJournalTest, MissingFileAndUnwritablePath) {
  InputJournalReader r;
  EXPECT_FALSE(r.Open(dataDir.path() + "/none.journal"));
  EXPECT_NE(r.error().find("cannot be opened"), std::string::npos);
  InputJournalWriter w;
  // The folders do not exist and the writer must not create them.
  EXPECT_FALSE(w.Open(dataDir.path() + "/no/such/folder/x.journal", {}));
  EXPECT_NE(w.error().find("cannot write"), std::string::npos);
  // After a failed Open the writer has to report each frame as not written, so a caller cannot
  // believe it is recording.
  EXPECT_FALSE(w.WriteFrame(0.016f, InputState{}));
}

}  // namespace
