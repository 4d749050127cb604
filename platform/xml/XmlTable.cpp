#include "platform/xml/XmlTable.h"

namespace platform::xml {

namespace {
const std::string kEmpty;
}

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

const std::string* XmlTable::GetString(std::string_view entry) const {
  auto it = entries_.find(entry);
  if (it == entries_.end()) return nullptr;
  return std::get_if<std::string>(&it->second);
}

XmlList* XmlTable::GetList(std::string_view entry) {
  auto it = entries_.find(entry);
  if (it == entries_.end()) return nullptr;
  return std::get_if<XmlList>(&it->second);
}

const XmlList* XmlTable::GetList(std::string_view entry) const {
  auto it = entries_.find(entry);
  if (it == entries_.end()) return nullptr;
  return std::get_if<XmlList>(&it->second);
}

const std::string& XmlTable::name() const {
  const std::string* s = GetString(kNameEntry);
  return s ? *s : kEmpty;
}

const std::string& XmlTable::text() const {
  const std::string* s = GetString(kTextEntry);
  return s ? *s : kEmpty;
}

const std::string* XmlTable::Attribute(std::string_view attribute) const {
  std::string key;
  key.reserve(attribute.size() + 1);
  key += kAttributePrefix;
  key += attribute;
  return GetString(key);
}

XmlTable* XmlTable::LastChild(std::string_view childName) {
  XmlList* list = GetList(childName);
  return list && !list->empty() ? &list->Last() : nullptr;
}

const XmlTable* XmlTable::LastChild(std::string_view childName) const {
  const XmlList* list = GetList(childName);
  return list && !list->empty() ? &list->Last() : nullptr;
}

void XmlTable::SetString(std::string entry, std::string value) {
  auto it = entries_.find(entry);
  if (it == entries_.end()) {
    order_.push_back(entry);
    entries_.emplace(std::move(entry), Value(std::in_place_type<std::string>, std::move(value)));
  } else {
    it->second = std::move(value);
  }
}

bool XmlTable::AddChild(const std::string& childName, std::unique_ptr<XmlTable> child) {
  auto it = entries_.find(childName);
  if (it == entries_.end()) {
    order_.push_back(childName);
    it = entries_.emplace(childName, Value(std::in_place_type<XmlList>)).first;
  }
  XmlList* list = std::get_if<XmlList>(&it->second);
  if (!list) return false;
  list->Add(std::move(child));
  return true;
}

}  // namespace platform::xml
