#pragma once
// The tutorial pages' texts as they apply to this player. A keys line in the
// string table names each desktop action's key by a placeholder, the action's
// id in braces ("{FWD}", "{ACT}" …, see KeyBindings::Actions()); Fill puts in
// the key cap the controls page shows for the key the player has bound. An
// unknown name in braces is left as it stands. The first touch page has a
// second string ("Tutorial1 Lefty") for the left-handed layout, in which the
// joystick and the look area change sides.
#include <string>

#include "game/ui/KeyBindings.h"

namespace game::ui {

class TutorialText {
 public:
  // `text` with every "{ID}" of a desktop action replaced by its key's cap.
  static std::string Fill(const std::string& text, const KeyBindings::Keys& keys);
  // The string-table key of page `page`'s (1-based) touch line.
  static std::string TouchKey(int page, bool leftHanded);
  // The string-table key of page `page`'s keys line.
  static std::string KeysKey(int page) { return "TutorialKeys" + std::to_string(page); }
};

}  // namespace game::ui
