#pragma once
// The compact form of a read XML document that XmlTable and XmlList look
// into. Every string (texts, attribute values, entry names) lies in one pool;
// elements and entries are small records of indices into it:
//   - an element is its text's string id and the first of its entries (its
//     entries run to the next element's first, a closing record ends the
//     array);
//   - an entry is its name's string id, then either an attribute's value
//     (string id, count kStringEntry) or a child list (the index of the
//     first child and how many are left in the list).
// The children of one list are consecutive elements, and elements follow
// each other level by level, so nothing here points and nothing recurses.
// Element 0 is the document itself. Entry names are interned ("@" + name for
// attributes) and sorted once, so a lookup compares ids; an element with many
// entries has its entries sorted by name as well.
//
// Built only by XmlStoreBuilder; afterwards only a list's count changes
// (taking from it).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::xml {

class XmlStore {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;
  static constexpr uint32_t kStringEntry = UINT32_MAX;
  // Elements with more entries than this have a sorted order for lookups.
  static constexpr uint32_t kSortedFrom = 16;

  struct Element {
    uint32_t text;
    uint32_t firstEntry;
  };
  struct Entry {
    uint32_t key;
    uint32_t value;  // string id, or first child element
    uint32_t count;  // kStringEntry, or the children left in the list
    bool IsString() const { return count == kStringEntry; }
  };

  std::string_view String(uint32_t id) const {
    return std::string_view(pool_).substr(stringStarts_[id], stringStarts_[id + 1] - stringStarts_[id]);
  }
  uint32_t ElementCount() const { return elements_.empty() ? 0 : static_cast<uint32_t>(elements_.size() - 1); }
  const Element& ElementAt(uint32_t element) const { return elements_[element]; }
  uint32_t FirstEntry(uint32_t element) const { return elements_[element].firstEntry; }
  uint32_t EndEntry(uint32_t element) const { return elements_[element + 1].firstEntry; }
  const Entry& EntryAt(uint32_t entry) const { return entries_[entry]; }
  Entry& EntryAt(uint32_t entry) { return entries_[entry]; }

  // The id of an entry name, or kNone when no element has an entry of that name.
  uint32_t FindKey(std::string_view name) const;
  // The index of `element`'s entry named `key`, or kNone.
  uint32_t FindEntry(uint32_t element, uint32_t key) const;

 private:
  friend class XmlStoreBuilder;

  std::string pool_;
  std::vector<uint32_t> stringStarts_{0, 0};  // string s is [starts[s], starts[s + 1]); string 0 is ""
  std::vector<uint32_t> sortedKeys_;          // entry-name ids, by their strings
  std::vector<Element> elements_;             // and a closing record
  std::vector<Entry> entries_;
  std::vector<std::pair<uint32_t, uint32_t>> sortedElements_;  // (element, start in sortedEntries_), by element
  std::vector<uint32_t> sortedEntries_;                        // entry indices, by key id within each element
};

}  // namespace platform::xml
