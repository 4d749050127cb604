/*
 * Scans the local poses of all objects for NaN or infinity and logs the first one found with its
 * path. CheckPoses runs the scan and keeps the path in firstNonFinitePose_, which doubles as the
 * flag that stops later scans.
 */
#include "platform/core/PoseCheck.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

#include <cmath>

namespace platform::core {

namespace {

bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const Quat& q) {
  return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

}  // namespace

NonFinitePose FindNonFinitePose(const Engine& engine) {
  for (const auto& o : engine.objects()) {
    // Destroyed objects can stay in the list until the registry compacts it.
    if (o->IsDestroyed()) continue;
    const Transform& t = o->transform();
    // Only local values are tested, so a bad parent is reported itself rather than through its
    // children.
    if (!Finite(t.localPosition())) return {o.get(), "position"};
    if (!Finite(t.localRotation())) return {o.get(), "rotation"};
    if (!Finite(t.localScale())) return {o.get(), "scale"};
  }
  return {};
}

std::string ObjectPath(const GameObject& object) {
  std::string path = object.name();
  // Walks upwards, putting each parent in front: "gun" becomes "hand/gun", then "player/hand/gun".
  for (const Transform* p = object.transform().parent(); p; p = p->parent()) path = p->gameObject().name() + "/" + path;
  return path;
}

void Engine::CheckPoses() {
  if (!firstNonFinitePose_.empty()) return;  // reported once per run
  NonFinitePose bad = FindNonFinitePose(*this);
  if (!bad.object) return;
  firstNonFinitePose_ = ObjectPath(*bad.object);
  Log::Line("Non-finite pose: " + firstNonFinitePose_ + " (" + bad.part + ", frame " +
            std::to_string(time_.frameCount) + ")");
}

}  // namespace platform::core
