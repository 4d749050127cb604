// The scripted game controller through the input service (what a pad feeds,
// hot-plug, edges, the dead zone, the device used last, journals) and the
// key remap that moves actions to other keys.
#include "platform/input/Input.h"
#include "platform/input/InputJournalReader.h"
#include "platform/input/InputJournalWriter.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyRemap.h"
#include "platform/input/ScriptedInput.h"
#include "tests/support/TestWorld.h"

#include <filesystem>
#include <functional>
#include <limits>

using namespace platform;
using namespace platform::input;

namespace {

// Drives the pad by script: a test changes the device through `in()`, steps a frame so the service
// takes it over, then reads the result through `Input`.
class GamepadTest : public testing_support::TestWorld {
 protected:
  // Called anew for each action, so UseScripted has to hand back the same backend with its pad and
  // keys as they were left. The tests rely on that.
  ScriptedInput& in() { return engine().System<InputSystem>().UseScripted(); }
  InputSystem& system() { return engine().System<InputSystem>(); }
};

// Follows each button through press, hold and release, and checks that the pad's own edges and
// those of the key it presses fall in the same frames.
TEST_F(GamepadTest, PadButtonsPressTheKeysOfTheSameActions) {
  struct Row {
    PadButton button;
    KeyCode key;
  };
  const Row rows[] = {
      {PadButton::A, KeyCode::F},
      {PadButton::X, KeyCode::Space},
      {PadButton::B, KeyCode::LeftShift},
      {PadButton::Y, KeyCode::C},
      {PadButton::LeftShoulder, KeyCode::Q},
      {PadButton::RightShoulder, KeyCode::E},
      {PadButton::Start, KeyCode::Escape},
      {PadButton::Back, KeyCode::M},
      {PadButton::DpadUp, KeyCode::P},
      {PadButton::DpadDown, KeyCode::H},
      {PadButton::LeftStick, KeyCode::Tab},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(PadButtonName(row.button));
    RestartEngine();
    in().PadConnect();
    // The connection gets a frame of its own, so the press below is a change on a pad already
    // known.
    Step();
    in().PadButtonDown(row.button);
    Step();
    EXPECT_TRUE(Input::GetPadButtonDown(row.button));
    EXPECT_TRUE(Input::GetKeyDown(row.key));
    // Nothing new is scripted before this step: the edge must go while the hold stays.
    Step();
    EXPECT_TRUE(Input::GetKey(row.key));
    EXPECT_FALSE(Input::GetKeyDown(row.key)) << "held, not pressed again";
    EXPECT_FALSE(Input::GetPadButtonDown(row.button));
    in().PadButtonUp(row.button);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(row.key));
    EXPECT_TRUE(Input::GetPadButtonUp(row.button));
  }
}

// While the interface navigates, the pad still reads as a pad, but its buttons and stick no longer
// press the game's keys or walk. B gives Escape here instead of the LeftShift of the table above.
TEST_F(GamepadTest, WhileTheInterfaceNavigatesOnlyStartAndBAreEscape) {
  in().PadConnect();
  system().SetPadNavigating(true);
  Step();
  in().PadButtonDown(PadButton::A);
  in().PadButtonDown(PadButton::DpadUp);
  in().SetPadAxis(PadAxis::LeftY, 1.0f);
  Step();
  EXPECT_FALSE(Input::GetKey(KeyCode::F));
  EXPECT_FALSE(Input::GetKey(KeyCode::P));
  EXPECT_FLOAT_EQ(Input::GetAxisRaw(kAxisVertical), 0.0f) << "the stick moves the ring, not the player";
  EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A)) << "the ring reads the pad itself";
  in().PadButtonDown(PadButton::B);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
}

