/*
 * Fills a store in one breadth-first pass, with nodes_ serving both as the work queue and as the
 * map from element number to parser node. For each node, AddElement writes the record and
 * attribute entries, then AddChildLists adds the list entries and queues the children. Both work
 * on the entries from firstLocal_ to the end of the array, so an element must be finished before
 * the next one starts. Finish closes the element array and sorts the names, without which lookups
 * do not work.
 */
#include "platform/xml/internal/XmlStoreBuilder.h"

#include "platform/xml/XmlTable.h"

#include <algorithm>

namespace platform::xml {

bool XmlStoreBuilder::Build(const pugi::xml_node& document, int maxDepth, XmlStore& store) {
  XmlStoreBuilder builder(store);
  return builder.Run(document, maxDepth);
}

bool XmlStoreBuilder::Run(const pugi::xml_node& document, int maxDepth) {
  nodes_.push_back(document);
  // Elements are numbered level by level, so a level ends where the elements
  // known when it began end.
  size_t levelEnd = 1;
  int depth = 0;
  for (size_t i = 0; i < nodes_.size(); ++i) {
    // With two top-level elements, nodes_ holds 3 after the document; at i = 1 the depth becomes 1
    // and the level ends at 3.
    if (i == levelEnd) {
      ++depth;
      levelEnd = nodes_.size();
    }
    // Held by value, since AddChildLists resizes nodes_ and would leave a reference dangling.
    const pugi::xml_node node = nodes_[i];
    AddElement(node);
    if (!AddChildLists(node, depth + 1 <= maxDepth)) return false;
    // Runs once both attributes and lists are in, so the slice covers all the element's entries.
    if (store_.entries_.size() - firstLocal_ > XmlStore::kSortedFrom) SortEntries(static_cast<uint32_t>(i));
  }
  Finish();
  return true;
}

void XmlStoreBuilder::AddElement(const pugi::xml_node& node) {
  firstLocal_ = static_cast<uint32_t>(store_.entries_.size());
  wideLocal_.clear();
  store_.elements_.push_back(XmlStore::Element{AddDirectText(node), firstLocal_});
  // The document node has text and children but no attributes.
  if (node.type() != pugi::node_element) return;
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
    const uint32_t key = Intern(attributeKeys_, a.name(), true);
    const uint32_t value = AddString(a.value());
    const uint32_t existing = FindLocal(key);
    if (existing == XmlStore::kNone) {
      AddLocal(XmlStore::Entry{key, value, XmlStore::kStringEntry});
    } else {
      // The replaced value stays in the pool, but no entry refers to it any more.
      store_.entries_[existing].value = value;
    }
  }
}

bool XmlStoreBuilder::AddChildLists(const pugi::xml_node& node, bool deeperAllowed) {
  // First the lists and their lengths, in order of first appearance...
  childEntries_.clear();
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    // Tested before the name, so a child that would be dropped still fails the build when it lies
    // too deep.
    if (!deeperAllowed) return false;
    const std::string_view name = child.name();
    if (name == XmlTable::kNameEntry || name == XmlTable::kTextEntry) {
      // The placeholder keeps childEntries_ in step with the second walk below, which counts
      // dropped children too.
      childEntries_.push_back(XmlStore::kNone);
      continue;
    }
    // Siblings mostly share a name: the last one is remembered.
    if (lastElementKey_ == XmlStore::kNone || name != lastElementName_) {
      lastElementName_ = name;
      lastElementKey_ = Intern(elementKeys_, name, false);
    }
    const uint32_t key = lastElementKey_;
    uint32_t entry = FindLocal(key);
    if (entry == XmlStore::kNone) entry = AddLocal(XmlStore::Entry{key, 0, 0});
    ++store_.entries_[entry].count;
    childEntries_.push_back(entry);
  }
  if (childEntries_.empty()) return true;
  // ...then a run of element numbers for each list...
  size_t next = nodes_.size();
  for (size_t e = firstLocal_; e < store_.entries_.size(); ++e) {
    XmlStore::Entry& entry = store_.entries_[e];
    if (entry.IsString()) continue;
    // With 4 nodes known, two children "a" and one "b", list a starts at 4, b at 6, and next ends
    // at 7.
    entry.value = static_cast<uint32_t>(next);
    next += entry.count;
    // The count restarts as a write position; the second walk brings it back to the same number.
    entry.count = 0;
  }
  nodes_.resize(next);
  // ...and each child in its list's run, in document order.
  size_t k = 0;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    const uint32_t e = childEntries_[k++];
    if (e == XmlStore::kNone) continue;
    XmlStore::Entry& entry = store_.entries_[e];
    // Children in the order a, b, a land at 4, 6 and 5.
    nodes_[entry.value + entry.count++] = child;
  }
  return true;
}

