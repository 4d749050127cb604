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
// Tables own their children. They are built only by XmlDocument, which bounds
// their depth, so tearing one down never recurses deeper than that bound.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::xml {

class XmlTable;

// The children of one name. Taking from a list takes its last element and
// removes it.
class XmlList {
 public:
  bool empty() const { return items_.empty(); }
  size_t size() const { return items_.size(); }
  XmlTable& at(size_t index) { return *items_.at(index); }
  const XmlTable& at(size_t index) const { return *items_.at(index); }
  XmlTable& Last() { return *items_.back(); }
  const XmlTable& Last() const { return *items_.back(); }
  // Removes the last element and hands it over; null when the list is empty.
  std::unique_ptr<XmlTable> TakeLast();
  void Add(std::unique_ptr<XmlTable> table);

 private:
  std::vector<std::unique_ptr<XmlTable>> items_;
};

class XmlTable {
 public:
  static constexpr std::string_view kNameEntry = "_name";
  static constexpr std::string_view kTextEntry = "_text";
  static constexpr char kAttributePrefix = '@';

  XmlTable() = default;
  ~XmlTable();
  XmlTable(const XmlTable&) = delete;
  XmlTable& operator=(const XmlTable&) = delete;

  // The string held by an entry; null when absent or when it holds a list.
  const std::string* GetString(std::string_view entry) const;
  // The list held by an entry; null when absent or when it holds a string.
  XmlList* GetList(std::string_view entry);
  const XmlList* GetList(std::string_view entry) const;
  bool Has(std::string_view entry) const { return entries_.find(entry) != entries_.end(); }

  // Shorthands for the entries every element has ("" when absent).
  const std::string& name() const;
  const std::string& text() const;
  // "@" + attribute, or null.
  const std::string* Attribute(std::string_view attribute) const;
  // The last child of that name, or null.
  XmlTable* LastChild(std::string_view childName);
  const XmlTable* LastChild(std::string_view childName) const;

  // Entry names in order of first appearance.
  const std::vector<std::string>& entryNames() const { return order_; }

  // Building. A string entry replaces what was there; a child is appended to
  // the list of its name unless that name holds a string (then it is dropped
  // and false returned).
  void SetString(std::string entry, std::string value);
  bool AddChild(const std::string& childName, std::unique_ptr<XmlTable> child);

 private:
  using Value = std::variant<std::string, XmlList>;
  std::vector<std::string> order_;
  std::map<std::string, Value, std::less<>> entries_;
};

}  // namespace platform::xml