// The dead zone is a circle around the centre. A push of length m past the zone d reads (m - d) /
// (1 - d), so the value grows from 0 at the edge and still reaches 1 at full push. The first row's
// stick has length 0.18, inside 0.2, and reads 0 on both axes.
TEST_F(GamepadTest, TheLeftStickWalksPastTheDeadZoneAndTheKeysStillCount) {
  struct Row {
    float x, y;
    float deadZone;
    float horizontal, vertical;
  };
  const Row rows[] = {
      {0.15f, 0.1f, 0.2f, 0.0f, 0.0f},   // inside the circle: nothing
      {0.0f, 1.0f, 0.2f, 0.0f, 1.0f},    // full forward
      {0.0f, -0.6f, 0.2f, 0.0f, -0.5f},  // rescaled: (0.6 - 0.2) / 0.8
      {0.6f, 0.0f, 0.0f, 0.6f, 0.0f},    // no dead zone
      {0.5f, 0.0f, 0.5f, 0.0f, 0.0f},    // on the edge
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.x << ", " << row.y << " dead zone " << row.deadZone);
    RestartEngine();
    system().SetPadDeadZone(row.deadZone);
    in().PadConnect();
    in().SetPadAxis(PadAxis::LeftX, row.x);
    in().SetPadAxis(PadAxis::LeftY, row.y);
    Step();
    EXPECT_NEAR(Input::GetAxisRaw(kAxisHorizontal), row.horizontal, 1e-5f);
    EXPECT_NEAR(Input::GetAxisRaw(kAxisVertical), row.vertical, 1e-5f);
    // GetPadAxis has the dead zone applied too, so it agrees with the walking axis.
    EXPECT_NEAR(Input::GetPadAxis(PadAxis::LeftY), row.vertical, 1e-5f);
  }
  // A restart drops the last row's dead zone of 0.5 and its stick position.
  RestartEngine();
  in().PadConnect();
  in().SetAxis(kAxisVertical, -1.0f);  // the keys pull back harder than the stick pushes
  in().SetPadAxis(PadAxis::LeftY, 0.5f);
  Step();
  // Keys and stick are not added up. The stronger one wins, so a half push forward takes nothing
  // off the keys' -1.
  EXPECT_FLOAT_EQ(Input::GetAxisRaw(kAxisVertical), -1.0f);
}

TEST_F(GamepadTest, BadValuesAreHeldToTheirRangeAndAPadUnpluggedReadsAtRest) {
  // NaN cannot be clamped by comparison, so it falls back to the default, while a number that is
  // too large is held at the maximum.
  system().SetPadDeadZone(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(system().padDeadZone(), InputSystem::kDefaultPadDeadZone);
  system().SetPadDeadZone(5.0f);
  EXPECT_FLOAT_EQ(system().padDeadZone(), InputSystem::kMaxPadDeadZone);
  // With no dead zone the stick values below are not rescaled, so the checks see the clamping
  // alone.
  system().SetPadDeadZone(0.0f);
  in().SetPadAxis(PadAxis::RightX, 1.0f);  // no pad: nothing to set
  in().PadConnect();
  // A trigger runs from 0 to 1, so -3 is held at 0. A stick is held at 1, and NaN counts as rest.
  in().SetPadAxis(PadAxis::RightTrigger, -3.0f);
  in().SetPadAxis(PadAxis::RightX, 7.0f);
  in().SetPadAxis(PadAxis::RightY, std::numeric_limits<float>::quiet_NaN());
  in().PadButtonDown(PadButton::Y);
  Step();
  EXPECT_FLOAT_EQ(Input::GetPadAxisRaw(PadAxis::RightTrigger), 0.0f);
  EXPECT_FLOAT_EQ(Input::GetPadAxisRaw(PadAxis::RightX), 1.0f);
  EXPECT_FLOAT_EQ(Input::GetPadAxisRaw(PadAxis::RightY), 0.0f);
  // Y is still down and the stick still pushed here. Unplugging must clear both without a
  // button-up or an axis event.
  in().PadDisconnect();
  Step();
  EXPECT_FALSE(Input::padConnected());
  EXPECT_FALSE(Input::GetPadButton(PadButton::Y));
  EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::RightX), 0.0f);
  in().PadConnect();  // plugged in again: at rest, no stale press
  Step();
  EXPECT_TRUE(Input::padConnected());
  EXPECT_FALSE(Input::GetPadButton(PadButton::Y));
}

