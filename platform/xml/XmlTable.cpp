#include "platform/xml/XmlTable.h"

namespace platform::xml {

std::unique_ptr<XmlTable> XmlList::TakeLast() {
  if (items_.empty()) return nullptr;
  std::unique_ptr<XmlTable> last = std::move(items_.back());
  items_.pop_back();
  return last;
}

void XmlList::Add(std::unique_ptr<XmlTable> table) {
  items_.push_back(std::move(table));
}

XmlTable::~XmlTable() = default;

const XmlTable::Entry* XmlTable::Find(std::string_view entry) const {
  if (index_) {
    auto it = index_->find(std::string(entry));
    return it == index_->end() ? nullptr : &entries_[it->second];
  }
  for (const Entry& e : entries_)
    if (e.key == entry) return &e;
  return nullptr;
}

XmlTable::Entry* XmlTable::Find(std::string_view entry) {
  return const_cast<Entry*>(static_cast<const XmlTable*>(this)->Find(entry));
}

XmlTable::Entry& XmlTable::Add(std::string key, std::variant<std::string, XmlList> value) {
  entries_.push_back(Entry{std::move(key), std::move(value)});
  if (index_) {
    index_->emplace(entries_.back().key, entries_.size() - 1);
  } else if (entries_.size() > kIndexFrom) {
    index_ = std::make_unique<std::unordered_map<std::string, size_t>>();
    for (size_t i = 0; i < entries_.size(); ++i) index_->emplace(entries_[i].key, i);
  }
  return entries_.back();
}

bool XmlTable::Has(std::string_view entry) const {
  if (entry == kNameEntry) return hasName_;
  if (entry == kTextEntry) return hasText_;
  return Find(entry) != nullptr;
}

const std::string* XmlTable::GetString(std::string_view entry) const {
  if (entry == kNameEntry) return hasName_ ? &name_ : nullptr;
  if (entry == kTextEntry) return hasText_ ? &text_ : nullptr;
  const Entry* e = Find(entry);
  return e ? std::get_if<std::string>(&e->value) : nullptr;
}

XmlList* XmlTable::GetList(std::string_view entry) {
  Entry* e = Find(entry);
  return e ? std::get_if<XmlList>(&e->value) : nullptr;
}

const XmlList* XmlTable::GetList(std::string_view entry) const {
  const Entry* e = Find(entry);
  return e ? std::get_if<XmlList>(&e->value) : nullptr;
}

const std::string* XmlTable::Attribute(std::string_view attribute) const {
  if (index_) {
    std::string key(1, kAttributePrefix);
    key += attribute;
    return GetString(key);
  }
  // Few entries: a scan, without building the key.
  for (const Entry& e : entries_) {
    if (e.key.size() == attribute.size() + 1 && e.key[0] == kAttributePrefix &&
        std::string_view(e.key).substr(1) == attribute)
      return std::get_if<std::string>(&e.value);
  }
  return nullptr;
}

XmlTable* XmlTable::LastChild(std::string_view childName) {
  XmlList* list = GetList(childName);
  return list && !list->empty() ? &list->Last() : nullptr;
}

const XmlTable* XmlTable::LastChild(std::string_view childName) const {
  const XmlList* list = GetList(childName);
  return list && !list->empty() ? &list->Last() : nullptr;
}

std::vector<std::string> XmlTable::entryNames() const {
  std::vector<std::string> names;
  names.reserve(entries_.size() + 2);
  if (hasName_) names.emplace_back(kNameEntry);
  if (hasText_) names.emplace_back(kTextEntry);
  for (const Entry& e : entries_) names.push_back(e.key);
  return names;
}

void XmlTable::SetString(std::string entry, std::string value) {
  if (entry == kNameEntry) {
    name_ = std::move(value);
    hasName_ = true;
  } else if (entry == kTextEntry) {
    text_ = std::move(value);
    hasText_ = true;
  } else if (Entry* e = Find(entry)) {
    e->value = std::move(value);
  } else {
    Add(std::move(entry), std::move(value));
  }
}

bool XmlTable::AddChild(const std::string& childName, std::unique_ptr<XmlTable> child) {
  if (childName == kNameEntry || childName == kTextEntry) return false;
  Entry* e = Find(childName);
  if (!e) e = &Add(childName, XmlList{});
  XmlList* list = std::get_if<XmlList>(&e->value);
  if (!list) return false;
  list->Add(std::move(child));
  return true;
}

}  // namespace platform::xml
