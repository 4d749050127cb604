/*
 * Turns the contact last written by the simulation into a slip figure and the rim's pose. The pose
 * is laid over the rest pose that FindRim stores, so that capture has to come first. Deflating or
 * reinflating rescales the wheel object and marks its settings dirty, so the rig copies them
 * again.
 */
#include "platform/vehicle/VehicleWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/vehicle/TireMarks.h"
#include "platform/vehicle/VehicleBody.h"

namespace platform::vehicle {

float VehicleWheel::slip() const {
  if (!contact_.grounded) return 0.0f;
  return std::clamp(std::max(std::fabs(contact_.sidewaysSlip) / 5.0f, contact_.skid), 0.0f, 1.0f);
}

VehicleBody* VehicleWheel::vehicle() const {
  return gameObject().GetComponentInParent<VehicleBody>();
}

void VehicleWheel::Deflate() {
  // A second call would flatten twice: a scale of 1 would go to 0.8, then 0.64.
  if (deflated_) return;
  deflated_ = true;
  settingsDirty = true;
  Vec3 s = transform().localScale();
  transform().SetLocalScale(Vec3(s.x, s.y * flatScale, s.z));
}

void VehicleWheel::Reinflate() {
  if (!deflated_) return;
  deflated_ = false;
  settingsDirty = true;
  Vec3 s = transform().localScale();
  if (flatScale > 0.0f) transform().SetLocalScale(Vec3(s.x, s.y / flatScale, s.z));
}

void VehicleWheel::OnCreate() {
  if (!GetComponent<TireMarks>()) gameObject().AddComponent<TireMarks>();
}

void VehicleWheel::OnFirstFrame() {
  FindRim();
}

void VehicleWheel::FindRim() {
  if (!rim && transform().childCount() > 0) rim = core::RefTo(transform().GetChild(0));
  if (core::Transform* r = rim.get()) {
    rimRestRotation_ = r->localRotation();
    rimRestPosition_ = r->localPosition();
    rimFound_ = true;
  }
}

void VehicleWheel::OnFrame() {
  core::Transform* r = rim.get();
  if (!r) return;
  // Catches a rim assigned after the first frame found none.
  if (!rimFound_) FindRim();
  // Spring travel above the fully extended point, undone from the flat's
  // vertical scale so the rim centre sits where the tyre's centre is.
  float scaleY = std::max(std::fabs(transform().localScale().y), 1e-3f);
  // A 0.3 spring pressed to 0.2 lifts the rim 0.1, or 0.125 in local units at scale 0.8.
  float travel = contact_.grounded ? suspensionDistance - contact_.suspensionLength : 0.0f;
  Vec3 shown(travel / scaleY, contact_.steerAngle, contact_.rotation);
  if (shown == shown_) return;  // nothing moved
  shown_ = shown;
  r->SetLocalPosition(rimRestPosition_ + Vec3(0.0f, travel / scaleY, 0.0f));
  Quat steer = glm::angleAxis(contact_.steerAngle, Vec3(0, 1, 0));
  Quat roll = glm::angleAxis(contact_.rotation, Vec3(1, 0, 0));
  // Roll acts before steer, so the steering axis stays upright instead of spinning with the wheel.
  r->SetLocalRotation(steer * roll * rimRestRotation_);
}

}  // namespace platform::vehicle
