/*
 * Runs each test's engine on its own temporary folder, with the engine gone before the folder is
 * deleted.
 */
#include "tests/support/TestWorld.h"

#include <cstdlib>
#include <filesystem>

namespace testing_support {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "citygame-test-XXXXXX").string();
  char* made = mkdtemp(tmpl.data());
  path_ = made ? made : tmpl;
}

TempDir::~TempDir() {
  // With an error code, a failed removal doesn't throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

TestWorld::TestWorld() {
  platform::core::Log::SetStderr(false);
  platform::core::EngineOptions options;
  options.seed = kSeed;
  options.dataDir = dataDir.path();
  options.headless = true;
  engine_ = std::make_unique<platform::core::Engine>(options);
}

TestWorld::~TestWorld() { engine_.reset(); }

void TestWorld::TearDown() { engine_.reset(); }

void TestWorld::RestartEngine() {
  // Copied first, because the reset destroys the old engine before its successor opens the same
  // folder.
  auto options = engine_->options();
  engine_.reset();
  engine_ = std::make_unique<platform::core::Engine>(options);
}

}  // namespace testing_support
