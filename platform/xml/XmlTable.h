#pragma once
// One XML element seen as a table of named entries:
//   "_name"        the element's name (string)
//   "_text"        the characters standing directly inside it (string)
//   "@" + name     each attribute's value (string)
//   child name     the list of the children of that name, in document order
// A document is a table whose child entries are its top-level elements (it has
// no "_name"). Entries keep the order in which they first appeared. A child
// element named "_name" or "_text" is dropped: those entries hold strings.
//
// A table is a small view of the document it was read from (XmlDocument), and
// keeps that document's contents alive: tables and lists may be copied and
// kept, and the strings they hand out stay valid as long as any table, list
// or the document itself holds the contents (a new Load gives the document
// new contents; views of the old ones still read the old). A default table
// is empty. Reading never changes a table; only XmlList::TakeLast changes a
// list.
#include "platform/xml/XmlList.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::xml {

class XmlTable {
 public:
  static constexpr std::string_view kNameEntry = "_name";
  static constexpr std::string_view kTextEntry = "_text";
  static constexpr char kAttributePrefix = '@';

  XmlTable() = default;

  // The string held by an entry; nothing when absent or when it holds a list.
  std::optional<std::string_view> GetString(std::string_view entry) const;
  // The list held by an entry; nothing when absent or when it holds a string.
  std::optional<XmlList> GetList(std::string_view entry) const;
  bool Has(std::string_view entry) const;

  // Shorthands for the entries every element has ("" when absent).
  std::string_view name() const;
  std::string_view text() const;
  // "@" + attribute, or nothing.
  std::optional<std::string_view> Attribute(std::string_view attribute) const;
  // The last child of that name, or nothing.
  std::optional<XmlTable> LastChild(std::string_view childName) const;

  // Entry names in order of first appearance ("_name" and "_text" first).
  std::vector<std::string_view> entryNames() const;

 private:
  friend class XmlList;
  friend class XmlDocument;
  XmlTable(std::shared_ptr<XmlStore> store, uint32_t element, uint32_t nameKey)
      : store_(std::move(store)), element_(element), nameKey_(nameKey) {}
  bool exists() const;
  uint32_t FindEntry(std::string_view entry) const;

  std::shared_ptr<XmlStore> store_;
  uint32_t element_ = 0;
  uint32_t nameKey_ = UINT32_MAX;  // the element's name; none for the document
};

}  // namespace platform::xml
