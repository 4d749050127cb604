#pragma once
// Turns a document read by pugixml into an XmlStore, level by level: the
// document first, then the top-level elements, then their children, and so
// on. Each element's entries are its attributes (a repeated attribute keeps
// its first place and its last value) and then one list per child name, in
// order of first appearance; the children of each list are placed next to
// each other. Children named "_name" or "_text" are dropped. Nothing
// recurses, and the reader's tree can be freed as soon as this returns.
//
// The caller bounds the text to 2 GiB, so every index fits 32 bits.
#include "platform/xml/internal/XmlStore.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::xml {

class XmlStoreBuilder {
 public:
  // Fills an empty `store` from `document`; false when an element lies
  // deeper than `maxDepth` (a top-level element is at depth 1).
  static bool Build(const pugi::xml_node& document, int maxDepth, XmlStore& store);

 private:
  explicit XmlStoreBuilder(XmlStore& store) : store_(store) {}
  bool Run(const pugi::xml_node& document, int maxDepth);
  void AddElement(const pugi::xml_node& node);
  bool AddChildLists(const pugi::xml_node& node, bool deeperAllowed);
  uint32_t AddString(std::string_view text);
  uint32_t AddDirectText(const pugi::xml_node& node);
  // `name` must stay valid while the builder runs (it points into the reader's tree).
  uint32_t Intern(std::unordered_map<std::string_view, uint32_t>& keys, std::string_view name, bool attribute);
  // The entry named `key` of the element in hand, or XmlStore::kNone.
  uint32_t FindLocal(uint32_t key) const;
  uint32_t AddLocal(XmlStore::Entry entry);
  void SortEntries(uint32_t element);
  void Finish();

  XmlStore& store_;
  std::vector<pugi::xml_node> nodes_;  // by element index
  std::unordered_map<std::string_view, uint32_t> elementKeys_;
  std::unordered_map<std::string_view, uint32_t> attributeKeys_;
  std::string_view lastElementName_;
  uint32_t lastElementKey_ = XmlStore::kNone;
  uint32_t firstLocal_ = 0;                           // first entry of the element in hand
  std::unordered_map<uint32_t, uint32_t> wideLocal_;  // key -> entry, once the element in hand is wide
  std::vector<uint32_t> childEntries_;                // per child element in hand: its list entry or kNone
};

}  // namespace platform::xml
