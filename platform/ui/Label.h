#pragma once
// A text label: UTF-8 text (Chinese included) in `color`, at `fontSize`
// reference units per em, aligned in its rectangle, wrapped at its width
// when `wrap`. With `richText`, <color=#RRGGBB>, <color=name> and <b> tags
// style parts of the text. An optional drop shadow keeps light text
// readable over the city. Labels are not pointer targets unless
// `raycastTarget` is set (a label on a button lets the press through to the
// button's image). Hooks: none; the UiSystem draws it. Expects a
// RectTransform on its object. The glyph quads are kept between frames
// until anything that shapes them changes (the text, the layout, the font
// atlas's generation); a frame that changes nothing costs a few compares.
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

#include <optional>
#include <string>

namespace platform::ui {

class Label : public Graphic {
 public:
  static void Describe(core::TypeBuilder<Label>& t) { t.Name("Label"); }

  Label() { raycastTarget = false; }

  float fontSize = 36.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  bool richText = true;
  bool bold = false;
  float lineSpacing = 1.0f;
  bool shadow = false;
  Color shadowColor{0, 0, 0, 0.6f};
  Vec2 shadowOffset{2.0f, -2.0f};  // local units

  const std::string& text() const { return text_; }
  // Setting the same text again keeps the laid-out glyphs.
  void SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    ++textRevision_;
  }
  // How often the text was laid out into glyph quads (tests and tools).
  int layoutCount() const { return layoutCount_; }

  // Lays the text out in `rect` as it would be drawn at `pixelsPerUnit`.
  TextLayoutResult Layout(const Rect& rect, float pixelsPerUnit) const;
  void BuildGeometry(const Rect& rect, float pixelsPerUnit, UiGeometry& out) override;

 private:
  // Everything that shapes the quads; the text by its revision, so a
  // frame with nothing changed compares a few numbers, whatever the text.
  struct CacheKey {
    uint64_t textRevision;
    float fontSize, pixelsPerUnit, lineSpacing;
    Rect rect;
    int alignment;
    bool wrap, richText, bold, shadow;
    Color color, shadowColor;
    Vec2 shadowOffset;
    uint64_t fontGeneration;
    bool operator==(const CacheKey&) const = default;
  };
  std::string text_;
  uint64_t textRevision_ = 0;
  int layoutCount_ = 0;
  std::optional<CacheKey> cacheKey_;
  UiGeometry cache_;
};

}  // namespace platform::ui
