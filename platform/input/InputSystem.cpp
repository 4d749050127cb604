/*
 * Turns polled or replayed states into the values the game reads. BeginFrame drives it: it takes
 * an injected state, or polls, remaps and folds the pad in, then derives pad edges and the last
 * device, records, and smooths the axes. The getters answer from what that pass left in state_,
 * padHeld_ and smoothed_. Pad data travels inside InputState as named virtual buttons and axes,
 * which is why a replay needs no controller.
 */
#include "platform/input/InputSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputJournalWriter.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/SdlInputBackend.h"

#include <algorithm>
#include <cmath>

namespace platform::input {

InputSystem::InputSystem(core::Engine& engine) : engine_(engine), backend_(std::make_unique<ScriptedInput>()) {
  state_.EnsureStandardAxes();
}

InputSystem::~InputSystem() = default;

// Switching kinds destroys the old back end, so a reference from an earlier UseSdl() dies here.
ScriptedInput& InputSystem::UseScripted() {
  if (auto* s = dynamic_cast<ScriptedInput*>(backend_.get())) return *s;
  auto s = std::make_unique<ScriptedInput>();
  ScriptedInput& ref = *s;
  backend_ = std::move(s);
  return ref;
}

SdlInputBackend& InputSystem::UseSdl() {
  if (auto* s = dynamic_cast<SdlInputBackend*>(backend_.get())) return *s;
  auto s = std::make_unique<SdlInputBackend>();
  SdlInputBackend& ref = *s;
  // Passes on a gyro setting made before SDL was chosen.
  ref.SetGyroEnabled(gyroEnabled_);
  backend_ = std::move(s);
  return ref;
}

void InputSystem::SetBackend(std::unique_ptr<InputBackend> backend) {
  // Null falls back to ScriptedInput because BeginFrame uses backend_ unchecked.
  backend_ = backend ? std::move(backend) : std::make_unique<ScriptedInput>();
}

void InputSystem::InjectNextFrame(InputState state) {
  // Holds one frame: a second call before BeginFrame replaces the first.
  injected_ = std::move(state);
}

void InputSystem::StartRecording(std::shared_ptr<InputJournalWriter> writer) {
  writer_ = std::move(writer);
}
void InputSystem::StopRecording() {
  // Drops only this system's share; the writer's destructor closes the file when the last owner
  // lets go.
  writer_.reset();
}

void InputSystem::SetGyroEnabled(bool enabled) {
  gyroEnabled_ = enabled;
  if (auto* s = dynamic_cast<SdlInputBackend*>(backend_.get())) s->SetGyroEnabled(enabled);
}

void InputSystem::BeginFrame(float dt) {
  // An injected state skips TranslatePolled: it was recorded after remapping and pad feeding, and
  // a second pass would remap its keys again.
  if (injected_) {
    state_ = std::move(*injected_);
    injected_.reset();
  } else {
    backend_->Poll(dt, engine_.device(), state_);
    state_.EnsureStandardAxes();
    TranslatePolled();
  }
  state_.gyroEnabled = gyroEnabled_;
  state_.EnsureStandardAxes();
  TrackPadAndDevice();
  // Written before smoothing, so the journal holds raw axes; a replay rebuilds the smoothed ones
  // from them and the recorded dt.
  if (writer_ && !writer_->WriteFrame(dt, state_)) {
    core::Log::Line("Input recording stopped: " + writer_->error());
    writer_.reset();
  }
  SmoothAxes(dt);
}

namespace {

struct PadKey {
  PadButton button;
  KeyCode key;
};
constexpr PadKey kPlayKeys[] = {
    {PadButton::A, KeyCode::F},          {PadButton::X, KeyCode::Space},        {PadButton::B, KeyCode::LeftShift},
    {PadButton::Y, KeyCode::C},          {PadButton::LeftShoulder, KeyCode::Q}, {PadButton::RightShoulder, KeyCode::E},
    {PadButton::Start, KeyCode::Escape}, {PadButton::Back, KeyCode::M},         {PadButton::DpadUp, KeyCode::P},
    {PadButton::DpadDown, KeyCode::H},   {PadButton::LeftStick, KeyCode::Tab},
};
constexpr PadKey kNavigationKeys[] = {
    {PadButton::Start, KeyCode::Escape},
    {PadButton::B, KeyCode::Escape},
};

bool VirtualHeld(const InputState& s, const std::string& name) {
  auto it = s.virtualButtons.find(name);
  return it != s.virtualButtons.end() && it->second;
}

// Missing, NaN and infinite values read as centred, which keeps them out of the stick arithmetic.
float AxisOf(const InputState& s, const std::string& name) {
  auto it = s.axes.find(name);
  return it == s.axes.end() || !std::isfinite(it->second) ? 0.0f : it->second;
}

}  // namespace

void InputSystem::TranslatePolled() {
  remap_.Apply(state_.keysHeld, state_.keysDown, state_.keysUp);
  if (!VirtualHeld(state_, kPadConnected)) return;
  FeedPadKeys();
  if (!padNavigating_) FoldLeftStick();
}

// Pad buttons press the keys of the same actions; a key already held by the
// keyboard keeps its own edges.
void InputSystem::FeedPadKeys() {
  auto feed = [&](const auto& table) {
    for (const PadKey& p : table) {
      const std::string& name = PadButtonName(p.button);
      const bool now = VirtualHeld(state_, name);
      const bool before = padWasHeldForKeys_[static_cast<size_t>(p.button)];
      const auto k = static_cast<size_t>(p.key);
      // An earlier table row may have set this bit too: while navigating with Start held, Escape
      // is already held when B's row runs, so releasing B raises no up edge.
      const bool keyboard = state_.keysHeld[k];
      if (now) state_.keysHeld[k] = true;
      if (now && !before && !keyboard) state_.keysDown[k] = true;
      if (!now && before && !keyboard) state_.keysUp[k] = true;
    }
  };
  if (padNavigating_)
    feed(kNavigationKeys);
  else
    feed(kPlayKeys);
  // Kept for every button, not just those in the active table, so one held while the tables switch
  // shows no new press: B held as left Shift becomes a held Escape without a down edge.
  for (int b = 0; b < kPadButtonCount; ++b)
    padWasHeldForKeys_[static_cast<size_t>(b)] = VirtualHeld(state_, PadButtonName(static_cast<PadButton>(b)));
}

// Rescales what lies past the dead zone to start at 0: with 0.2, a value of 0.6 gives 0.4 / 0.8 =
// 0.5 and -0.6 gives -0.5. SetPadDeadZone caps the zone at 0.9, so the divisor cannot reach 0.
float InputSystem::DeadZoned(float value) const {
  const float magnitude = std::fabs(value);
  if (!std::isfinite(value) || magnitude <= padDeadZone_) return 0.0f;
  return std::copysign(std::min(1.0f, (magnitude - padDeadZone_) / (1.0f - padDeadZone_)), value);
}

// Scales both components by one factor, which keeps the direction: with a dead zone of 0.2, (0.3,
// 0.4) has length 0.5, which becomes 0.375, so the factor is 0.75 and the result (0.225, 0.3).
void InputSystem::FoldLeftStick() {
  const float x = AxisOf(state_, PadAxisName(PadAxis::LeftX));
  const float y = AxisOf(state_, PadAxisName(PadAxis::LeftY));
  const float length = std::sqrt(x * x + y * y);
  // Also keeps a centred stick from dividing by zero when the dead zone is 0.
  if (length <= padDeadZone_) return;
  const float scale = DeadZoned(std::min(length, 1.0f)) / length;
  for (auto [name, value] : {std::pair{kAxisHorizontal, x * scale}, std::pair{kAxisVertical, y * scale}}) {
    float& axis = state_.axes[name];
    // The larger push wins, and a tie keeps the value already there.
    if (std::fabs(value) > std::fabs(axis)) axis = value;
  }
}

void InputSystem::TrackPadAndDevice() {
  // Must run once per frame: PadDown and PadUp compare these two sets, and a second call on the
  // same state would erase the edges.
  padWasHeld_ = padHeld_;
  bool padUsed = false;
  for (int b = 0; b < kPadButtonCount; ++b) {
    const bool held = VirtualHeld(state_, PadButtonName(static_cast<PadButton>(b)));
    padHeld_[static_cast<size_t>(b)] = held;
    padUsed = padUsed || (held && !padWasHeld_[static_cast<size_t>(b)]);
  }
  // A stick or trigger counts when it is pushed past the threshold, not while it stays there.
  for (int a = 0; a < kPadAxisCount; ++a) {
    const bool pushed = std::fabs(AxisOf(state_, PadAxisName(static_cast<PadAxis>(a)))) > kPadPressThreshold;
    padUsed = padUsed || (pushed && !padAxisPushed_[static_cast<size_t>(a)]);
    padAxisPushed_[static_cast<size_t>(a)] = pushed;
  }
  bool touched = false;
  for (const Touch& t : state_.touches) touched = touched || t.phase == TouchPhase::Began;
  const bool keys = state_.keysDown.any() || state_.mouseDown.any() || AxisOf(state_, kAxisMouseX) != 0.0f ||
                    AxisOf(state_, kAxisMouseY) != 0.0f;
  // Keys fed by the pad do not count as the keyboard.
  if (padUsed)
    lastDevice_ = InputDevice::Gamepad;
  else if (keys)
    lastDevice_ = InputDevice::KeyboardMouse;
  // Comes last, so a new finger outranks a pad or key press in the same frame.
  if (touched) lastDevice_ = InputDevice::Touch;
}

bool InputSystem::padConnected() const {
  return VirtualHeld(state_, kPadConnected);
}
bool InputSystem::PadHeld(input::PadButton button) const {
  auto i = static_cast<size_t>(button);
  return i < padHeld_.size() && padHeld_[i];
}
bool InputSystem::PadDown(input::PadButton button) const {
  auto i = static_cast<size_t>(button);
  return i < padHeld_.size() && padHeld_[i] && !padWasHeld_[i];
}
bool InputSystem::PadUp(input::PadButton button) const {
  auto i = static_cast<size_t>(button);
  return i < padHeld_.size() && !padHeld_[i] && padWasHeld_[i];
}
float InputSystem::PadValueRaw(input::PadAxis axis) const {
  return AxisOf(state_, PadAxisName(axis));
}
float InputSystem::PadValue(input::PadAxis axis) const {
  if (axis == input::PadAxis::LeftTrigger || axis == input::PadAxis::RightTrigger)
    return std::max(0.0f, DeadZoned(PadValueRaw(axis)));
  // Sticks: the dead zone is a circle, so a diagonal push is not cut.
  const bool left = axis == input::PadAxis::LeftX || axis == input::PadAxis::LeftY;
  // One axis needs both components: with a dead zone of 0.2, x 0.1 beside y 0.9 still reads about
  // 0.097, though x alone would read 0.
  const float x = PadValueRaw(left ? input::PadAxis::LeftX : input::PadAxis::RightX);
  const float y = PadValueRaw(left ? input::PadAxis::LeftY : input::PadAxis::RightY);
  const float length = std::sqrt(x * x + y * y);
  if (length <= padDeadZone_) return 0.0f;
  const float scale = DeadZoned(std::min(length, 1.0f)) / length;
  const bool isX = axis == input::PadAxis::LeftX || axis == input::PadAxis::RightX;
  return (isX ? x : y) * scale;
}
void InputSystem::SetPadDeadZone(float deadZone) {
  // A non-finite request restores the default.
  padDeadZone_ = std::isfinite(deadZone) ? std::clamp(deadZone, 0.0f, kMaxPadDeadZone) : kDefaultPadDeadZone;
}

// At a dt of 1/60 the step is 0.05, so a key held from rest takes about 20 frames to reach 1.
void InputSystem::SmoothAxes(float dt) {
  for (const auto& [name, raw] : state_.axes) {
    float& v = smoothed_[name];
    if (name == kAxisMouseX || name == kAxisMouseY || name == kAxisMouseWheel) {
      v = raw;
      continue;
    }
    if (raw == 0.0f) {
      float step = kAxisGravity * dt;
      // Landing on 0 within the last step stops the value from swinging around it.
      v = std::fabs(v) <= step ? 0.0f : v - std::copysign(step, v);
      continue;
    }
    if (v != 0.0f && (raw > 0.0f) != (v > 0.0f)) v = 0.0f;  // reversal
    float step = kAxisSensitivity * dt;
    v = std::fabs(raw - v) <= step ? raw : v + std::copysign(step, raw - v);
  }
}

bool InputSystem::KnownAxis(std::string_view name) const {
  if (state_.axes.find(name) != state_.axes.end()) return true;
  // The insert reports whether the name is new, so an unknown axis is logged once rather than at
  // every read.
  if (warned_.insert(std::string(name)).second) core::Log::Line("Input axis " + std::string(name) + " is not defined");
  return false;
}

float InputSystem::GetAxis(std::string_view name) const {
  if (!KnownAxis(name)) return 0.0f;
  auto it = smoothed_.find(name);
  // The standard axes exist from construction but are smoothed only from the first BeginFrame;
  // until then they read 0.
  return it == smoothed_.end() ? 0.0f : it->second;
}

float InputSystem::GetAxisRaw(std::string_view name) const {
  if (!KnownAxis(name)) return 0.0f;
  // KnownAxis has just found the name, so this lookup cannot miss.
  return state_.axes.find(name)->second;
}

}  // namespace platform::input
