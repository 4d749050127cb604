/*
 * Turns text into a store through a chain of stages, any of which can refuse it: length, raw depth
 * scan, pugixml parse, presence of an element, table building. Load swaps in an empty store first
 * and the filled one only after the last stage, so a failure leaves an empty root, while tables
 * taken earlier keep the store they share.
 */
#include "platform/xml/XmlDocument.h"

#include "platform/xml/XmlDepthScan.h"
#include "platform/xml/internal/XmlStore.h"
#include "platform/xml/internal/XmlStoreBuilder.h"

#include <pugixml.hpp>

#include <algorithm>

namespace platform::xml {

namespace {

// Hard ceiling on any limit a caller passes.
constexpr int kDepthCeiling = 256;

std::string TooDeep(int maxDepth) {
  return "elements nested deeper than " + std::to_string(maxDepth) + " levels";
}

}  // namespace

XmlDocument::XmlDocument() : store_(std::make_shared<XmlStore>()) {}
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

XmlTable XmlDocument::root() {
  if (!store_) store_ = std::make_shared<XmlStore>();  // a document moved from
  // On an empty store, index 0 is not below ElementCount(), so this table reads as absent.
  return XmlTable(store_, 0, XmlStore::kNone);
}

bool XmlDocument::Load(std::string_view text, int maxDepth) {
  store_ = std::make_shared<XmlStore>();
  ok_ = false;
  error_.clear();
  errorOffset_ = 0;
  // A limit of 0 becomes 1 and 1000 becomes 256; the error text names the clamped value.
  maxDepth = std::clamp(maxDepth, 1, kDepthCeiling);

  if (text.size() > kLargestText) {
    error_ = "document longer than " + std::to_string(kLargestText) + " bytes";
    return false;
  }
  XmlDepthScan scan = ScanXmlDepth(text, maxDepth);
  if (scan.exceeded) {
    error_ = TooDeep(maxDepth);
    errorOffset_ = scan.deepestAt;
    return false;
  }

  auto store = std::make_shared<XmlStore>();
  {
    pugi::xml_document doc;
    // parse_default alone would drop text nodes made only of white space.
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
    if (!XmlStoreBuilder::Build(doc, maxDepth, *store)) {
      error_ = TooDeep(maxDepth);
      return false;
    }
  }
  store_ = std::move(store);
  ok_ = true;
  return true;
}

}  // namespace platform::xml
