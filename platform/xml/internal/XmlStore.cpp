/*
 * Finds things in a finished store by binary search: a name among the sorted keys, then a key id
 * among one element's entries. Both rely on the orders the builder set up.
 */
#include "platform/xml/internal/XmlStore.h"

#include <algorithm>

namespace platform::xml {

uint32_t XmlStore::FindKey(std::string_view name) const {
  auto it = std::lower_bound(sortedKeys_.begin(), sortedKeys_.end(), name,
                             [this](uint32_t id, std::string_view wanted) { return String(id) < wanted; });
  return it != sortedKeys_.end() && String(*it) == name ? *it : kNone;
}

uint32_t XmlStore::FindEntry(uint32_t element, uint32_t key) const {
  if (key == kNone || element >= ElementCount()) return kNone;
  const uint32_t first = FirstEntry(element);
  const uint32_t end = EndEntry(element);
  // Must agree with the builder's test: 16 entries are scanned in place, 17 have a sorted slice.
  if (end - first <= kSortedFrom) {
    for (uint32_t e = first; e < end; ++e)
      if (entries_[e].key == key) return e;
    return kNone;
  }
  auto slice =
      std::lower_bound(sortedElements_.begin(), sortedElements_.end(), element,
                       [](const std::pair<uint32_t, uint32_t>& s, uint32_t wanted) { return s.first < wanted; });
  if (slice == sortedElements_.end() || slice->first != element) return kNone;
  // The slice holds one index per entry, so its length is the element's entry count and needs no
  // storing.
  auto begin = sortedEntries_.begin() + slice->second;
  auto stop = begin + (end - first);
  auto it =
      std::lower_bound(begin, stop, key, [this](uint32_t e, uint32_t wanted) { return entries_[e].key < wanted; });
  return it != stop && entries_[*it].key == key ? *it : kNone;
}

}  // namespace platform::xml
