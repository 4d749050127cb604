#pragma once
// Places the glyphs of a (rich) text in a rectangle: lines broken at '\n'
// and, when wrapping, at spaces or between Chinese characters; each line
// aligned horizontally, the block aligned vertically. Works in the label's
// local units (y up); glyph bitmaps come from Fonts at the pixel size the
// text is drawn at on screen.
#include "platform/ui/Color.h"
#include "platform/ui/Rect.h"

#include <string_view>
#include <vector>

namespace platform::ui {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct TextSettings {
  float fontSize = 36.0f;      // local units per em
  float pixelsPerUnit = 1.0f;  // screen pixels per local unit
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  bool richText = true;
  bool bold = false;
  float lineSpacing = 1.0f;
  Color color{1, 1, 1, 1};
};

struct PlacedGlyph {
  char32_t codepoint = 0;
  Vec2 min{0.0f}, max{0.0f};  // local units
  Vec2 uvMin{0.0f}, uvMax{0.0f};
  int page = -1;
  Color color{1, 1, 1, 1};
};

struct TextLayoutResult {
  std::vector<PlacedGlyph> glyphs;  // glyphs with a bitmap only
  int lineCount = 0;
  Vec2 size{0.0f};  // extent of the laid-out block, local units
};

TextLayoutResult LayoutText(std::string_view text, const Rect& rect, const TextSettings& settings);

// Whether a line may break before this character without a space.
bool BreaksFreely(char32_t c);

}  // namespace platform::ui
