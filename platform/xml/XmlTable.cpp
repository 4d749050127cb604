/*
 * Answers lookups by name on one element of the shared store. A name is first turned into a key
 * id, then searched among the element's entries, and the entry's count tells a string from a list.
 * The name and text are not entries: the name comes from the key the table was made with, the text
 * from the element's record.
 */
#include "platform/xml/XmlTable.h"

#include "platform/xml/internal/XmlStore.h"

#include <string>

namespace platform::xml {

bool XmlTable::exists() const {
  // False for a default table and for the root of an empty store; the other methods check this
  // before they touch the store.
  return store_ && element_ < store_->ElementCount();
}

uint32_t XmlTable::FindEntry(std::string_view entry) const {
  if (!exists()) return XmlStore::kNone;
  // An unknown name gives kNone here, which the store's FindEntry passes on as not found.
  return store_->FindEntry(element_, store_->FindKey(entry));
}

bool XmlTable::Has(std::string_view entry) const {
  if (entry == kNameEntry) return exists() && nameKey_ != XmlStore::kNone;
  if (entry == kTextEntry) return exists();
  return FindEntry(entry) != XmlStore::kNone;
}

std::optional<std::string_view> XmlTable::GetString(std::string_view entry) const {
  if (entry == kNameEntry || entry == kTextEntry) {
    if (!Has(entry)) return std::nullopt;
    return entry == kNameEntry ? name() : text();
  }
  const uint32_t e = FindEntry(entry);
  if (e == XmlStore::kNone || !store_->EntryAt(e).IsString()) return std::nullopt;
  return store_->String(store_->EntryAt(e).value);
}

std::optional<XmlList> XmlTable::GetList(std::string_view entry) const {
  const uint32_t e = FindEntry(entry);
  if (e == XmlStore::kNone || store_->EntryAt(e).IsString()) return std::nullopt;
  return XmlList(store_, e);
}

std::string_view XmlTable::name() const {
  return exists() && nameKey_ != XmlStore::kNone ? store_->String(nameKey_) : std::string_view();
}

std::string_view XmlTable::text() const {
  return exists() ? store_->String(store_->ElementAt(element_).text) : std::string_view();
}

std::optional<std::string_view> XmlTable::Attribute(std::string_view attribute) const {
  std::string key(1, kAttributePrefix);
  key += attribute;
  return GetString(key);
}

std::optional<XmlTable> XmlTable::LastChild(std::string_view childName) const {
  std::optional<XmlList> list = GetList(childName);
  // A list emptied by TakeLast keeps its entry, and Last() would throw on it.
  if (!list || list->empty()) return std::nullopt;
  return list->Last();
}

std::vector<std::string_view> XmlTable::entryNames() const {
  std::vector<std::string_view> names;
  if (!exists()) return names;
  const uint32_t first = store_->FirstEntry(element_);
  const uint32_t end = store_->EndEntry(element_);
  // Two extra places for the name and text entries, which the store does not count.
  names.reserve(end - first + 2);
  if (nameKey_ != XmlStore::kNone) names.push_back(kNameEntry);
  names.push_back(kTextEntry);
  for (uint32_t e = first; e < end; ++e) names.push_back(store_->String(store_->EntryAt(e).key));
  return names;
}

}  // namespace platform::xml
