#pragma once
// Moves actions to other keys. The game reads each keyboard action by its
// default key (KeyCode::M opens the map); a binding says which physical key
// now does that action. Applied to a frame's key sets, every action key
// reads its bound key, a key bound to an action that is not itself an
// action's default key reads as not pressed (it does the action instead),
// and every other key reads as it is (digits, F12, the arrow keys).
//
// Bindings are given whole, one per action (identity where unchanged); two
// actions on one physical key are the caller's to refuse. While suspended
// (a settings row waiting for a key) keys read as they are.
#include "platform/input/KeyCode.h"

#include <array>
#include <bitset>
#include <utility>
#include <vector>

namespace platform::input {

class KeyRemap {
 public:
  using KeySet = std::bitset<kKeyCount>;

  KeyRemap();
  // (action's default key, physical key) pairs; replaces every binding.
  void SetBindings(const std::vector<std::pair<KeyCode, KeyCode>>& bindings);
  void Clear() { SetBindings({}); }
  void SetSuspended(bool suspended) { suspended_ = suspended; }
  bool suspended() const { return suspended_; }
  // The physical key whose state `logical` reads (KeyCode::None: never pressed).
  KeyCode SourceOf(KeyCode logical) const;

  void Apply(KeySet& held, KeySet& down, KeySet& up) const;

 private:
  KeySet Translate(const KeySet& physical) const;

  std::array<KeyCode, kKeyCount> source_{};
  bool identity_ = true;
  bool suspended_ = false;
};

}  // namespace platform::input
