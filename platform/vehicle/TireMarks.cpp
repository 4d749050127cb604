/*
 * Samples the wheel's slip once a frame and uses it twice: to extend a strip of quads on the
 * scene's SkidMarkMesh, and to scale the emission of the debris systems. The strip's state is its
 * last pair of edge points, valid only while hasLast_ is set; each new quad starts at that edge,
 * so the pieces join without gaps.
 */
#include "platform/vehicle/TireMarks.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/vehicle/SkidMarkMesh.h"
#include "platform/vehicle/VehicleWheel.h"

namespace platform::vehicle {

VehicleWheel* TireMarks::wheel() const {
  if (VehicleWheel* w = wheel_.get()) return w;
  VehicleWheel* w = GetComponent<VehicleWheel>();
  wheel_ = core::RefTo(w);
  return w;
}

void TireMarks::OnFirstFrame() {
  if (onSkidSmoke) onSkidSmoke(*this);
}

void TireMarks::OnFrame() {
  VehicleWheel* w = wheel();
  if (!w) return;
  slip_ = w->slip();
  LayMark(*w, slip_);
  DriveParticles(slip_);
}

void TireMarks::LayMark(const VehicleWheel& w, float slip) {
  const WheelContact& c = w.contact();
  if (!c.grounded || slip <= markThreshold) {
    hasLast_ = false;
    return;
  }
  Vec3 side = transform().right();
  // Flattens the wheel's sideways axis into the contact plane, so the mark lies along the ground
  // on slopes.
  side -= c.normal * glm::dot(side, c.normal);
  if (glm::length(side) < 1e-4f) {
    hasLast_ = false;
    return;
  }
  side = glm::normalize(side) * (w.width * 0.5f);
  Vec3 p = c.point + c.normal * markLift;
  Vec3 left = p - side, right = p + side;
  // Up to 0.15 m the old edge is kept, so slow movement adds up over frames; up to 3 m a quad is
  // laid; beyond that a new strip starts.
  float moved = glm::length(p - lastPoint_);
  if (!hasLast_ || moved > 3.0f) {  // a fresh start, or the car jumped too far
    hasLast_ = true;
  } else if (moved > 0.15f) {
    if (!marks_) marks_ = core::RefTo(&SkidMarkMesh::ForScene());
    marks_->AddQuad(lastLeft_, lastRight_, left, right, 0.3f + 0.7f * slip);
  } else {
    return;  // too short a piece: keep the start
  }
  lastPoint_ = p;
  lastLeft_ = left;
  lastRight_ = right;
}

void TireMarks::DriveParticles(float slip) {
  // Follow the current list (the game may have replaced it).
  bool same = debris_.size() == debrisParticles.size();
  for (size_t i = 0; same && i < debris_.size(); ++i) same = debris_[i].system == debrisParticles[i];
  if (!same) {
    debris_.clear();
    for (auto& ps : debrisParticles) {
      // The rate is remembered here because emissionRate is overwritten below. Scaling it in place
      // would compound: 40 at slip 0.5 would give 20, then 10.
      float rate = ps ? ps->emissionRate : 0.0f;
      debris_.push_back({ps, rate > 0.0f ? rate : defaultEmission});
    }
  }
  bool on = slip > particleThreshold;
  for (auto& d : debris_) {
    render::ParticleSystem* ps = d.system.get();
    if (!ps) continue;
    if (on) {
      ps->emissionRate = d.baseRate * slip;
      if (!ps->isEmitting()) {
        ps->looping = true;
        ps->Play();
      }
    } else if (ps->isEmitting()) {
      ps->Stop(false);
    }
  }
}

}  // namespace platform::vehicle
