#pragma once
// Frame statistics of a run (`citygame --stats`): an engine system that times
// every frame from the start of its first phase to the end of deferred
// destruction, restarting at each scene load, and every 30th frame samples
// the counts that drive the frame's cost. Report() gives the frame time
// percentiles, the counts (mean and largest sample) and the process's peak
// memory as lines of text. Sample() reads the counts of one engine at once
// (benchmarks use it beside their timings). The timing itself allocates
// nothing once its buffer has grown.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace platform::core {
class Engine;
}

namespace app {

struct FrameCounts {
  int people = 0;            // crowd agents walking
  int cars = 0;              // vehicles switched on
  int bodies = 0;            // Bullet objects in the world
  int dynamicBodies = 0;     // of those, simulated rigid bodies
  int movingTriggers = 0;    // trigger volumes following a moving transform
  int broadphasePairs = 0;   // overlapping pairs in the broadphase
  int visibleRenderers = 0;  // seen by a camera in the last frame
  int drawCalls = 0;         // issued to the GPU in the last frame (0 headless)
};

class FrameStats : public platform::core::EngineSystem {
 public:
  explicit FrameStats(platform::core::Engine& engine);

  static FrameCounts Sample(platform::core::Engine& engine);
  // Largest resident set of the process so far, in megabytes.
  static double PeakMemoryMB();

  // First to begin the frame and first to end it.
  int priority() const override { return -100000; }
  void BeginFrame(float unscaledDeltaTime) override;
  void EndFrame() override;
  void SceneLoaded(int buildIndex) override;

  int frames() const { return static_cast<int>(milliseconds_.size()); }
  // Frame time at fraction `q` (0..1) of the sorted frames, in milliseconds.
  double Percentile(double q) const;
  std::vector<std::string> Report() const;

 private:
  platform::core::Engine& engine_;
  std::chrono::steady_clock::time_point frameStart_{};
  bool timing_ = false;
  std::vector<float> milliseconds_;
  std::vector<FrameCounts> samples_;
  int scene_ = -1;
};

}  // namespace app
