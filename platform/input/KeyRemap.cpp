/*
 * Keeps a table, source_, that gives for each key the key whose state it reads. SetBindings
 * rebuilds it whole, and Apply runs a frame's three key sets through it, unless nothing is rebound
 * or remapping is suspended.
 */
#include "platform/input/KeyRemap.h"

namespace platform::input {

namespace {
bool Valid(KeyCode k) {
  return k != KeyCode::None && static_cast<int>(k) < kKeyCount;
}
}  // namespace

KeyRemap::KeyRemap() {
  SetBindings({});
}

void KeyRemap::SetBindings(const std::vector<std::pair<KeyCode, KeyCode>>& bindings) {
  for (int i = 0; i < kKeyCount; ++i) source_[static_cast<size_t>(i)] = static_cast<KeyCode>(i);
  // Gathered before the main loop, so the result doesn't depend on the order of the bindings.
  std::bitset<kKeyCount> actions;
  for (const auto& [action, physical] : bindings)
    if (Valid(action)) actions[static_cast<size_t>(action)] = true;
  for (const auto& [action, physical] : bindings) {
    if (!Valid(action)) continue;
    source_[static_cast<size_t>(action)] = Valid(physical) ? physical : KeyCode::None;
    // With only M bound to N, M reads N and N reads nothing. If N is an action too, its own
    // binding decides.
    if (Valid(physical) && !actions[static_cast<size_t>(physical)])
      source_[static_cast<size_t>(physical)] = KeyCode::None;
  }
  identity_ = true;
  for (int i = 0; i < kKeyCount; ++i)
    identity_ = identity_ && source_[static_cast<size_t>(i)] == static_cast<KeyCode>(i);
}

KeyCode KeyRemap::SourceOf(KeyCode logical) const {
  if (!Valid(logical)) return KeyCode::None;
  return suspended_ ? logical : source_[static_cast<size_t>(logical)];
}

// Writes to a fresh set, so two swapped keys both read the original state.
KeyRemap::KeySet KeyRemap::Translate(const KeySet& physical) const {
  KeySet out;
  for (int i = 1; i < kKeyCount; ++i) {
    KeyCode from = source_[static_cast<size_t>(i)];
    if (from != KeyCode::None) out[static_cast<size_t>(i)] = physical[static_cast<size_t>(from)];
  }
  return out;
}

void KeyRemap::Apply(KeySet& held, KeySet& down, KeySet& up) const {
  if (identity_ || suspended_) return;
  held = Translate(held);
  down = Translate(down);
  up = Translate(up);
}

}  // namespace platform::input
