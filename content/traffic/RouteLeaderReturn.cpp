// RouteLeader: bringing a car that was left behind back near the camera.
#include "content/traffic/RouteLeader.h"

#include "content/traffic/Traffic.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace content::traffic {

using platform::Vec3;
using platform::core::Transform;

namespace {

constexpr float kFacedCos = 0.26f;      // within about 75 degrees of the view is in sight
constexpr float kClearRadius = 6.0f;    // metres round the point free of vehicles

float GroundDistance(const Vec3& a, const Vec3& b) {
  return glm::length(Vec3(a.x - b.x, 0.0f, a.z - b.z));
}

// A vehicle in the world there, or another traffic car (switched off ones
// are out of the world but come back where they stand).
bool Occupied(const Vec3& p) {
  static std::vector<platform::physics::Collider*> found;  // kept between calls
  platform::physics::Physics::OverlapSphere(found, p + Vec3(0.0f, 1.0f, 0.0f), kClearRadius, 1u << kCarLayer);
  if (!found.empty()) return true;
  auto& all = RouteLeader::All();
  std::erase_if(all, [](const platform::core::Ref<RouteLeader>& r) { return !r; });
  for (const auto& ref : all) {
    const RouteLeader* other = ref.get();
    if (!other->gameObject().activeInHierarchy()) continue;
    if (const Transform* car = other->follower(); car && GroundDistance(car->position(), p) < kClearRadius) return true;
  }
  return false;
}

}  // namespace

void RouteLeader::BringBackIfLeftBehind(Transform& car) {
  offFor_ += platform::core::Time::deltaTime();
  if (offFor_ < returnAfter) return;
  offFor_ = 0.0f;  // tried again after as long
  const platform::render::Camera* camera = platform::render::Camera::main();
  if (!camera) return;
  const Vec3 eye = camera->transform().position();
  if (GroundDistance(car.position(), eye) <= returnFar) return;  // off for another reason (an interior)
  Vec3 look = camera->transform().forward();
  look.y = 0.0f;
  if (glm::length(look) > 1e-4f) look = glm::normalize(look);
  const size_t n = points.size();
  // Start the search at the car's own next point, so cars of one loop spread.
  for (size_t k = 0; k < n; ++k) {
    const size_t i = (static_cast<size_t>(index) + k) % n;
    const Vec3& p = points[i];
    const float d = GroundDistance(p, eye);
    if (d < returnNear || d > returnFar) continue;
    if (GroundDistance(points[(i + 1) % n], eye) >= d) continue;  // heading away
    Vec3 to = p - eye;
    to.y = 0.0f;
    if (glm::dot(glm::normalize(to), look) > kFacedCos) continue;  // in sight
    if (Occupied(p)) continue;
    PutOnLane(car, i);
    return;
  }
}

}  // namespace content::traffic
