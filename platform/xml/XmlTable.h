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
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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
  bool Has(std::string_view entry) const;

  // Shorthands for the entries every element has ("" when absent).
  const std::string& name() const { return name_; }
  const std::string& text() const { return text_; }
  // "@" + attribute, or null.
  const std::string* Attribute(std::string_view attribute) const;
  // The last child of that name, or null.
  XmlTable* LastChild(std::string_view childName);
  const XmlTable* LastChild(std::string_view childName) const;

  // Entry names in order of first appearance ("_name" and "_text" first).
  std::vector<std::string> entryNames() const;

  // Building. A string entry replaces what was there; a child is appended to
  // the list of its name unless that name holds a string (then it is dropped
  // and false returned). "_name" and "_text" always hold strings.
  void SetString(std::string entry, std::string value);
  bool AddChild(const std::string& childName, std::unique_ptr<XmlTable> child);

 private:
  // Attributes and child lists, in order of first appearance. Looked up by
  // a scan while there are few (the usual case), through an index once a
  // table has many distinct entries.
  struct Entry {
    std::string key;
    std::variant<std::string, XmlList> value;
  };
  static constexpr size_t kIndexFrom = 16;
  const Entry* Find(std::string_view entry) const;
  Entry* Find(std::string_view entry);
  Entry& Add(std::string key, std::variant<std::string, XmlList> value);

  // The element's own strings are plain members: most elements of a table
  // have nothing else, and a table must stay close to its text's size.
  std::string name_;
  std::string text_;
  bool hasName_ = false;
  bool hasText_ = false;
  std::vector<Entry> entries_;
  std::unique_ptr<std::unordered_map<std::string, size_t>> index_;
};

}  // namespace platform::xml
