#pragma once
// Rich-text markup of labels: <color=#RRGGBB>, <color=#RRGGBBAA>,
// <color=name> ... </color> and <b> ... </b>, nested. A tag that is not one of
// these, or a closing tag without its opening, is kept as literal text.
// Strings are UTF-8; runs split the text where the style changes.
#include "platform/ui/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

struct TextRun {
  std::string text;       // UTF-8
  bool hasColor = false;  // false: the label's own colour
  Color color{1, 1, 1, 1};
  bool bold = false;
};

std::vector<TextRun> ParseRichText(std::string_view markup);
// The text without any recognised tag.
std::string StripRichText(std::string_view markup);

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace platform::ui
