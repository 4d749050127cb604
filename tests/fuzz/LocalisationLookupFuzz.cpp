// libFuzzer target: the localisation lookups with the shipped string tables
// and arbitrary keys and texts. The first byte picks the language of the
// lookup (any the device can report, English and Chinese most often); the
// rest is the key for GetString, HasString and GetLoc and the source text for
// Localize (bracketed keys replaced). Every lookup returns without a crash
// and in time linear in the text (the runner's timeout catches a search that
// is not); a text without a bracket comes back from Localize unchanged.
#include "game/localisation/DeviceLanguage.h"
#include "game/localisation/Localizator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#ifndef CITYGAME_STRINGS_DIR
#error "CITYGAME_STRINGS_DIR names the folder of the shipped string tables"
#endif

namespace {

using game::localisation::DeviceLanguage;
using game::localisation::Localizator;

std::string ReadShipped(const char* name) {
  std::ifstream in(std::string(CITYGAME_STRINGS_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One engine holding the shipped tables, imported once.
void PrepareTables() {
  static std::unique_ptr<platform::core::Engine> engine = [] {
    platform::core::Log::SetStderr(false);
    platform::core::EngineOptions options;
    const char* tmp = std::getenv("TMPDIR");
    options.dataDir = std::string(tmp && *tmp ? tmp : "/tmp") + "/citygame-fuzz-loc";
    auto e = std::make_unique<platform::core::Engine>(options);
    e->AddText("loc", ReadShipped("loc.xml"));
    e->AddText("user_loc", ReadShipped("user_loc.xml"));
    Localizator::Forget();
    Localizator::Init();
    if (Localizator::KeyCount() == 0) {
      std::fprintf(stderr, "the shipped string tables did not import: %s\n", Localizator::LastImportFailure().c_str());
      std::abort();
    }
    return e;
  }();
}

DeviceLanguage PickLanguage(uint8_t b) {
  if (b < 96) return DeviceLanguage::English;
  if (b < 192) return DeviceLanguage::Chinese;
  return static_cast<DeviceLanguage>(b % (static_cast<int>(DeviceLanguage::Vietnamese) + 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrepareTables();
  if (size == 0) return 0;
  const DeviceLanguage language = PickLanguage(data[0]);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  Localizator::HasString(text);
  Localizator::HasString(text, language);
  Localizator::GetString(text, language);
  Localizator::GetLoc(text);
  const std::string localized = Localizator::Localize(text);
  if (text.find('[') == std::string::npos && localized != text) std::abort();
  return 0;
}
