/*
 * Turns a label's text into glyph quads and replays them while their inputs stay the same.
 * BuildGeometry compares a key of those inputs with the kept one; on a miss it runs Layout and
 * fills the cache, shadows first so that the text is painted over them.
 */
#include "platform/ui/Label.h"

#include "platform/ui/Fonts.h"

namespace platform::ui {

TextLayoutResult Label::Layout(const Rect& rect, float pixelsPerUnit) const {
  TextSettings s;
  s.fontSize = fontSize;
  s.pixelsPerUnit = pixelsPerUnit;
  s.alignment = alignment;
  s.wrap = wrap;
  s.richText = richText;
  s.bold = bold;
  s.lineSpacing = lineSpacing;
  s.color = color;
  return LayoutText(text_, rect, s);
}

void Label::BuildGeometry(const Rect& rect, float pixelsPerUnit, UiGeometry& out) {
  if (text_.empty()) return;
  CacheKey key{textRevision_, fontSize,           pixelsPerUnit, lineSpacing, rect,  static_cast<int>(alignment),
               wrap,          richText,           bold,          shadow,      color, shadowColor,
               shadowOffset,  Fonts::generation()};
  if (cacheKey_ && *cacheKey_ == key) {
    out.Append(cache_);
    return;
  }
  cache_.Clear();
  TextLayoutResult laid = Layout(rect, pixelsPerUnit);
  ++layoutCount_;
  if (Fonts::generation() != key.fontGeneration) {
    // The atlas started over while this text was laid out: glyphs placed
    // before that point on pages that are gone. Once more, on the new pages.
    laid = Layout(rect, pixelsPerUnit);
    ++layoutCount_;
    // The key must carry the generation of the second layout; with the older value the next frame
    // would miss the cache and lay out again.
    key.fontGeneration = Fonts::generation();
  }
  auto emit = [&](const PlacedGlyph& g, const Vec2& offset, const Color& c) {
    cache_.Use(Fonts::Page(g.page));
    cache_.AddRect(g.min + offset, g.max + offset, g.uvMin, g.uvMax, c);
  };
  if (shadow) {
    // A shadow fades with its glyph: alpha 0.6 under a glyph of alpha 0.5 is drawn at 0.3.
    for (const auto& g : laid.glyphs)
      emit(g, shadowOffset, Color(shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * g.color.a));
  }
  for (const auto& g : laid.glyphs) emit(g, Vec2(0.0f), g.color);
  cacheKey_ = std::move(key);
  out.Append(cache_);
}

}  // namespace platform::ui
