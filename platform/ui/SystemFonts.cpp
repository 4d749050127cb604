/*
 * Asks fontconfig which file it would pick for a Chinese and for an English sans-serif pattern,
 * and returns the usable paths in that order. The configuration is loaded and destroyed within one
 * call, so nothing is kept between calls.
 */
#include "platform/ui/SystemFonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace platform::ui {

namespace {
std::string Match(FcConfig* config, const char* pattern) {
  std::string file;
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (!wanted) return file;
  // FcFontMatch expects both substitutions to have been applied first: the configuration's rules,
  // then the defaults.
  FcConfigSubstitute(config, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result = FcResultNoMatch;
  if (FcPattern* found = FcFontMatch(config, wanted, &result)) {
    FcChar8* path = nullptr;
    // The path belongs to the pattern that was found, so it is copied into a std::string before
    // that pattern is destroyed.
    if (FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch && path)
      file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(found);
  }
  FcPatternDestroy(wanted);
  return file;
}
}  // namespace

std::vector<std::string> SystemFontMatches() {
  std::vector<std::string> out;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return out;
  for (const char* pattern : {"sans-serif:lang=zh-cn", "sans-serif:lang=en"}) {
    std::string file = Match(config, pattern);
    // stb_truetype reads TrueType and OpenType files and collections only.
    bool readable = file.size() > 4 && (file.ends_with(".ttf") || file.ends_with(".ttc") || file.ends_with(".otf") ||
                                        file.ends_with(".otc"));
    if (readable && std::find(out.begin(), out.end(), file) == out.end()) out.push_back(file);
  }
  FcConfigDestroy(config);
  return out;
}

}  // namespace platform::ui
