#include "platform/xml/XmlDepthScan.h"

#include <array>

namespace platform::xml {

namespace {

constexpr size_t kNone = std::string_view::npos;

bool StartsWith(std::string_view text, size_t at, std::string_view prefix) {
  return text.compare(at, prefix.size(), prefix) == 0;
}

// The searches of one scan. Each terminator remembers the first position
// from which it is known to be absent, so a text full of unclosed comments
// or quotes costs one pass per terminator, not one per opener.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) { absentFrom_.fill(kNone); }

  XmlDepthScan Run(int limit);

 private:
  enum Needle { kCommentEnd, kCdataEnd, kPiEnd, kDoubleQuote, kSingleQuote, kNeedleCount };

  // Position of `needle` at or after `from`, or kNone.
  size_t Find(Needle needle, size_t from);
  // Just past the terminator; when it never comes the construct is ill
  // formed and hides nothing: the scan goes on at `from`.
  size_t SkipPast(Needle needle, size_t from);
  // Just past the literal whose quote stands at `at`; kNone when unclosed.
  size_t SkipLiteral(size_t at);
  size_t SkipTag(size_t from, bool* selfClosing);
  size_t SkipMarkupDeclaration(size_t from);
  size_t SkipDoctype(size_t from);

  std::string_view text_;
  std::array<size_t, kNeedleCount> absentFrom_{};
};

size_t Scanner::Find(Needle needle, size_t from) {
  static constexpr std::array<std::string_view, kNeedleCount> kText = {"-->", "]]>", "?>", "\"", "'"};
  if (absentFrom_[needle] != kNone && from >= absentFrom_[needle]) return kNone;
  size_t found = text_.find(kText[needle], from);
  if (found == kNone) absentFrom_[needle] = from;
  return found;
}

size_t Scanner::SkipPast(Needle needle, size_t from) {
  size_t found = Find(needle, from);
  return found == kNone ? from : found + (needle == kPiEnd ? 2 : 3);
}

size_t Scanner::SkipLiteral(size_t at) {
  size_t close = Find(text_[at] == '"' ? kDoubleQuote : kSingleQuote, at + 1);
  return close == kNone ? kNone : close + 1;
}

// Past the '>' that ends a tag, honouring quoted attribute values; an
// attribute value that never closes hides nothing after its quote.
size_t Scanner::SkipTag(size_t from, bool* selfClosing) {
  if (selfClosing) *selfClosing = false;
  for (size_t i = from; i < text_.size(); ++i) {
    char c = text_[i];
    if (c == '"' || c == '\'') {
      size_t end = SkipLiteral(i);
      if (end == kNone) return i + 1;
      i = end - 1;
    } else if (c == '>') {
      if (selfClosing) *selfClosing = i > from && text_[i - 1] == '/';
      return i + 1;
    }
  }
  return text_.size();
}

// Past a markup declaration of the internal subset (<!ELEMENT, <!ATTLIST,
// <!ENTITY, <!NOTATION) that starts at `from`: its quoted literals may hold
// '>' and '<'. kNone when it is not well formed (a '<' outside a literal, an
// unclosed literal, no end).
size_t Scanner::SkipMarkupDeclaration(size_t from) {
  for (size_t i = from + 2; i < text_.size(); ++i) {
    char c = text_[i];
    if (c == '"' || c == '\'') {
      size_t end = SkipLiteral(i);
      if (end == kNone) return kNone;
      i = end - 1;
    } else if (c == '>') {
      return i + 1;
    } else if (c == '<') {
      return kNone;
    }
  }
  return kNone;
}

// Past a document type declaration that starts at `from` ("<!DOCTYPE"), by
// the XML grammar: a name, an optional external id with quoted literals,
// an optional internal subset in brackets holding only markup declarations,
// processing instructions, comments, parameter-entity references and white
// space, then '>'. Where the text leaves that grammar the declaration is
// taken to end there and the scan carries on as if it were content, so
// nothing ill-formed inside a doctype can hide the elements after it.
size_t Scanner::SkipDoctype(size_t from) {
  bool inSubset = false;
  for (size_t i = from + 9; i < text_.size(); ++i) {
    char c = text_[i];
    if (inSubset) {
      if (c == ']') {
        inSubset = false;
      } else if (StartsWith(text_, i, "<!--")) {
        size_t end = Find(kCommentEnd, i + 4);
        if (end == kNone) return i;
        i = end + 2;
      } else if (StartsWith(text_, i, "<?")) {
        size_t end = Find(kPiEnd, i + 2);
        if (end == kNone) return i;
        i = end + 1;
      } else if (StartsWith(text_, i, "<!")) {
        size_t end = SkipMarkupDeclaration(i);
        if (end == kNone) return i;
        i = end - 1;
      } else if (c == '<' || c == '>' || c == '"' || c == '\'') {
        return i;
      }
    } else if (c == '"' || c == '\'') {
      size_t end = SkipLiteral(i);
      if (end == kNone) return i;
      i = end - 1;
    } else if (c == '[') {
      inSubset = true;
    } else if (c == '>') {
      return i + 1;
    } else if (c == '<') {
      return i;
    }
  }
  return text_.size();
}

XmlDepthScan Scanner::Run(int limit) {
  XmlDepthScan scan;
  int depth = 0;
  size_t i = 0;
  auto reach = [&](int d, size_t at) {
    if (d > scan.maxDepth) {
      scan.maxDepth = d;
      scan.deepestAt = at;
    }
    if (d > limit) scan.exceeded = true;
  };
  while (i < text_.size() && !scan.exceeded) {
    size_t lt = text_.find('<', i);
    if (lt == kNone) break;
    if (StartsWith(text_, lt, "<!--")) {
      i = SkipPast(kCommentEnd, lt + 4);
    } else if (StartsWith(text_, lt, "<![CDATA[")) {
      i = SkipPast(kCdataEnd, lt + 9);
    } else if (StartsWith(text_, lt, "<?")) {
      i = SkipPast(kPiEnd, lt + 2);
    } else if (StartsWith(text_, lt, "<!DOCTYPE")) {
      i = SkipDoctype(lt);
    } else if (StartsWith(text_, lt, "</")) {
      if (depth > 0) --depth;
      i = SkipTag(lt + 2, nullptr);
    } else {
      // An element, or anything else after '<' (counted as one, to err deep).
      bool selfClosing = false;
      i = SkipTag(lt + 1, &selfClosing);
      reach(depth + 1, lt);
      if (!selfClosing) ++depth;
    }
  }
  return scan;
}

}  // namespace

XmlDepthScan ScanXmlDepth(std::string_view text, int limit) {
  return Scanner(text).Run(limit);
}

}  // namespace platform::xml
