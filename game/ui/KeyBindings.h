#pragma once
// The desktop actions a player may move to other keys, their default keys
// (the README's control table) and the player's choice, kept in the
// preferences store as one scan code per action ("KEY_FWD" …, see
// KeyCode.h) and handed to the input service's key remap, so the game goes
// on reading every action by its default key.
//
// Reading the store: an absent key is the default; a stored code that is no
// key the game knows, or a key the game keeps for itself (F12 marks the
// journal), is dropped with one log line and the action keeps its default;
// a store in which two actions share a key (damaged, or from another build)
// is dropped whole with one log line: every action on its default.
#include <string>
#include <vector>

#include "platform/input/KeyCode.h"

namespace game::ui {

struct KeyAction {
  const char* id;     // stored as "KEY_" + id
  const char* label;  // its string-table key
  platform::input::KeyCode defaultKey;
};

class KeyBindings {
 public:
  using KeyCode = platform::input::KeyCode;
  using Keys = std::vector<KeyCode>;  // one per action, in the order of Actions()

  static const std::vector<KeyAction>& Actions();
  static Keys Defaults();
  static Keys Stored();
  // Stores every action's key (committed at once) and applies them.
  static void Store(const Keys& keys);
  // Hands the keys to the input service's key remap.
  static void Apply(const Keys& keys);
  static void ApplyStored() { Apply(Stored()); }

  // False for keys no action may take (KeyCode::None, F12).
  static bool Bindable(KeyCode key);
  // The index of the action other than `except` that `key` is on, or -1.
  static int ActionOn(const Keys& keys, KeyCode key, int except = -1);
};

}  // namespace game::ui
