#include "platform/xml/XmlDepthScan.h"

namespace platform::xml {

namespace {

bool StartsWith(std::string_view text, size_t at, std::string_view prefix) {
  return text.compare(at, prefix.size(), prefix) == 0;
}

// Position just past `terminator` at or after `from`, or the end of the text.
size_t SkipPast(std::string_view text, size_t from, std::string_view terminator) {
  size_t found = text.find(terminator, from);
  return found == std::string_view::npos ? text.size() : found + terminator.size();
}

// Past the '>' that ends a tag, honouring quoted attribute values.
size_t SkipTag(std::string_view text, size_t from, bool* selfClosing) {
  char quote = 0;
  for (size_t i = from; i < text.size(); ++i) {
    char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      if (selfClosing) *selfClosing = i > from && text[i - 1] == '/';
      return i + 1;
    }
  }
  if (selfClosing) *selfClosing = false;
  return text.size();
}

// Past a document type declaration: nested declarations of its internal
// subset, quoted literals and comments inside it are skipped as a whole.
size_t SkipDoctype(std::string_view text, size_t from) {
  int nesting = 0;
  char quote = 0;
  for (size_t i = from; i < text.size(); ++i) {
    char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (StartsWith(text, i, "<!--")) {
      i = SkipPast(text, i + 4, "-->") - 1;
    } else if (c == '<') {
      ++nesting;
    } else if (c == '>') {
      if (nesting == 0) return i + 1;
      --nesting;
    }
  }
  return text.size();
}

}  // namespace

XmlDepthScan ScanXmlDepth(std::string_view text, int limit) {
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
  while (i < text.size() && !scan.exceeded) {
    size_t lt = text.find('<', i);
    if (lt == std::string_view::npos) break;
    if (StartsWith(text, lt, "<!--")) {
      i = SkipPast(text, lt + 4, "-->");
    } else if (StartsWith(text, lt, "<![CDATA[")) {
      i = SkipPast(text, lt + 9, "]]>");
    } else if (StartsWith(text, lt, "<?")) {
      i = SkipPast(text, lt + 2, "?>");
    } else if (StartsWith(text, lt, "<!")) {
      i = SkipDoctype(text, lt + 2);
    } else if (StartsWith(text, lt, "</")) {
      if (depth > 0) --depth;
      i = SkipTag(text, lt + 2, nullptr);
    } else {
      bool selfClosing = false;
      i = SkipTag(text, lt + 1, &selfClosing);
      reach(depth + 1, lt);
      if (!selfClosing) ++depth;
    }
  }
  return scan;
}

}  // namespace platform::xml
