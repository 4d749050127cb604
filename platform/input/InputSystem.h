#pragma once
// The input service: polls its back end at the start of every frame (before
// any first-frame step or per-frame hook), keeps the frame's InputState, and
// smooths the key-driven axes. A replay injects recorded frames instead of
// polling; a recording writes every polled frame to an input journal.
//
// The default back end is ScriptedInput (nothing pressed), so headless runs
// and tests need no device; the app switches to SDL with UseSdl().
#include "platform/core/EngineSystem.h"
#include "platform/input/InputBackend.h"
#include "platform/input/InputState.h"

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

 private:
  void SmoothAxes(float dt);
  bool KnownAxis(std::string_view name) const;

  core::Engine& engine_;
  std::unique_ptr<InputBackend> backend_;
  std::optional<InputState> injected_;
  std::shared_ptr<InputJournalWriter> writer_;
  InputState state_;
  std::map<std::string, float, std::less<>> smoothed_;
  mutable std::set<std::string, std::less<>> warned_;
  bool gyroEnabled_ = false;
};

}  // namespace platform::input
