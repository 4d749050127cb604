#pragma once
// An XML document read into nested tables (see XmlTable). Reading is all or
// nothing: a reader error, a document nested deeper than the limit, or an
// empty document leaves the root empty and says why in error().
//
// The depth limit is checked on the raw text before the parser builds
// anything, and again while the tables are built. Texts are taken as written:
// white space inside elements is kept, the five predefined entities and
// character references are decoded, CDATA sections count as text, comments,
// processing instructions and the document type declaration are skipped.
// Input is read as UTF-8.
#include "platform/xml/XmlTable.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace platform::xml {

class XmlDocument {
 public:
  // Deep enough for any table the game writes (its string tables need four
  // levels), shallow enough that nothing built from it can exhaust a stack.
  static constexpr int kDefaultMaxDepth = 64;

  XmlDocument();
  ~XmlDocument();
  XmlDocument(XmlDocument&&) noexcept;
  XmlDocument& operator=(XmlDocument&&) noexcept;

  // Replaces the content by `text`; false (with error()) when it cannot be read.
  bool Load(std::string_view text, int maxDepth = kDefaultMaxDepth);

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  // Byte offset the error refers to (0 when none).
  size_t errorOffset() const { return errorOffset_; }

  // The document table: its child entries are the top-level elements.
  XmlTable& root() { return *root_; }
  const XmlTable& root() const { return *root_; }

 private:
  std::unique_ptr<XmlTable> root_;
  bool ok_ = false;
  std::string error_;
  size_t errorOffset_ = 0;
};

}  // namespace platform::xml
