#pragma once
// The font of every label and its glyph atlas. The font file is found at run
// time: a path set with SetFontPath wins, then the CITYGAME_FONT environment
// setting, then the desktop's sans-serif fonts for Chinese and English as
// fontconfig matches them, then the usual system locations of a font with
// Chinese glyphs (WenQuanYi Micro Hei first), then DejaVu Sans. Later fonts of that list
// that exist stand in for glyphs the first one lacks. Glyphs are rasterised
// on demand at the pixel size they are drawn at (bold ones thickened) into
// atlas pages of 1024x1024 white pixels whose alpha is the coverage; a full
// page opens the next, up to 16. A full atlas starts over (once a frame):
// its pages are dropped and the generation grows, so every label lays its
// text out again and only the glyphs on screen now take room; what does not
// fit even then is left out for that frame and tried again on the next
// (nothing is left out for good). With no font at all one log line is written and
// labels draw nothing. Main thread only; shared by every engine of the
// process.
#include "platform/core/Image.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::ui {

struct GlyphInfo {
  bool hasBitmap = false;
  int page = -1;
  Vec2 uvMin{0.0f};   // top left in the page
  Vec2 uvMax{0.0f};   // bottom right
  Vec2 offset{0.0f};  // pixels from the pen on the baseline to the bitmap's top left (y down)
  Vec2 size{0.0f};    // bitmap size in pixels
  float advance = 0;  // pixels
};

struct FontMetrics {
  float ascent = 0;   // pixels above the baseline
  float descent = 0;  // pixels below the baseline (negative)
  float lineGap = 0;
  float lineHeight() const { return ascent - descent + lineGap; }
};

class Fonts {
 public:
  static constexpr int kPageSize = 1024;
  static constexpr int kMaxPixelSize = 256;

  // Uses this font file (.ttf or .ttc) from now on; empty: search again.
  static void SetFontPath(std::string path);
  // The font in use, loading it on first use; empty when none was found.
  static std::string fontPath();
  static bool available();
  // Whether the loaded fonts have a glyph for `codepoint`.
  static bool HasGlyph(char32_t codepoint);
  // The places searched, in order, after the set path.
  static std::vector<std::string> SearchCandidates();
  // Replaces the searched places (a platform with its own font folders;
  // tests); an empty list searches nowhere. ResetSearchCandidates restores
  // the system locations.
  static void SetSearchCandidates(std::vector<std::string> paths);
  static void ResetSearchCandidates();

  static FontMetrics Metrics(int pixelSize);
  static const GlyphInfo& Glyph(char32_t codepoint, int pixelSize, bool bold);
  static float Kerning(char32_t left, char32_t right, int pixelSize);
  static core::ImagePtr Page(int index);
  static int pageCount();
  // Grows whenever the fonts or the atlas start over, or glyphs left out of
  // a full atlas are to be tried again.
  static uint64_t generation();
  // Once a frame, before the labels are built (the UiSystem's pass).
  static void BeginFrame();
};

}  // namespace platform::ui