// The rows are one continuous story on one engine, so their order matters. What a row presses
// stays down: X is still held when the finger lands, and the stick is still at -0.9 when K goes
// down. The pad therefore takes over on a new action and not by being held.
TEST_F(GamepadTest, TheDeviceUsedLastIsThePadUntilTheNextTouchOrKey) {
  struct Row {
    const char* what;
    std::function<void(ScriptedInput&)> act;
    bool pad;
  };
  const Row rows[] = {
      {"a pad button", [](ScriptedInput& s) { s.PadButtonDown(PadButton::X); }, true},
      {"held, still the pad", [](ScriptedInput&) {}, true},
      {"a finger",
       [](ScriptedInput& s) {
         s.TouchDown(0, {100, 100});
       },
       false},
      {"a stick pushed far", [](ScriptedInput& s) { s.SetPadAxis(PadAxis::RightX, -0.9f); }, true},
      {"a key", [](ScriptedInput& s) { s.KeyDown(KeyCode::K); }, false},
      {"a trigger pulled", [](ScriptedInput& s) { s.SetPadAxis(PadAxis::LeftTrigger, 1.0f); }, true},
      {"a mouse click", [](ScriptedInput& s) { s.MouseButtonDown(0); }, false},
  };
  in().PadConnect();
  Step();
  EXPECT_FALSE(Input::padIsLastDevice()) << "connecting alone is no use";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    row.act(in());
    Step();
    EXPECT_EQ(Input::padIsLastDevice(), row.pad);
  }
}

TEST_F(GamepadTest, AJournalKeepsThePadAndTheKeysItPressed) {
  const auto path = std::filesystem::temp_directory_path() / "citygame-pad-journal.cgij";
  auto writer = std::make_shared<InputJournalWriter>();
  ASSERT_TRUE(writer->Open(path.string(), {}));
  // Recording starts before the pad is touched, so the single step below writes the one frame that
  // holds all of it.
  system().StartRecording(writer);
  in().PadConnect();
  in().PadButtonDown(PadButton::A);
  in().SetPadAxis(PadAxis::RightTrigger, 0.75f);
  Step();
  // The service lets go of the writer before it is closed, and the file is closed before the
  // reader opens it, so the reader finds whole frames.
  system().StopRecording();
  writer->Close();
  InputJournalReader reader;
  ASSERT_TRUE(reader.Open(path.string())) << reader.error();
  InputJournalFrame frame;
  ASSERT_TRUE(reader.Next(frame)) << reader.error();
  const InputState& state = frame.state;
  // Pad state travels in the general maps of buttons and axes under its names. `at` throws if a
  // name was not recorded, where a plain lookup could hide that.
  EXPECT_TRUE(state.virtualButtons.at(kPadConnected));
  EXPECT_TRUE(state.virtualButtons.at(PadButtonName(PadButton::A)));
  EXPECT_FLOAT_EQ(state.axes.at(PadAxisName(PadAxis::RightTrigger)), 0.75f);
  // F was never scripted. It is in the frame because recording takes place after the pad has
  // pressed its keys.
  EXPECT_TRUE(state.keysDown[static_cast<size_t>(KeyCode::F)]) << "the journal holds what the game read";
  std::filesystem::remove(path);
}

// Uses the same scripted backend, since a remap sits between the device's keys and what the game
// reads.
class KeyRemapTest : public GamepadTest {};

