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
// Input is read as UTF-8, up to kLargestText bytes.
//
// The reader's tree is freed once the contents are built: what a document
// keeps is its strings in one buffer and a few small numbers per element,
// entry and string (see internal/XmlStore.h), about the size of the text or
// less. Tables and lists are views that share those contents (see XmlTable).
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
  // Longer texts are refused: the contents count in 32-bit indices.
  static constexpr size_t kLargestText = size_t{1} << 31;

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

  // The document table: its child entries are the top-level elements. Empty
  // after a failed Load.
  XmlTable root();

 private:
  std::shared_ptr<XmlStore> store_;
  bool ok_ = false;
  std::string error_;
  size_t errorOffset_ = 0;
};

}  // namespace platform::xml
