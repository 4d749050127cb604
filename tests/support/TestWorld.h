#pragma once
// Test fixture: a fresh current engine with a seeded generator and its own
// temporary data folder (removed afterwards). Time only moves when the test
// steps it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace testing_support {

// A temporary folder removed on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class TestWorld : public ::testing::Test {
 protected:
  TestWorld();
  ~TestWorld() override;
  // The engine goes down here, while the test's own members still live
  // (components may write to them from their destroy hooks).
  void TearDown() override;

  platform::core::Engine& engine() { return *engine_; }
  // Steps whole frames of `dt` unscaled seconds.
  void Step(int frames = 1, float dt = 1.0f / 60.0f) { engine_->StepFrames(frames, dt); }
  void StepSeconds(double seconds, float dt = 1.0f / 60.0f) { engine_->StepSeconds(seconds, dt); }
  // Replaces the engine by a new one on the same data folder (a restart).
  void RestartEngine();

  TempDir dataDir;
  platform::core::LogCapture log;
  static constexpr uint64_t kSeed = 12345;

 private:
  std::unique_ptr<platform::core::Engine> engine_;
};

}  // namespace testing_support
