#pragma once
// The tyre's traces, one per wheel (a VehicleWheel adds it): while the wheel
// slides on the ground it lays a skid-mark strip on the scene's SkidMarkMesh
// and drives the debris particle systems in `debrisParticles` (smoke, dust)
// by how much it slides: each system emits at its own emission rate times
// the slip, from `particleThreshold` up, and stops emitting below it.
//
// At the very start of its first-frame step it calls `onSkidSmoke`, the
// game's skid-smoke step, which may replace `debrisParticles`; systems added
// later are driven the same way.
//
// Hooks: OnFirstFrame, OnFrame. Expects a VehicleWheel on its object.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <functional>
#include <vector>

namespace platform::render {
class ParticleSystem;
}

namespace platform::vehicle {

class SkidMarkMesh;
class VehicleWheel;

class TireMarks : public core::Component {
 public:
  static void Describe(core::TypeBuilder<TireMarks>& t) { t.Name("TireMarks"); }

  // The game's skid-smoke step (called with this component).
  static inline std::function<void(TireMarks&)> onSkidSmoke;

  std::vector<core::Ref<render::ParticleSystem>> debrisParticles;
  float markThreshold = 0.3f;      // slip above which marks are laid
  float particleThreshold = 0.2f;  // slip above which debris is emitted
  float defaultEmission = 40.0f;   // particles per second at full slip for a system whose rate is 0
  float markLift = 0.02f;          // metres above the ground

  // True while the wheel is laying a mark.
  bool marking() const { return hasLast_; }
  // Slip of the wheel as of the last frame (0..1).
  float slip() const { return slip_; }
  VehicleWheel* wheel() const;

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void DriveParticles(float slip);
  void LayMark(const VehicleWheel& w, float slip);

  struct Debris {
    core::Ref<render::ParticleSystem> system;
    float baseRate = 0.0f;
  };
  std::vector<Debris> debris_;
  core::Ref<SkidMarkMesh> marks_;
  mutable core::Ref<VehicleWheel> wheel_;  // found on first use, asked again once gone
  bool hasLast_ = false;
  Vec3 lastPoint_{0.0f}, lastLeft_{0.0f}, lastRight_{0.0f};
  float slip_ = 0.0f;
};

}  // namespace platform::vehicle
