#pragma once
// The children of one name of an XML element (see XmlTable), in document
// order. A list is a view of its document, like the tables it hands out:
// copies of a list are the same list, and what is taken from one is gone
// from every view of it. Taking takes the last element and removes it.
// Include "platform/xml/XmlTable.h" to use it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace platform::xml {

class XmlStore;
class XmlTable;

class XmlList {
 public:
  bool empty() const { return size() == 0; }
  size_t size() const;
  // Throws std::out_of_range when `index` is not below size().
  XmlTable at(size_t index) const;
  // The last element; throws std::out_of_range when the list is empty.
  XmlTable Last() const;
  // Removes the last element and hands it over; nothing when the list is empty.
  std::optional<XmlTable> TakeLast();

 private:
  friend class XmlTable;
  XmlList(std::shared_ptr<XmlStore> store, uint32_t entry) : store_(std::move(store)), entry_(entry) {}

  std::shared_ptr<XmlStore> store_;
  uint32_t entry_;
};

}  // namespace platform::xml
