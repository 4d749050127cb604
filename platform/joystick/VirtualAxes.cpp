/*
 * Keeps named axis values in a system owned by the current engine and mixes them with other input
 * on reading. SetAxis creates the store when needed; reads and Reset only look for it, so they add
 * nothing to an engine.
 */
#include "platform/joystick/VirtualAxes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/input/Input.h"

namespace platform::joystick {

namespace {

// The stored values of one engine.
class AxesStore : public core::EngineSystem {
 public:
  explicit AxesStore(core::Engine&) {}
  std::map<std::string, float, std::less<>> values;
};

// Null without a current engine, or when `create` is false and nothing was stored yet.
AxesStore* Store(bool create) {
  if (!core::Engine::HasCurrent()) return nullptr;
  core::Engine& e = core::Engine::Current();
  return create ? &e.System<AxesStore>() : e.FindSystem<AxesStore>();
}

float Keys(input::KeyCode plusA, input::KeyCode plusB, input::KeyCode minusA, input::KeyCode minusB) {
  using input::Input;
  float plus = Input::GetKey(plusA) || Input::GetKey(plusB) ? 1.0f : 0.0f;
  float minus = Input::GetKey(minusA) || Input::GetKey(minusB) ? 1.0f : 0.0f;
  // Opposite keys cancel to 0, and two keys for the same side still count as 1.
  return plus - minus;
}

}  // namespace

float VirtualAxes::StoredAxis(std::string_view name) {
  AxesStore* s = Store(false);
  if (!s) return 0.0f;
  auto it = s->values.find(name);
  return it == s->values.end() ? 0.0f : it->second;
}

float VirtualAxes::GetAxis(std::string_view name) {
  float stored = StoredAxis(name);
  // A stored value other than 0 wins outright, so 0.1 from the stick beats a held key.
  if (stored != 0.0f) return stored;
  using input::KeyCode;
  float keys = 0.0f;
  if (name == kHorizontal)
    keys = Keys(KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow);
  else if (name == kVertical)
    keys = Keys(KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow);
  float axis = input::Input::GetAxisRaw(name);
  // The larger magnitude wins and a tie goes to the keys: keys 1 against axis -1 gives 1, while
  // keys 0 against axis 3 gives 1 after clamping.
  return std::fabs(axis) > std::fabs(keys) ? std::clamp(axis, -1.0f, 1.0f) : keys;
}

void VirtualAxes::SetAxis(std::string_view name, float value) {
  AxesStore* s = Store(true);
  if (!s) return;
  // std::clamp would let NaN through, so it is replaced first.
  if (!std::isfinite(value)) value = 0.0f;
  auto it = s->values.find(name);
  if (it == s->values.end()) it = s->values.emplace(std::string(name), 0.0f).first;
  it->second = std::clamp(value, -1.0f, 1.0f);
}

void VirtualAxes::Reset() {
  if (AxesStore* s = Store(false)) s->values.clear();
}

}  // namespace platform::joystick
