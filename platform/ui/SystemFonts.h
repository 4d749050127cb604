#pragma once
// The desktop's own choice of fonts, asked of fontconfig: the files it
// matches first for sans-serif text in Chinese and in English, in that
// order, without repeats. Empty when fontconfig knows no font. Used by Fonts
// before its fixed list of usual locations. The browser build answers with
// the font file its page packages (SystemFontsWeb.cpp).
#include <string>
#include <vector>

namespace platform::ui {

std::vector<std::string> SystemFontMatches();

}  // namespace platform::ui
