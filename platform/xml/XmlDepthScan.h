#pragma once
// A cheap pass over raw XML text that measures how deeply its elements nest,
// without building anything. XmlDocument runs it before the parser so that a
// document nested absurdly deep is refused before any tree exists.
//
// The scan follows XML's lexical rules (comments, CDATA sections, processing
// instructions, the document type declaration and quoted attribute values
// hide tags), and errs on the deep side: text it cannot make sense of counts
// as an opening tag, never as a closing one.
#include <cstddef>
#include <string_view>

namespace platform::xml {

struct XmlDepthScan {
  int maxDepth = 0;       // deepest element nesting seen (a top-level element is 1)
  size_t deepestAt = 0;   // byte offset of the first tag that reached maxDepth
  bool exceeded = false;  // stopped early because maxDepth passed the limit
};

// Scans `text`; stops as soon as the nesting passes `limit`.
XmlDepthScan ScanXmlDepth(std::string_view text, int limit);

}  // namespace platform::xml
