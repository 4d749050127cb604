#include "content/traffic/RouteLeader.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/vehicle/AutoDriver.h"

#include <glm/geometric.hpp>

namespace content::traffic {

using namespace platform::core;
using platform::Vec3;

void RouteLeader::PlaceAt(int i) {
  if (points.empty()) return;
  const int n = static_cast<int>(points.size());
  index = ((i % n) + n) % n;
  transform().SetPosition(points[static_cast<size_t>(index)]);
}

void RouteLeader::FindFollower() {
  searchIn_ -= Time::deltaTime();
  if (searchIn_ > 0.0f) return;
  searchIn_ = 0.5f;
  for (auto* driver : Engine::Current().FindObjectsOfType<platform::vehicle::AutoDriver>(true)) {
    if (driver->target.get() == &transform()) {
      follower_ = RefTo(&driver->transform());
      return;
    }
  }
}

void RouteLeader::OnFrame() {
  if (points.empty()) return;
  if (!follower_) FindFollower();
  Transform* car = follower_.get();
  if (!car || !car->gameObject().activeInHierarchy()) return;
  const Vec3 at = car->position();
  if (glm::distance(at, points[static_cast<size_t>(index)]) > rejoin) {
    size_t nearest = 0;
    for (size_t i = 1; i < points.size(); ++i)
      if (glm::distance(at, points[i]) < glm::distance(at, points[nearest])) nearest = i;
    PlaceAt(static_cast<int>(nearest) + 1);
  }
  for (size_t step = 0; step < points.size() && glm::distance(at, points[static_cast<size_t>(index)]) < lead; ++step)
    PlaceAt(index + 1);
}

}  // namespace content::traffic