uint32_t XmlStoreBuilder::AddString(std::string_view text) {
  // String 0 is the empty string, so empty values take no new id.
  if (text.empty()) return 0;
  store_.pool_ += text;
  store_.stringStarts_.push_back(static_cast<uint32_t>(store_.pool_.size()));
  // The starts begin as {0, 0}; the first added string makes three of them and gets id 1.
  return static_cast<uint32_t>(store_.stringStarts_.size() - 2);
}

uint32_t XmlStoreBuilder::AddDirectText(const pugi::xml_node& node) {
  const size_t start = store_.pool_.size();
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    // Pieces split by child elements or CDATA are joined into one string: "x<b/>y" gives "xy".
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) store_.pool_ += child.value();
  }
  if (store_.pool_.size() == start) return 0;
  store_.stringStarts_.push_back(static_cast<uint32_t>(store_.pool_.size()));
  return static_cast<uint32_t>(store_.stringStarts_.size() - 2);
}

uint32_t XmlStoreBuilder::Intern(std::unordered_map<std::string_view, uint32_t>& keys, std::string_view name,
                                 bool attribute) {
  // Names are looked up without the prefix, hence one map for attributes and one for elements:
  // "id" and "@id" need different ids.
  auto [it, added] = keys.try_emplace(name, 0);
  if (added) {
    if (attribute) store_.pool_ += XmlTable::kAttributePrefix;
    store_.pool_ += it->first;
    store_.stringStarts_.push_back(static_cast<uint32_t>(store_.pool_.size()));
    it->second = static_cast<uint32_t>(store_.stringStarts_.size() - 2);
    store_.sortedKeys_.push_back(it->second);
  }
  return it->second;
}

uint32_t XmlStoreBuilder::FindLocal(uint32_t key) const {
  // The map is filled only past kSortedFrom entries; until then a short scan does.
  if (!wideLocal_.empty()) {
    auto it = wideLocal_.find(key);
    return it == wideLocal_.end() ? XmlStore::kNone : it->second;
  }
  for (size_t e = firstLocal_; e < store_.entries_.size(); ++e)
    if (store_.entries_[e].key == key) return static_cast<uint32_t>(e);
  return XmlStore::kNone;
}

uint32_t XmlStoreBuilder::AddLocal(XmlStore::Entry entry) {
  const uint32_t index = static_cast<uint32_t>(store_.entries_.size());
  store_.entries_.push_back(entry);
  const uint32_t count = index + 1 - firstLocal_;
  if (count > XmlStore::kSortedFrom) {
    // The 17th entry moves the 16 before it into the map, so from then on the map alone answers
    // FindLocal.
    if (wideLocal_.empty())
      for (uint32_t e = firstLocal_; e < index; ++e) wideLocal_.emplace(store_.entries_[e].key, e);
    wideLocal_.emplace(entry.key, index);
  }
  return index;
}

void XmlStoreBuilder::SortEntries(uint32_t element) {
  const size_t start = store_.sortedEntries_.size();
  store_.sortedElements_.emplace_back(element, static_cast<uint32_t>(start));
  for (size_t e = firstLocal_; e < store_.entries_.size(); ++e)
    store_.sortedEntries_.push_back(static_cast<uint32_t>(e));
  // Ordered by key id, not by the name's text, because the store's FindEntry searches by id.
  std::sort(store_.sortedEntries_.begin() + static_cast<ptrdiff_t>(start), store_.sortedEntries_.end(),
            [this](uint32_t a, uint32_t b) { return store_.entries_[a].key < store_.entries_[b].key; });
}

void XmlStoreBuilder::Finish() {
  // EndEntry of the last element reads this record, and ElementCount leaves it out.
  store_.elements_.push_back(XmlStore::Element{0, static_cast<uint32_t>(store_.entries_.size())});
  // Waits until all names are interned; only the list of ids is reordered, so keys held in entries
  // stay valid.
  std::sort(store_.sortedKeys_.begin(), store_.sortedKeys_.end(),
            [this](uint32_t a, uint32_t b) { return store_.String(a) < store_.String(b); });
  store_.pool_.shrink_to_fit();
  store_.stringStarts_.shrink_to_fit();
  store_.sortedKeys_.shrink_to_fit();
  store_.elements_.shrink_to_fit();
  store_.entries_.shrink_to_fit();
  store_.sortedElements_.shrink_to_fit();
  store_.sortedEntries_.shrink_to_fit();
}

}  // namespace platform::xml
