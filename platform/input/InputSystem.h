#pragma once
// The input service: polls its back end at the start of every frame (before
// any first-frame step or per-frame hook), keeps the frame's InputState, and
// smooths the key-driven axes. A replay injects recorded frames instead of
// polling; a recording writes every polled frame to an input journal.
//
// The default back end is ScriptedInput (nothing pressed), so headless runs
// and tests need no device; the app switches to SDL with UseSdl().
//
// A polled frame (not an injected one) is turned into what the game reads
// before it is recorded: the key remap moves actions to the player's keys,
// and the game controller feeds the same actions as the keyboard:
//  - in play: the left stick (past the dead zone) is "Horizontal" /
//    "Vertical" when it is pushed farther than the keys; A is F (context),
//    X Space (handbrake), B left Shift (boost), Y C (look back), the
//    shoulders Q / E (weapons), Start Escape (pause), Back M (map), the
//    d-pad's up P (phone) and down H (tutorial), the left stick's click Tab
//    (slow motion); triggers and the right stick are read as pad axes;
//  - while the interface navigates by pad (a focus ring is up, see
//    SetPadNavigating): Start and B are Escape, the rest is the ring's.
// Whatever the frame, pad button edges and the device used last are taken
// from consecutive states, so a replay reads them as the recording did.
#include "platform/core/EngineSystem.h"
#include "platform/input/Gamepad.h"
#include "platform/input/InputBackend.h"
#include "platform/input/InputState.h"
#include "platform/input/KeyRemap.h"

#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace platform::core {
class Engine;
}

namespace platform::input {

class ScriptedInput;
class SdlInputBackend;
class InputJournalWriter;

// The kind of device of the latest press, finger or stick push.
enum class InputDevice : uint8_t { Touch, KeyboardMouse, Gamepad };

class InputSystem : public core::EngineSystem {
 public:
  // GetAxis of a key axis moves toward the raw value at kAxisSensitivity
  // units per second and back to 0 at kAxisGravity; a reversal snaps to 0
  // first. Mouse axes are not smoothed.
  static constexpr float kAxisSensitivity = 3.0f;
  static constexpr float kAxisGravity = 3.0f;

  explicit InputSystem(core::Engine& engine);
  ~InputSystem() override;
  int priority() const override { return -1000; }
  void BeginFrame(float unscaledDeltaTime) override;

  // Back ends. Each Use* keeps the current one if it already is of that kind.
  ScriptedInput& UseScripted();
  SdlInputBackend& UseSdl();
  void SetBackend(std::unique_ptr<InputBackend> backend);
  InputBackend* backend() const { return backend_.get(); }

  // The next frame reads `state` instead of polling the back end (replays).
  void InjectNextFrame(InputState state);
  // Every following frame is written to `writer` with its unscaled step.
  void StartRecording(std::shared_ptr<InputJournalWriter> writer);
  void StopRecording();
  bool recording() const { return writer_ != nullptr; }

  const InputState& state() const { return state_; }
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const;
  void SetGyroEnabled(bool enabled);
  bool gyroEnabled() const { return gyroEnabled_; }

  KeyRemap& keyRemap() { return remap_; }
  const KeyRemap& keyRemap() const { return remap_; }

  // The game controller. Buttons and axes read 0 without one.
  bool padConnected() const;
  bool PadHeld(input::PadButton button) const;
  bool PadDown(input::PadButton button) const;
  bool PadUp(input::PadButton button) const;
  // Sticks: a radial dead zone, the rest rescaled to 0..1; triggers: the
  // same dead zone on their own travel.
  float PadValue(input::PadAxis axis) const;
  float PadValueRaw(input::PadAxis axis) const;
  static constexpr float kDefaultPadDeadZone = 0.2f;
  static constexpr float kMaxPadDeadZone = 0.9f;
  void SetPadDeadZone(float deadZone);
  float padDeadZone() const { return padDeadZone_; }
  // Set by the interface each frame while a focus ring takes the pad; read
  // by the next polled frame.
  void SetPadNavigating(bool navigating) { padNavigating_ = navigating; }
  bool padNavigating() const { return padNavigating_; }
  InputDevice lastDevice() const { return lastDevice_; }

 private:
  void SmoothAxes(float dt);
  bool KnownAxis(std::string_view name) const;
  void TranslatePolled();
  void FeedPadKeys();
  void FoldLeftStick();
  void TrackPadAndDevice();
  float DeadZoned(float value) const;

  core::Engine& engine_;
  std::unique_ptr<InputBackend> backend_;
  std::optional<InputState> injected_;
  std::shared_ptr<InputJournalWriter> writer_;
  InputState state_;
  std::map<std::string, float, std::less<>> smoothed_;
  mutable std::set<std::string, std::less<>> warned_;
  bool gyroEnabled_ = false;
  KeyRemap remap_;
  float padDeadZone_ = kDefaultPadDeadZone;
  bool padNavigating_ = false;
  std::bitset<kPadButtonCount> padHeld_, padWasHeld_, padWasHeldForKeys_;
  std::bitset<kPadAxisCount> padAxisPushed_;
  InputDevice lastDevice_ = InputDevice::Touch;
};

}  // namespace platform::input
