/*
 * Turns label markup into runs of uniformly styled text, and UTF-8 into code points. The parser
 * makes one pass from '<' to '<', passing plain stretches, and tags it can't apply, to Append
 * under the style in force. Colours nest through a stack of saved styles and bold through a depth
 * counter, so the two kinds of tag may overlap. StripRichText reuses the parser, so it drops
 * exactly the tags that parsing recognises.
 */
#include "platform/ui/RichText.h"

#include <cctype>
#include <cstdint>

namespace platform::ui {

namespace {

struct Style {
  bool hasColor = false;
  Color color{1, 1, 1, 1};
  bool bold = false;
};

bool SameStyle(const TextRun& run, const Style& s) {
  // Colours are compared only when one is set, as a run without its own colour doesn't use the
  // field.
  return run.hasColor == s.hasColor && run.bold == s.bold && (!s.hasColor || run.color == s.color);
}

// Extends the last run when the style is unchanged, so a literal tag in mid-text doesn't split it.
// Empty text adds no run.
void Append(std::vector<TextRun>& runs, const Style& s, std::string_view text) {
  if (text.empty()) return;
  if (runs.empty() || !SameStyle(runs.back(), s)) {
    TextRun run;
    run.hasColor = s.hasColor;
    run.color = s.color;
    run.bold = s.bold;
    runs.push_back(std::move(run));
  }
  runs.back().text.append(text);
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view markup) {
  std::vector<TextRun> runs;
  std::vector<Style> colorStack;  // styles saved by each open <color>
  int boldDepth = 0;
  Style style;
  size_t i = 0;
  while (i < markup.size()) {
    size_t open = markup.find('<', i);
    if (open == std::string_view::npos) {
      Append(runs, style, markup.substr(i));
      break;
    }
    Append(runs, style, markup.substr(i, open - i));
    size_t close = markup.find('>', open + 1);
    if (close == std::string_view::npos) {
      Append(runs, style, markup.substr(open));
      break;
    }
    std::string_view tag = markup.substr(open + 1, close - open - 1);
    std::string lower = Lower(tag);
    bool known = true;
    if (lower == "b") {
      ++boldDepth;
      style.bold = true;
    } else if (lower == "/b" && boldDepth > 0) {
      // Bold ends when the outermost tag closes: after two <b>, the first </b> leaves a depth of 1
      // and the text still bold.
      style.bold = --boldDepth > 0;
    } else if (lower.rfind("color=", 0) == 0) {
      std::string_view value = tag.substr(6);
      // The length check keeps a lone quote character from counting as both opening and closing
      // quote.
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
      if (auto c = ParseColor(value)) {
        colorStack.push_back(style);
        style.hasColor = true;
        style.color = *c;
      } else {
        known = false;
      }
    } else if (lower == "/color" && !colorStack.empty()) {
      // Bold is carried over the restore, because the saved style may predate a <b>: in
      // <color=red><b>x</color>y</b> the y stays bold.
      bool bold = style.bold;
      style = colorStack.back();
      style.bold = bold;
      colorStack.pop_back();
    } else {
      known = false;
    }
    // The stretch from '<' through '>' is kept in its original case; the lowered copy is for
    // matching.
    if (!known) Append(runs, style, markup.substr(open, close - open + 1));
    i = close + 1;
  }
  return runs;
}

std::string StripRichText(std::string_view markup) {
  std::string out;
  for (auto& run : ParseRichText(markup)) out += run.text;
  return out;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t i = 0;
  auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  while (i < text.size()) {
    uint8_t b = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1;
      cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      cp = b & 0x07;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= text.size() || (byte(i + k) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Skips just the lead byte, so a valid character after a cut-off sequence survives: C3 41
      // yields U+FFFD and then 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

}  // namespace platform::ui
