/*
 * Lays text out in steps that share one array of characters: decode it with colour and weight,
 * measure the advances in screen pixels, cut it into lines held as index ranges, then place a quad
 * for each glyph that has a bitmap. Positions are pixels down from the rectangle's top edge until
 * the last step, which turns them into local units with y up.
 */
#include "platform/ui/TextLayout.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

struct Char {
  char32_t cp;
  Color color;
  bool bold;
  float advance = 0;  // pixels, kerning with the previous character included
};

struct Line {
  size_t begin = 0, end = 0;  // [begin, end) into the characters
  float width = 0;            // pixels, trailing spaces excluded
};

bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t';
}

// Trailing spaces are left out so that the space at which a line wrapped does not shift centred or
// right-aligned text.
float LineWidth(const std::vector<Char>& chars, size_t begin, size_t end) {
  while (end > begin && IsSpace(chars[end - 1].cp)) --end;
  float w = 0;
  for (size_t i = begin; i < end; ++i) w += chars[i].advance;
  return w;
}

}  // namespace

bool BreaksFreely(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

TextLayoutResult LayoutText(std::string_view text, const Rect& rect, const TextSettings& s) {
  TextLayoutResult result;
  if (text.empty() || s.fontSize <= 0 || s.pixelsPerUnit <= 0 || !Fonts::available()) return result;
  // A font size of 36 at 0.5 pixels per unit gives 18 pixels; a size that rounds to zero returns
  // an empty result.
  int px = static_cast<int>(std::lround(s.fontSize * s.pixelsPerUnit));
  if (px < 1) return result;
  px = std::min(px, Fonts::kMaxPixelSize);
  // Local units per screen pixel: glyph bitmaps map one to one onto the
  // screen (the text is at most half a pixel per em off the asked size).
  float unit = 1.0f / s.pixelsPerUnit;

  std::vector<Char> chars;
  auto addRun = [&](std::string_view t, const Color& color, bool bold) {
    for (char32_t cp : DecodeUtf8(t)) {
      if (cp == U'\r') continue;
      chars.push_back({cp, color, bold});
    }
  };
  if (s.richText) {
    for (const auto& run : ParseRichText(text))
      addRun(run.text, run.hasColor ? Color(run.color.r, run.color.g, run.color.b, run.color.a * s.color.a) : s.color,
             run.bold || s.bold);
  } else {
    addRun(text, s.color, s.bold);
  }
  for (size_t i = 0; i < chars.size(); ++i) {
    if (chars[i].cp == U'\n') continue;
    chars[i].advance = Fonts::Glyph(chars[i].cp, px, chars[i].bold).advance;
    // Kerning needs a left neighbour on the same line, so the first character of the text and the
    // one after a newline get none.
    if (i > 0 && chars[i - 1].cp != U'\n') chars[i].advance += Fonts::Kerning(chars[i - 1].cp, chars[i].cp, px);
  }

  // Break into lines.
  float maxWidth = rect.width / unit;
  std::vector<Line> lines;
  Line line;
  float width = 0;
  size_t lastBreak = std::string::npos;  // a line may end before this index
  for (size_t i = 0; i < chars.size(); ++i) {
    char32_t cp = chars[i].cp;
    if (cp == U'\n') {
      line.end = i;
      lines.push_back(line);
      line = Line{i + 1, i + 1};
      width = 0;
      lastBreak = std::string::npos;
      continue;
    }
    // The break goes before a non-space character, so spaces stay at the end of the line they
    // follow and never open a wrapped one.
    if (i > line.begin && (IsSpace(chars[i - 1].cp) || BreaksFreely(cp) || BreaksFreely(chars[i - 1].cp)) &&
        !IsSpace(cp))
      lastBreak = i;
    // Requiring i > line.begin gives each wrapped line at least one character, even in a rectangle
    // narrower than a glyph.
    if (s.wrap && !IsSpace(cp) && width + chars[i].advance > maxWidth && i > line.begin) {
      // Without a recorded break the word is split at the character that overflows. With every
      // advance 10 and a limit of 50, "aaa bb" overflows at the second b: the cut is 4, the first
      // b moves down, and the new line's width restarts at 10 before the second b is added.
      size_t cut = (lastBreak != std::string::npos && lastBreak > line.begin) ? lastBreak : i;
      line.end = cut;
      lines.push_back(line);
      line = Line{cut, cut};
      width = 0;
      for (size_t k = cut; k < i; ++k) width += chars[k].advance;
      lastBreak = std::string::npos;
    }
    width += chars[i].advance;
  }
  // The last line is pushed even when empty, so text ending in a newline counts one more line and
  // lines.size() - 1 below cannot underflow.
  line.end = chars.size();
  lines.push_back(line);
  for (auto& l : lines) l.width = LineWidth(chars, l.begin, l.end);

  FontMetrics m = Fonts::Metrics(px);
  float lineHeight = m.lineHeight() * s.lineSpacing;
  float blockHeight = (m.ascent - m.descent) + lineHeight * static_cast<float>(lines.size() - 1);
  // The anchors are numbered row by row: MiddleRight is 5, which gives column 2 and row 1.
  int column = static_cast<int>(s.alignment) % 3;
  int row = static_cast<int>(s.alignment) / 3;
  float rectHeightPx = rect.height / unit;
  float top = 0;  // pixels below the rectangle's top edge
  if (row == 1) top = (rectHeightPx - blockHeight) * 0.5f;
  if (row == 2) top = rectHeightPx - blockHeight;

  float widest = 0;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    widest = std::max(widest, l.width);
    float penX = 0;
    if (column == 1) penX = (maxWidth - l.width) * 0.5f;
    if (column == 2) penX = maxWidth - l.width;
    float baseline = top + m.ascent + lineHeight * static_cast<float>(li);
    for (size_t i = l.begin; i < l.end; ++i) {
      const Char& c = chars[i];
      // The stored advance is the glyph's own plus kerning, so the difference is the kerning
      // alone. A line's first character skips it, since its left neighbour is not on this line.
      penX += (i == l.begin) ? 0.0f : c.advance - Fonts::Glyph(c.cp, px, c.bold).advance;
      const GlyphInfo& g = Fonts::Glyph(c.cp, px, c.bold);
      if (g.hasBitmap) {
        // Only the drawn position is rounded; penX keeps its fraction, so rounding errors do not
        // add up along the line.
        float gx0 = std::round(penX) + g.offset.x;
        float gy0 = baseline + g.offset.y;  // pixels down from the top edge
        PlacedGlyph pg;
        pg.codepoint = c.cp;
        pg.min = {rect.x + gx0 * unit, rect.yMax() - (gy0 + g.size.y) * unit};
        pg.max = {rect.x + (gx0 + g.size.x) * unit, rect.yMax() - gy0 * unit};
        pg.uvMin = g.uvMin;
        pg.uvMax = g.uvMax;
        pg.page = g.page;
        pg.color = c.color;
        result.glyphs.push_back(pg);
      }
      penX += g.advance;
    }
  }
  result.lineCount = static_cast<int>(lines.size());
  result.size = Vec2(widest, blockHeight) * unit;
  return result;
}

}  // namespace platform::ui
