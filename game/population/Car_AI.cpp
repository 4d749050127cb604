/*
 * Leads a NavAgent from waypoint to waypoint. The first frame and each CarNav trigger call
 * MoveToNextPoint, which advances the index, sets the destination, halves the agent's speed and
 * schedules ResetSpeed to double it. Speed changes by factors, so each halving needs its own
 * doubling to return to the starting value.
 */
#include "game/population/Car_AI.h"

#include "game/population/TrafficLinks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/Collider.h"

#include <glm/geometric.hpp>

namespace game::population {

using namespace platform::core;
using platform::navigation::NavAgent;

void Car_AI::Describe(TypeBuilder<Car_AI>& t) {
  t.Name("Car_AI");
  t.Method("ResetSpeed", &Car_AI::ResetSpeed);
}

void Car_AI::OnCreate() {
  agent = RefTo(GetComponent<NavAgent>());
  if (!agent) Log::Line("Car_AI " + gameObject().name() + ": no NavAgent; it will not drive");
}

void Car_AI::OnFirstFrame() {
  MoveToNextPoint();
}

void Car_AI::OnFrame() {
  NavAgent* a = agent.get();
  if (!a) return;
  // At 5 m/s and a frame of 0.02 s this gives 600 * 0.02 * 5 = 60 degrees.
  const float degrees = kWheelSpinFactor * Time::deltaTime() * glm::length(a->velocity());
  if (degrees == 0.0f) return;
  for (auto& wheel : wheels)
    if (Transform* w = wheel.get()) w->Rotate(platform::Vec3(1, 0, 0), degrees, Space::Self);
}

void Car_AI::OnTriggerEnter(platform::physics::Collider& other) {
  if (other.gameObject().CompareTag("CarNav")) MoveToNextPoint();
}

void Car_AI::MoveToNextPoint() {
  const TrafficLinks::TransformList* chain = TrafficLinks::CarTargets();
  const int count = chain ? static_cast<int>(chain->size()) : 0;
  if (count == 0) {
    if (!warnedEmpty_) Log::Line("Car_AI " + gameObject().name() + ": no waypoints; staying put");
    warnedEmpty_ = true;
    return;
  }
  // With 5 points the index runs 0, 1, 2, 3 and then 0 again, since 4 equals count - 1. A single
  // point always gives 0.
  currTarId += 1;
  // The last point is never a destination; an index past it (a chain that
  // shrank, a bad start) wraps to 0 as well.
  if (currTarId >= count - 1 || currTarId < 0) currTarId = 0;
  NavAgent* a = agent.get();
  if (!a) return;
  if (Transform* target = TrafficLinks::GetNextCarTarget(currTarId))
    a->SetDestination(target->position());
  else
    Log::Line("Car_AI " + gameObject().name() + ": waypoint " + std::to_string(currTarId) + " is missing");
  // From a speed of 8, two switches in quick succession give 4 and then 2; their two resets give 4
  // and then 8.
  a->speed *= 0.5f;
  Invoke("ResetSpeed", kSlowTime);
}

void Car_AI::ResetSpeed() {
  if (NavAgent* a = agent.get()) a->speed *= 2.0f;
}

}  // namespace game::population
