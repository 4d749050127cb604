/*
 * Keeps one key per action, checks the saved choice on loading and hands pairs of default and
 * chosen key to the remap. The position in Actions() ties everything together: a Keys vector, the
 * saved entries and the pairs all follow it. Stored only reads, Store writes and then applies, and
 * Apply leaves the preferences alone.
 */
#include "game/ui/KeyBindings.h"

#include "game/ui/MyPlayerPrefs.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/input/InputSystem.h"

namespace game::ui {

using platform::core::Log;
using platform::core::Prefs;
using platform::input::KeyCode;

// Positions are the index used by Keys and by the settings rows, so a reordering here must be
// matched there. The ids are part of the preference names, and changing one orphans the player's
// saved key.
const std::vector<KeyAction>& KeyBindings::Actions() {
  static const std::vector<KeyAction> actions = {
      {"FWD", "Key Walk Forward", KeyCode::W},
      {"BACK", "Key Walk Back", KeyCode::S},
      {"LEFT", "Key Walk Left", KeyCode::A},
      {"RIGHT", "Key Walk Right", KeyCode::D},
      {"AIM", "Key Aim", KeyCode::Z},
      {"PREV", "Key Previous Weapon", KeyCode::Q},
      {"NEXT", "Key Next Weapon", KeyCode::E},
      {"ACT", "Key Context", KeyCode::F},
      {"HBRK", "Key Handbrake", KeyCode::Space},
      {"BOOST", "Key Boost", KeyCode::LeftShift},
      {"LOOKB", "Key Look Back", KeyCode::C},
      {"SLOMO", "Key Slow Motion", KeyCode::Tab},
      {"MAP", "Key Map", KeyCode::M},
      {"PHONE", "Key Phone", KeyCode::P},
      {"TUT", "Key Tutorial", KeyCode::H},
      {"PAUSE", "Key Pause", KeyCode::Escape},
      {"DIE", "Key Die", KeyCode::K},
  };
  return actions;
}

KeyBindings::Keys KeyBindings::Defaults() {
  Keys keys;
  for (const KeyAction& a : Actions()) keys.push_back(a.defaultKey);
  return keys;
}

bool KeyBindings::Bindable(KeyCode key) {
  return key != KeyCode::None && key != KeyCode::F12 && static_cast<int>(key) < platform::input::kKeyCount;
}

// Returns the first match. With except at -1 no index is skipped.
int KeyBindings::ActionOn(const Keys& keys, KeyCode key, int except) {
  for (size_t i = 0; i < keys.size(); ++i)
    if (static_cast<int>(i) != except && keys[i] == key) return static_cast<int>(i);
  return -1;
}

KeyBindings::Keys KeyBindings::Stored() {
  Keys keys = Defaults();
  const auto& actions = Actions();
  for (size_t i = 0; i < actions.size(); ++i) {
    const std::string prefKey = MyPlayerPrefs::KeyPrefix + actions[i].id;
    if (!Prefs::HasKey(prefKey)) continue;
    const int code = Prefs::GetInt(prefKey, -1);
    const KeyCode key = platform::input::KeyCodeFromScanCode(code);
    if (Bindable(key)) {
      keys[i] = key;
      continue;
    }
    Log::Line("Settings: the stored \"" + prefKey + "\" (" + std::to_string(code) +
              ") is no key the game can use; dropped, " + actions[i].id + " stays on " +
              platform::input::KeyCapLabel(actions[i].defaultKey));
  }
  // Checked once all keys are filled in, because a saved key can clash with another action's
  // default. If only FWD is saved, as S, BACK still defaults to S and everything resets; FWD on S
  // with BACK on W passes.
  for (size_t i = 0; i < keys.size(); ++i)
    if (ActionOn(keys, keys[i], static_cast<int>(i)) >= 0) {
      Log::Line(std::string("Settings: the stored keys put two actions on ") + platform::input::KeyCapLabel(keys[i]) +
                "; every action is back on its default key");
      // Only the returned keys are reset; the saved entries stay as they are until the next Store.
      return Defaults();
    }
  return keys;
}

void KeyBindings::Store(const Keys& keys) {
  const auto& actions = Actions();
  // Unchanged keys are written too, so after one Store a new default in the table no longer
  // reaches this player.
  for (size_t i = 0; i < actions.size() && i < keys.size(); ++i)
    Prefs::SetInt(MyPlayerPrefs::KeyPrefix + actions[i].id, platform::input::ScanCodeOf(keys[i]));
  Prefs::Save();
  Apply(keys);
}

void KeyBindings::Apply(const Keys& keys) {
  // With no engine running there is no remap to set; Store has saved the keys by then.
  if (!platform::core::Engine::HasCurrent()) return;
  std::vector<std::pair<KeyCode, KeyCode>> bindings;
  const auto& actions = Actions();
  // The default comes first in each pair: FWD moved to T gives W, T.
  for (size_t i = 0; i < actions.size() && i < keys.size(); ++i) bindings.emplace_back(actions[i].defaultKey, keys[i]);
  platform::core::Engine::Current().System<platform::input::InputSystem>().keyRemap().SetBindings(bindings);
}

}  // namespace game::ui
