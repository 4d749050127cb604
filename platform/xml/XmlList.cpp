/*
 * Reads a list straight from its entry in the shared store, so every call sees what TakeLast
 * removed through another view.
 */
#include "platform/xml/XmlList.h"

#include "platform/xml/XmlTable.h"
#include "platform/xml/internal/XmlStore.h"

#include <stdexcept>

namespace platform::xml {

size_t XmlList::size() const {
  return store_->EntryAt(entry_).count;
}

XmlTable XmlList::at(size_t index) const {
  const XmlStore::Entry& entry = store_->EntryAt(entry_);
  if (index >= entry.count) throw std::out_of_range("XmlList::at: no element " + std::to_string(index));
  return XmlTable(store_, entry.value + static_cast<uint32_t>(index), entry.key);
}

XmlTable XmlList::Last() const {
  const size_t count = size();
  if (count == 0) throw std::out_of_range("XmlList::Last: the list is empty");
  return at(count - 1);
}

std::optional<XmlTable> XmlList::TakeLast() {
  XmlStore::Entry& entry = store_->EntryAt(entry_);
  if (entry.count == 0) return std::nullopt;
  // With value 5 and count 3, this leaves 2 and hands out element 7. The element's record stays,
  // so tables already held on it still read.
  --entry.count;
  return XmlTable(store_, entry.value + entry.count, entry.key);
}

}  // namespace platform::xml