// Each row presses one device key and lists the game keys that must answer or stay silent, through
// press and release.
TEST_F(KeyRemapTest, AnActionMovedToAnotherKeyIsDoneByThatKeyOnly) {
  // Each pair is the key the game asks for, then the key that now does it: {M, N} means that
  // pressing N reads as M.
  const std::vector<std::pair<KeyCode, KeyCode>> bindings = {
      {KeyCode::M, KeyCode::N},        // the map on N
      {KeyCode::W, KeyCode::UpArrow},  // walk forward on the arrow
      {KeyCode::P, KeyCode::M},        // the phone on the map's old key
      {KeyCode::F, KeyCode::F},        // unchanged
  };
  struct Row {
    KeyCode pressed;
    std::vector<KeyCode> reads;
    std::vector<KeyCode> silent;
  };
  // The remap must be worked out from the device's keys in one go. N gives M, and M is the source
  // of P, so a remap done in place could carry N on to P. P and W were moved away and serve no
  // other action, so pressing them reads as nothing. Alpha3 has no binding and passes through.
  const Row rows[] = {
      {KeyCode::N, {KeyCode::M}, {KeyCode::N, KeyCode::P}},
      {KeyCode::M, {KeyCode::P}, {KeyCode::M}},
      {KeyCode::P, {}, {KeyCode::P, KeyCode::M}},
      {KeyCode::UpArrow, {KeyCode::W}, {KeyCode::UpArrow}},
      {KeyCode::W, {}, {KeyCode::W}},
      {KeyCode::F, {KeyCode::F}, {}},
      {KeyCode::Alpha3, {KeyCode::Alpha3}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(KeyName(row.pressed));
    RestartEngine();
    // Bindings are set after the restart and before the key goes down, so the press is already
    // seen through them.
    system().keyRemap().SetBindings(bindings);
    in().KeyDown(row.pressed);
    Step();
    for (KeyCode k : row.reads) EXPECT_TRUE(Input::GetKeyDown(k) && Input::GetKey(k)) << KeyName(k);
    for (KeyCode k : row.silent) EXPECT_FALSE(Input::GetKey(k)) << KeyName(k);
    in().KeyUp(row.pressed);
    Step();
    // The up edge is remapped as well, or an action would start and never end.
    for (KeyCode k : row.reads) EXPECT_TRUE(Input::GetKeyUp(k)) << KeyName(k);
  }
}

TEST_F(KeyRemapTest, SuspendedKeysReadAsTheyAreAndClearingRestoresTheDefaults) {
  system().keyRemap().SetBindings({{KeyCode::M, KeyCode::N}});
  // The binding is kept while suspended but not applied, so N reads as N and not as M.
  system().keyRemap().SetSuspended(true);
  in().KeyDown(KeyCode::N);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::N)) << "a settings row waiting for a key sees the key itself";
  EXPECT_FALSE(Input::GetKey(KeyCode::M));
  system().keyRemap().SetSuspended(false);
  system().keyRemap().Clear();
  in().KeyDown(KeyCode::M);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::M));
  // A key without a binding is its own source.
  EXPECT_EQ(system().keyRemap().SourceOf(KeyCode::M), KeyCode::M);
}

// The round trips also prove that no two keys share a scan code or a name, as one of them would
// come back as the other.
TEST(KeyCodeTest, ScanCodesNamesAndCapsGoBothWays) {
  // Starts at 1 to leave out None. Each value up to kKeyCount - 1 has to be a real key, so a new
  // key needs its scan code, name and cap label or this loop fails.
  for (int i = 1; i < kKeyCount; ++i) {
    auto key = static_cast<KeyCode>(i);
    SCOPED_TRACE(KeyName(key));
    EXPECT_GT(ScanCodeOf(key), 0);
    EXPECT_EQ(KeyCodeFromScanCode(ScanCodeOf(key)), key);
    EXPECT_EQ(KeyCodeFromName(KeyName(key)), key);
    EXPECT_FALSE(KeyCapLabel(key).empty());
  }
  EXPECT_EQ(KeyCodeFromScanCode(26), KeyCode::W);  // the usage number of the key where W sits
  EXPECT_EQ(KeyCodeFromScanCode(0), KeyCode::None);
  // A code far beyond the known ones must give None too.
  EXPECT_EQ(KeyCodeFromScanCode(9999), KeyCode::None);
  EXPECT_EQ(KeyCapLabel(KeyCode::LeftShift), "Left Shift");
}

}  // namespace
