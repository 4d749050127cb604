// The browser build's answer to SystemFonts.h: a page has no font matcher,
// so the fonts are the files the page packages into the program's file
// system (web/WebPage.cmake preloads the CJK font at this path).
#include "platform/ui/SystemFonts.h"

namespace platform::ui {

std::vector<std::string> SystemFontMatches() {
  return {"/fonts/citygame-ui.ttc"};
}

}  // namespace platform::ui
