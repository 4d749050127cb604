#include "content/traffic/RouteLeader.h"

#include "content/people/People.h"
#include "content/traffic/Traffic.h"
#include "game/population/CarSpawner.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/AutoDriver.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include <glm/geometric.hpp>

namespace content::traffic {

using namespace platform::core;
using platform::Vec3;

namespace {
constexpr float kRecoverLift = 0.6f;  // metres above the lane, as at spawn
constexpr float kSweepRadius = 0.8f;  // metres: the middle of a lane
constexpr float kSweepHeight = 0.8f;  // metres above the car's origin
constexpr float kSecondsOfSpeed = 1.0f;
constexpr float kJunctionAhead = 3.0f;           // metres past the nose to the middle of the junction looked at
constexpr float kJunctionSecondsOfSpeed = 0.6f;  // and this many seconds of speed further
constexpr float kJunctionRadius = 3.5f;          // metres
constexpr float kAcross = 0.7f;                  // |cos| below which a heading crosses this one

// How far the car's solid body reaches ahead of its origin.
float NoseOf(const Transform& car) {
  float nose = 2.5f;
  for (auto* box : car.gameObject().GetComponentsInChildren<platform::physics::BoxCollider>()) {
    if (box->isTrigger()) continue;
    const Transform& t = box->transform();
    const float z = (&t == &car ? 0.0f : t.localPosition().z) + box->center().z + 0.5f * box->size().z;
    nose = std::max(nose, z);
  }
  return nose;
}
}  // namespace

std::vector<Ref<RouteLeader>>& RouteLeader::All() {
  static std::vector<Ref<RouteLeader>> all;
  return all;
}

void RouteLeader::OnCreate() {
  All().push_back(RefTo(this));
  crossing_.reserve(kCrossingRoom);  // the junction look fills it every frame without growing it
}

void RouteLeader::PlaceAt(int i) {
  if (points.empty()) return;
  const int n = static_cast<int>(points.size());
  index = ((i % n) + n) % n;
  transform().SetPosition(points[static_cast<size_t>(index)]);
}

void RouteLeader::FollowCarOf(game::population::CarSpawner& marker) {
  marker_ = RefTo(&marker);
  byMarker_ = true;
}

void RouteLeader::FindFollower() {
  if (byMarker_) {
    // The marker makes its car on its first frame and goes at the end of it.
    const auto* marker = marker_.get();
    GameObject* car = marker ? marker->spawned() : nullptr;
    auto* driver = car ? car->GetComponent<platform::vehicle::AutoDriver>() : nullptr;
    if (driver && driver->target.get() == &transform()) {
      follower_ = RefTo(&driver->transform());
      driver_ = RefTo(driver);
      body_ = {};
      noseAhead_ = NoseOf(driver->transform()) + 0.2f;
    } else if (!marker) {
      SetEnabled(false);  // no car follows this target, nor ever will
    }
    return;
  }
  searchIn_ -= Time::deltaTime();
  if (searchIn_ > 0.0f) return;
  searchIn_ = 0.5f;
  for (auto* driver : Engine::Current().FindObjectsOfType<platform::vehicle::AutoDriver>(true)) {
    if (driver->target.get() == &transform()) {
      follower_ = RefTo(&driver->transform());
      driver_ = RefTo(driver);
      body_ = {};
      noseAhead_ = NoseOf(driver->transform()) + 0.2f;
      return;
    }
  }
}

bool RouteLeader::PlayerInTheWay(const Transform& car) {
  if (!player_)
    if (GameObject* p = Engine::Current().FindWithTag("Player")) player_ = RefTo(&p->transform());
  const Transform* p = player_.get();
  if (!p || !p->gameObject().activeInHierarchy()) return false;
  Vec3 forward = car.forward();
  forward.y = 0.0f;
  if (glm::length(forward) < 1e-4f) return false;
  forward = glm::normalize(forward);
  Vec3 offset = p->position() - car.position();
  offset.y = 0.0f;
  // Once stopped for the player, the car stays while they are beside it.
  if (stoppedForPlayer_ && glm::length(offset) < besideRadius) return true;
  const float ahead = glm::dot(offset, forward);
  const float side = glm::length(offset - forward * ahead);
  return ahead > 0.0f && ahead < stopAhead && side < laneHalfWidth;
}

void RouteLeader::OnFrame() {
  if (points.empty()) return;
  if (!follower_) FindFollower();
  Transform* car = follower_.get();
  if (!car) return;
  if (!car->gameObject().activeInHierarchy()) {
    BringBackIfLeftBehind(*car);
    return;
  }
  offFor_ = 0.0f;
  RecoverIfHung(*car);
  const Vec3 at = car->position();
  stoppedForPlayer_ = PlayerInTheWay(*car);
  if (stoppedForPlayer_) {
    waiting_ = true;
    stillFor_ = 0.0f;
    transform().SetPosition(at + car->forward() * 0.5f);
    return;
  }
  if (!VehicleInFront(*car)) {
    queuedFor_ = 0.0f;
  } else if ((queuedFor_ += Time::deltaTime()) < queuePatience) {
    waiting_ = true;
    transform().SetPosition(at + car->forward() * 0.5f);
    return;
  }
  if (waiting_) {
    waiting_ = false;
    PlaceAt(index);
  }
  if (glm::distance(at, points[static_cast<size_t>(index)]) > rejoin) {
    PlaceAt(static_cast<int>(NearestPoint(at)) + 1);
  }
  const int n = static_cast<int>(points.size());
  // Past the next point: near it, or beyond it toward the one after.
  for (int step = 0; step < n; ++step) {
    const Vec3& p = points[static_cast<size_t>(index)];
    const Vec3& q = points[static_cast<size_t>((index + 1) % n)];
    if (glm::distance(at, p) >= passRadius && glm::dot(at - p, q - p) <= 0.0f) break;
    index = (index + 1) % n;
  }
  transform().SetPosition(AheadOf(at));
}

bool RouteLeader::VehicleInFront(const Transform& car) {
  Vec3 forward = car.forward();
  forward.y = 0.0f;
  if (glm::length(forward) < 1e-4f) return false;
  forward = glm::normalize(forward);
  float speed = 0.0f;
  auto* own = FollowerBody();
  if (own) speed = glm::length(own->velocity());
  const Vec3 from = car.position() + Vec3(0.0f, kSweepHeight, 0.0f) + forward * noseAhead_;
  // The sweep starts just past the nose, its sphere reaching back into the
  // car's own body: that body is left out rather than swept against.
  auto hit = platform::physics::Physics::SphereCast(from, kSweepRadius, forward, gapAhead + speed * kSecondsOfSpeed,
                                                    (1u << kCarLayer) | (1u << kPeopleLayer),
                                                    platform::physics::QueryTriggers::Ignore, own);
  if (hit && hit->transform && !hit->transform->IsChildOf(car)) return true;
  // Crossing traffic: give way to a vehicle in the junction ahead coming
  // across from the right (the one on the left gives way to this car).
  const Vec3 right(forward.z, 0.0f, -forward.x);
  const Vec3 box = from + forward * (kJunctionAhead + speed * kJunctionSecondsOfSpeed);
  platform::physics::Physics::OverlapSphere(crossing_, box, kJunctionRadius, 1u << kCarLayer);
  for (auto* collider : crossing_) {
    if (collider->transform().IsChildOf(car)) continue;
    auto* body = collider->attachedRigidbody();
    const Transform& other = body ? body->transform() : collider->transform();
    Vec3 heading = other.forward();
    heading.y = 0.0f;
    if (glm::length(heading) < 1e-4f) continue;
    heading = glm::normalize(heading);
    if (std::fabs(glm::dot(heading, forward)) > kAcross) continue;  // along this lane or the other way
    const bool onTheRight = glm::dot(other.position() - car.position(), right) > 0.0f;
    if (onTheRight && glm::dot(heading, right) < -kAcross * 0.5f) return true;
  }
  return false;
}

platform::physics::Rigidbody* RouteLeader::FollowerBody() {
  if (auto* body = body_.get()) return body;
  Transform* car = follower_.get();
  auto* body = car ? car->gameObject().GetComponent<platform::physics::Rigidbody>() : nullptr;
  body_ = RefTo(body);
  return body;
}

void RouteLeader::RecoverIfHung(Transform& car) {
  auto* driver = driver_.get();
  if (!driver || !driver->enabled() || waiting_) {
    stillFor_ = 0.0f;
    stillAt_ = car.position();
    return;
  }
  if (glm::distance(car.position(), stillAt_) > hungDistance) {
    stillAt_ = car.position();
    stillFor_ = 0.0f;
    return;
  }
  stillFor_ += Time::deltaTime();
  if (stillFor_ < hungTime) return;
  for (auto* r : car.gameObject().GetComponentsInChildren<platform::render::MeshRenderer>())
    if (r->isVisible()) return;  // seen: it stays where it is for now
  PutOnLane(car, NearestPoint(car.position()));
  platform::core::Log::Line(car.gameObject().name() + " was hung; put back on its lane");
}

size_t RouteLeader::NearestPoint(const Vec3& from) const {
  size_t nearest = 0;
  for (size_t i = 1; i < points.size(); ++i)
    if (glm::distance(from, points[i]) < glm::distance(from, points[nearest])) nearest = i;
  return nearest;
}

void RouteLeader::PutOnLane(Transform& car, size_t i) {
  const Vec3 from = points[i];
  const Vec3 to = points[(i + 1) % points.size()];
  const float yaw = glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
  car.SetPosition(from + Vec3(0.0f, kRecoverLift, 0.0f));
  car.SetEulerAngles(Vec3(0.0f, yaw, 0.0f));
  if (auto* body = car.gameObject().GetComponent<platform::physics::Rigidbody>()) {
    body->SetVelocity(Vec3(0.0f));
    body->SetAngularVelocity(Vec3(0.0f));
  }
  PlaceAt(static_cast<int>(i) + 1);
  stillAt_ = car.position();
  stillFor_ = 0.0f;
  waiting_ = false;
  queuedFor_ = 0.0f;
}

Vec3 RouteLeader::AheadOf(const Vec3& from) const {
  const size_t n = points.size();
  Vec3 here = from;
  float left = lead;
  size_t next = static_cast<size_t>(index) % n;
  for (size_t step = 0; step <= n; ++step) {
    const Vec3& to = points[next];
    const float d = glm::distance(here, to);
    if (d >= left) return here + (to - here) * (left / d);
    left -= d;
    here = to;
    next = (next + 1) % n;
  }
  return here;
}

}  // namespace content::traffic
