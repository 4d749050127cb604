/*
 * Turns inputs into tutorial strings and keeps no state: one left-to-right pass copies text and
 * swaps braced ids for key caps, and a page number becomes a string-table key.
 */
#include "game/ui/TutorialText.h"

namespace game::ui {

std::string TutorialText::Fill(const std::string& text, const KeyBindings::Keys& keys) {
  const auto& actions = KeyBindings::Actions();
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find('{', at);
    const size_t close = open == std::string::npos ? std::string::npos : text.find('}', open);
    // With no closing brace left, the remainder is copied as it is, a lone '{' included, and the
    // pass ends.
    if (close == std::string::npos) {
      out.append(text, at, std::string::npos);
      break;
    }
    out.append(text, at, open - at);
    const std::string name = text.substr(open + 1, close - open - 1);
    bool filled = false;
    // Keys pair with actions by index, so the loop stops at the shorter of the two.
    for (size_t i = 0; i < actions.size() && i < keys.size(); ++i)
      if (name == actions[i].id) {
        out += platform::input::KeyCapLabel(keys[i]);
        filled = true;
        break;
      }
    if (!filled) out.append(text, open, close - open + 1);
    at = close + 1;
  }
  return out;
}

std::string TutorialText::TouchKey(int page, bool leftHanded) {
  const std::string key = "Tutorial" + std::to_string(page);
  return page == 1 && leftHanded ? key + " Lefty" : key;
}

}  // namespace game::ui
