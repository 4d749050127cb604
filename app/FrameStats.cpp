/*
 * Times frames and counts what is in the world, then turns both into lines of text. BeginFrame
 * starts the clock, and EndFrame stores the elapsed time and, at intervals, a Sample; SceneLoaded
 * empties both lists, so those figures cover only the latest scene. Peak memory is different: it
 * belongs to the whole process. Report changes nothing, so it can be called more than once.
 */
#include "app/FrameStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/navigation/NavMeshSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/vehicle/VehicleBody.h"
#include "platform/vehicle/VehicleSystem.h"

namespace app {

namespace {
constexpr int kSampleEvery = 30;  // frames
// 65536 frames fit before milliseconds_ has to reallocate in the middle of a run.
constexpr size_t kReserveFrames = 1 << 16;

// `format` may hold up to four conversions, all for double; surplus arguments are ignored. The
// line is cut at 159 characters.
std::string Format(const char* format, double a, double b = 0.0, double c = 0.0, double d = 0.0) {
  char line[160];
  std::snprintf(line, sizeof line, format, a, b, c, d);
  return line;
}
}  // namespace

FrameStats::FrameStats(platform::core::Engine& engine) : engine_(engine) {
  milliseconds_.reserve(kReserveFrames);
  scene_ = engine.activeSceneIndex();
}

// A system the engine does not have leaves its counts at the defaults of FrameCounts.
FrameCounts FrameStats::Sample(platform::core::Engine& engine) {
  FrameCounts c;
  if (auto* nav = engine.FindSystem<platform::navigation::NavMeshSystem>()) c.people = nav->crowdAgentCount();
  if (auto* vehicles = engine.FindSystem<platform::vehicle::VehicleSystem>())
    for (const auto* v : vehicles->vehicles())
      if (v->isActiveAndEnabled()) ++c.cars;
  if (auto* physics = engine.FindSystem<platform::physics::PhysicsWorld>()) {
    const auto p = physics->counts();
    c.bodies = p.objects;
    c.dynamicBodies = p.dynamicBodies;
    c.movingTriggers = p.movingTriggers;
    c.broadphasePairs = p.broadphasePairs;
  }
  if (auto* render = engine.FindSystem<platform::render::RenderSystem>()) {
    c.visibleRenderers = render->stats().visibleRenderers;
    c.drawCalls = render->stats().drawCalls;
  }
  return c;
}

double FrameStats::PeakMemoryMB() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void FrameStats::BeginFrame(float) {
  frameStart_ = std::chrono::steady_clock::now();
  timing_ = true;
}

void FrameStats::EndFrame() {
  // Without a BeginFrame since the last EndFrame or SceneLoaded there is no valid start time, so
  // nothing is recorded.
  if (!timing_) return;
  timing_ = false;
  const auto elapsed = std::chrono::steady_clock::now() - frameStart_;
  milliseconds_.push_back(std::chrono::duration<float, std::milli>(elapsed).count());
  // The size already includes this frame, so frames 1, 31 and 61 are sampled and even a run of one
  // frame has counts. The clock was read before, so the counting is not part of this frame's time.
  if (milliseconds_.size() % kSampleEvery == 1) samples_.push_back(Sample(engine_));
}

void FrameStats::SceneLoaded(int buildIndex) {
  milliseconds_.clear();
  samples_.clear();
  scene_ = buildIndex;
  timing_ = false;  // the loading frame belongs to the scene before
}

double FrameStats::Percentile(double q) const {
  if (milliseconds_.empty()) return 0.0;
  std::vector<float> sorted = milliseconds_;
  std::sort(sorted.begin(), sorted.end());
  const double at = std::clamp(q, 0.0, 1.0) * static_cast<double>(sorted.size() - 1);
  return sorted[static_cast<size_t>(std::lround(at))];
}

std::vector<std::string> FrameStats::Report() const {
  std::vector<std::string> lines;
  const double p50 = Percentile(0.5);
  lines.push_back("Frame stats: " + std::to_string(frames()) + " frames of scene " + std::to_string(scene_));
  lines.push_back(Format("Frame time ms: p50 %.3f  p90 %.3f  p99 %.3f  max %.3f", p50, Percentile(0.9),
                         Percentile(0.99), Percentile(1.0)));
  // Left out when the median is 0, as with no frames, because the ratio would divide by zero.
  if (p50 > 0.0) lines.push_back(Format("Frame time p99 / p50: %.2f", Percentile(0.99) / p50));
  struct Column {
    const char* name;
    // A pointer to member, so one loop can total whichever count a row names; a new count needs
    // just a row in the table.
    int FrameCounts::*field;
  };
  const Column columns[] = {{"active people", &FrameCounts::people},
                            {"cars", &FrameCounts::cars},
                            {"bodies", &FrameCounts::bodies},
                            {"dynamic bodies", &FrameCounts::dynamicBodies},
                            {"moving triggers", &FrameCounts::movingTriggers},
                            {"broadphase pairs", &FrameCounts::broadphasePairs},
                            {"visible renderers", &FrameCounts::visibleRenderers},
                            {"draw calls", &FrameCounts::drawCalls}};
  for (const Column& col : columns) {
    double sum = 0.0;
    int most = 0;
    for (const FrameCounts& s : samples_) {
      sum += s.*col.field;
      most = std::max(most, s.*col.field);
    }
    // Without samples the mean is 0 instead of a division by zero.
    const double mean = samples_.empty() ? 0.0 : sum / static_cast<double>(samples_.size());
    lines.push_back(std::string("Count ") + col.name + Format(": mean %.1f  max %.0f", mean, most));
  }
  lines.push_back(Format("Peak memory MB: %.1f", PeakMemoryMB()));
  return lines;
}

}  // namespace app
