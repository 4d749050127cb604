// libFuzzer target: arbitrary bytes through the whole life of a string-table
// import. The input is split at its first NUL byte into the main file and the
// extension file (no NUL: no extension). Each input is parsed into a
// document, walked entry by entry with every list emptied from its end,
// imported by the string tables (parse, take lines, destroy), looked up, and
// run through the bracketed-key replacement. It also checks that the depth
// scan never measures less nesting than the parser builds.
#include "game/localisation/Localizator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/xml/XmlDepthScan.h"
#include "platform/xml/XmlDocument.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

using game::localisation::DeviceLanguage;
using game::localisation::Localizator;
using platform::xml::XmlTable;

platform::core::Engine& FuzzEngine() {
  static std::unique_ptr<platform::core::Engine> engine = [] {
    platform::core::Log::SetStderr(false);
    platform::core::EngineOptions options;
    const char* tmp = std::getenv("TMPDIR");
    options.dataDir = std::string(tmp && *tmp ? tmp : "/tmp") + "/citygame-fuzz";
    return std::make_unique<platform::core::Engine>(options);
  }();
  return *engine;
}

// Visits every entry; lists are emptied from their end, as the import does.
size_t Walk(const XmlTable& table) {
  size_t visited = 1;
  for (std::string_view entry : table.entryNames()) {
    if (std::optional<std::string_view> s = table.GetString(entry)) visited += s->size() > 0 ? 1 : 0;
    if (std::optional<platform::xml::XmlList> list = table.GetList(entry)) {
      while (std::optional<XmlTable> child = list->TakeLast()) visited += Walk(*child);
    }
  }
  return visited;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t nul = input.find('\0');
  std::string main(input.substr(0, nul));
  bool hasExt = nul != std::string_view::npos;
  std::string ext = hasExt ? std::string(input.substr(nul + 1)) : std::string();

  {
    platform::xml::XmlDocument doc;
    if (doc.Load(main)) {
      // The raw-text scan never measures less nesting than the parser builds:
      // a document read with the default limit reads with the scanned depth.
      int scanned = platform::xml::ScanXmlDepth(main, platform::xml::XmlDocument::kDefaultMaxDepth).maxDepth;
      platform::xml::XmlDocument again;
      if (!again.Load(main, scanned < 1 ? 1 : scanned)) std::abort();
      Walk(doc.root());
    }
  }

  platform::core::Engine& engine = FuzzEngine();
  engine.AddText("loc", main);
  engine.AddText("user_loc", hasExt ? ext : std::string("<body><Text/></body>"));
  Localizator::Forget();
  Localizator::Init();
  Localizator::GetString("SOLD", DeviceLanguage::English);
  Localizator::HasString("Game Saved");
  Localizator::HasString("over Million  ", DeviceLanguage::Chinese);
  Localizator::Localize(main.substr(0, 4096));
  Localizator::InitStringsHard();
  Localizator::Forget();
  return 0;
}
