/*
 * Forwards static queries to the InputSystem of the current engine, so an engine must be current
 * when game code calls in. Keys, mouse, touches and virtual buttons are read from the frame's
 * InputState, while axis and pad queries are passed on to InputSystem. A key, mouse button or
 * touch index that is out of range gives false or a default value instead of an error.
 */
#include "platform/input/Input.h"

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

namespace platform::input {

namespace {
InputSystem& System() {
  return core::Engine::Current().System<InputSystem>();
}
const InputState& State() {
  return System().state();
}
bool Bit(const std::bitset<kKeyCount>& bits, KeyCode key) {
  int i = static_cast<int>(key);
  // The range is tested first because the bitset's operator[] does not check it. Code 0 reads
  // false as well.
  return i > 0 && i < kKeyCount && bits[static_cast<size_t>(i)];
}
bool Button(const std::bitset<kMouseButtonCount>& bits, int b) {
  return b >= 0 && b < kMouseButtonCount && bits[static_cast<size_t>(b)];
}
}  // namespace

int Input::touchCount() {
  return static_cast<int>(State().touches.size());
}
Touch Input::GetTouch(int index) {
  const auto& t = State().touches;
  if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
  return t[static_cast<size_t>(index)];
}
// Refers to the frame's own list, not a copy; copy what has to outlast the frame.
const std::vector<Touch>& Input::touches() {
  return State().touches;
}

Vec3 Input::acceleration() {
  return State().acceleration;
}
Gyroscope Input::gyro() {
  // The attitude comes from the frame state, but the enabled flag is asked of the system.
  return Gyroscope{State().gyroAttitude, System().gyroEnabled()};
}
void Input::SetGyroEnabled(bool enabled) {
  System().SetGyroEnabled(enabled);
}

bool Input::GetKey(KeyCode key) {
  return Bit(State().keysHeld, key);
}
bool Input::GetKeyDown(KeyCode key) {
  return Bit(State().keysDown, key);
}
bool Input::GetKeyUp(KeyCode key) {
  return Bit(State().keysUp, key);
}
bool Input::GetKey(std::string_view name) {
  return GetKey(KeyCodeFromName(name));
}
bool Input::GetKeyDown(std::string_view name) {
  return GetKeyDown(KeyCodeFromName(name));
}
bool Input::GetKeyUp(std::string_view name) {
  return GetKeyUp(KeyCodeFromName(name));
}
bool Input::anyKeyDown() {
  // Mouse buttons count as keys here. Only presses new in this frame do, not ones held from
  // before.
  return State().keysDown.any() || State().mouseDown.any();
}

float Input::GetAxis(std::string_view name) {
  return System().GetAxis(name);
}
float Input::GetAxisRaw(std::string_view name) {
  return System().GetAxisRaw(name);
}

Vec2 Input::mousePosition() {
  return State().mousePosition;
}
bool Input::GetMouseButton(int b) {
  return Button(State().mouseHeld, b);
}
bool Input::GetMouseButtonDown(int b) {
  return Button(State().mouseDown, b);
}
bool Input::GetMouseButtonUp(int b) {
  return Button(State().mouseUp, b);
}

bool Input::GetVirtualButton(std::string_view name) {
  const auto& vb = State().virtualButtons;
  // Looked up without inserting, so a name that was never set reads false and leaves the state
  // unchanged.
  auto it = vb.find(name);
  return it != vb.end() && it->second;
}
const std::vector<PointerEvent>& Input::pointerEvents() {
  return State().pointerEvents;
}

bool Input::padConnected() {
  return System().padConnected();
}
bool Input::GetPadButton(PadButton button) {
  return System().PadHeld(button);
}
bool Input::GetPadButtonDown(PadButton button) {
  return System().PadDown(button);
}
bool Input::GetPadButtonUp(PadButton button) {
  return System().PadUp(button);
}
float Input::GetPadAxis(PadAxis axis) {
  return System().PadValue(axis);
}
float Input::GetPadAxisRaw(PadAxis axis) {
  return System().PadValueRaw(axis);
}
bool Input::padNavigating() {
  return System().padNavigating();
}
bool Input::padIsLastDevice() {
  return System().lastDevice() == InputDevice::Gamepad;
}

}  // namespace platform::input
