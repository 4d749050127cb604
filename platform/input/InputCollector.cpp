/*
 * Gathers device events as they arrive and turns them into one InputState per Emit. Held keys,
 * buttons, axes and positions persist between frames, while press and release edges and pointer
 * events are handed over once and then cleared. Events that change nothing, such as a second press
 * of a held key, are dropped, so each edge stands for a real change. A pad lives in the same maps
 * as other axes and virtual buttons: PadConnect adds its entries, and the pad setters do nothing
 * until it has run.
 */
#include "platform/input/InputCollector.h"

#include <algorithm>

namespace platform::input {

namespace {
size_t Index(KeyCode key) {
  return static_cast<size_t>(key);
}
bool ValidKey(KeyCode key) {
  return key != KeyCode::None && static_cast<int>(key) < kKeyCount;
}
bool ValidButton(int b) {
  return b >= 0 && b < kMouseButtonCount;
}
// `to = from`, keeping `to`'s keys when both hold the same names (the usual
// frame: no key is made again).
template <class Map>
void CopyMap(const Map& from, Map& to) {
  // The sizes are compared first because std::equal walks `to` for as many entries as `from` has.
  bool sameKeys =
      from.size() == to.size() &&
      std::equal(from.begin(), from.end(), to.begin(), [](const auto& a, const auto& b) { return a.first == b.first; });
  if (!sameKeys) {
    to = from;
    return;
  }
  auto out = to.begin();
  for (const auto& entry : from) (out++)->second = entry.second;
}
}  // namespace

InputCollector::InputCollector() {
  InputState s;
  // Emit makes the output's axes match axes_, so the standard ones must be present here to appear
  // in it.
  s.EnsureStandardAxes();
  axes_ = s.axes;
}

void InputCollector::TouchDown(int id, const Vec2& p, bool pointer) {
  touches_.Down(id, p);
  if (pointer) AddPointerEvent({id, p, PointerKind::Pressed});
}
void InputCollector::TouchMove(int id, const Vec2& p, bool pointer) {
  if (!touches_.Has(id)) return;
  touches_.Move(id, p);
  if (pointer) AddPointerEvent({id, p, PointerKind::Moved});
}
void InputCollector::TouchUp(int id, bool pointer) {
  TouchUp(id, touches_.Position(id), pointer);
}
void InputCollector::TouchUp(int id, const Vec2& p, bool pointer) {
  if (!touches_.Has(id)) return;
  touches_.Up(id, p);
  if (pointer) AddPointerEvent({id, p, PointerKind::Released});
}
void InputCollector::TouchCancel(int id) {
  if (!touches_.Has(id)) return;
  // Added before the cancel, while touches_ still holds the position the event needs.
  AddPointerEvent({id, touches_.Position(id), PointerKind::Released});
  touches_.Cancel(id);
}

void InputCollector::KeyDown(KeyCode key) {
  // A repeated press of a held key makes no new edge. A key pressed and released between two Emits
  // ends up not held, but with both its down and up bits set, so a quick tap is not lost.
  if (!ValidKey(key) || held_[Index(key)]) return;
  held_[Index(key)] = true;
  down_[Index(key)] = true;
}
void InputCollector::KeyUp(KeyCode key) {
  if (!ValidKey(key) || !held_[Index(key)]) return;
  held_[Index(key)] = false;
  up_[Index(key)] = true;
}
bool InputCollector::KeyHeld(KeyCode key) const {
  return ValidKey(key) && held_[Index(key)];
}

void InputCollector::MouseMove(const Vec2& p) {
  mousePosition_ = p;
  AddPointerEvent({kMousePointerId, p, PointerKind::Moved});
}
void InputCollector::MouseButtonDown(int b) {
  if (!ValidButton(b) || mouseHeld_[static_cast<size_t>(b)]) return;
  mouseHeld_[static_cast<size_t>(b)] = true;
  mouseDown_[static_cast<size_t>(b)] = true;
  // Only button 0 acts as a pointer. The event uses the last position given to MouseMove, so a
  // move has to be reported before the click it leads to.
  if (b == 0) AddPointerEvent({kMousePointerId, mousePosition_, PointerKind::Pressed});
}
void InputCollector::MouseButtonUp(int b) {
  if (!ValidButton(b) || !mouseHeld_[static_cast<size_t>(b)]) return;
  mouseHeld_[static_cast<size_t>(b)] = false;
  mouseUp_[static_cast<size_t>(b)] = true;
  if (b == 0) AddPointerEvent({kMousePointerId, mousePosition_, PointerKind::Released});
}
bool InputCollector::MouseHeld(int b) const {
  return ValidButton(b) && mouseHeld_[static_cast<size_t>(b)];
}

void InputCollector::SetAxis(std::string_view name, float value) {
  auto it = axes_.find(name);
  if (it == axes_.end())
    axes_.emplace(std::string(name), value);
  else
    it->second = value;
}
float InputCollector::Axis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

void InputCollector::SetVirtualButton(std::string_view name, bool held) {
  auto it = virtualButtons_.find(name);
  if (it == virtualButtons_.end())
    virtualButtons_.emplace(std::string(name), held);
  else
    it->second = held;
}

// Only the newest event is looked at, which keeps the order between pointers: moves of ids 1, 1,
// 2, 1 are stored as 1, 2, 1. A press or release in between also stops the merging.
void InputCollector::AddPointerEvent(const PointerEvent& e) {
  // Several moves of one pointer in a frame collapse into the last.
  if (e.kind == PointerKind::Moved && !pointerEvents_.empty() && pointerEvents_.back().id == e.id &&
      pointerEvents_.back().kind == PointerKind::Moved) {
    pointerEvents_.back().position = e.position;
    return;
  }
  pointerEvents_.push_back(e);
}

void InputCollector::PadConnect() {
  // Connecting again while connected must not reset buttons that are held.
  if (PadConnected()) return;
  SetVirtualButton(kPadConnected, true);
  for (int b = 0; b < kPadButtonCount; ++b) SetVirtualButton(PadButtonName(static_cast<PadButton>(b)), false);
  for (int a = 0; a < kPadAxisCount; ++a) SetAxis(PadAxisName(static_cast<PadAxis>(a)), 0.0f);
}

void InputCollector::PadDisconnect() {
  if (!PadConnected()) return;
  // Erased rather than set to false, so the next Emit finds different names and copies the whole
  // map; a lookup of a missing name then reads false, or 0 for an axis.
  virtualButtons_.erase(kPadConnected);
  for (int b = 0; b < kPadButtonCount; ++b) virtualButtons_.erase(PadButtonName(static_cast<PadButton>(b)));
  for (int a = 0; a < kPadAxisCount; ++a) axes_.erase(PadAxisName(static_cast<PadAxis>(a)));
}

bool InputCollector::PadConnected() const {
  auto it = virtualButtons_.find(kPadConnected);
  return it != virtualButtons_.end() && it->second;
}

void InputCollector::SetPadButton(PadButton button, bool held) {
  if (static_cast<int>(button) >= kPadButtonCount || !PadConnected()) return;
  SetVirtualButton(PadButtonName(button), held);
}

void InputCollector::SetPadAxis(PadAxis axis, float value) {
  if (static_cast<int>(axis) >= kPadAxisCount || !PadConnected()) return;
  const bool trigger = axis == PadAxis::LeftTrigger || axis == PadAxis::RightTrigger;
  // Must come before the clamp: NaN fails both of its comparisons and would pass through
  // unchanged.
  if (!(value == value)) value = 0.0f;  // NaN
  // Triggers are kept in 0..1 and sticks in -1..1: -0.2 becomes 0 on a trigger but stays on a
  // stick, and 1.2 becomes 1 on both.
  value = value < (trigger ? 0.0f : -1.0f) ? (trigger ? 0.0f : -1.0f) : (value > 1.0f ? 1.0f : value);
  SetAxis(PadAxisName(axis), value);
}

void InputCollector::Emit(InputState& out) {
  touches_.Emit(out.touches);
  out.keysHeld = held_;
  out.keysDown = down_;
  out.keysUp = up_;
  // Cleared only after the copy, so each edge shows in exactly one frame. A second Emit in the
  // same frame would overwrite the edges with none.
  down_.reset();
  up_.reset();
  out.mouseHeld = mouseHeld_;
  out.mouseDown = mouseDown_;
  out.mouseUp = mouseUp_;
  mouseDown_.reset();
  mouseUp_.reset();
  out.mousePosition = mousePosition_;
  CopyMap(axes_, out.axes);
  out.acceleration = acceleration_;
  out.gyroAttitude = gyroAttitude_;
  CopyMap(virtualButtons_, out.virtualButtons);
  // Copied rather than moved, so both vectors keep their storage for the next frame.
  out.pointerEvents.assign(pointerEvents_.begin(), pointerEvents_.end());
  pointerEvents_.clear();
}

}  // namespace platform::input
