#include "platform/xml/XmlDocument.h"

#include "platform/xml/XmlDepthScan.h"

#include <pugixml.hpp>

#include <algorithm>

namespace platform::xml {

namespace {

// Hard ceiling on any limit a caller passes: building recurses once per level.
constexpr int kDepthCeiling = 256;

// The characters standing directly inside `node`: its text and CDATA children.
std::string DirectText(const pugi::xml_node& node) {
  std::string text;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
  }
  return text;
}

// Fills `table` from `node`; false when the tree is deeper than `maxDepth`.
bool Build(const pugi::xml_node& node, XmlTable& table, int depth, int maxDepth) {
  if (node.type() == pugi::node_element) {
    table.SetString(std::string(XmlTable::kNameEntry), node.name());
    table.SetString(std::string(XmlTable::kTextEntry), DirectText(node));
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
      std::string key(1, XmlTable::kAttributePrefix);
      key += a.name();
      table.SetString(std::move(key), a.value());
    }
  } else {
    table.SetString(std::string(XmlTable::kTextEntry), DirectText(node));
  }
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    if (depth + 1 > maxDepth) return false;
    auto sub = std::make_unique<XmlTable>();
    if (!Build(child, *sub, depth + 1, maxDepth)) return false;
    table.AddChild(child.name(), std::move(sub));
  }
  return true;
}

}  // namespace

XmlDocument::XmlDocument() : root_(std::make_unique<XmlTable>()) {}
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

bool XmlDocument::Load(std::string_view text, int maxDepth) {
  root_ = std::make_unique<XmlTable>();
  ok_ = false;
  error_.clear();
  errorOffset_ = 0;
  maxDepth = std::clamp(maxDepth, 1, kDepthCeiling);

  XmlDepthScan scan = ScanXmlDepth(text, maxDepth);
  if (scan.exceeded) {
    error_ = "elements nested deeper than " + std::to_string(maxDepth) + " levels";
    errorOffset_ = scan.deepestAt;
    return false;
  }

  pugi::xml_document doc;
  const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata;
  pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
  if (!result) {
    error_ = result.description();
    errorOffset_ = static_cast<size_t>(std::max<ptrdiff_t>(result.offset, 0));
    return false;
  }
  if (!doc.document_element()) {
    error_ = "no element in the document";
    return false;
  }
  auto root = std::make_unique<XmlTable>();
  if (!Build(doc, *root, 0, maxDepth)) {
    error_ = "elements nested deeper than " + std::to_string(maxDepth) + " levels";
    return false;
  }
  root_ = std::move(root);
  ok_ = true;
  return true;
}

}  // namespace platform::xml
