/*
 * Connects a component to the crowd simulation through a slot number. OnEnable registers the agent
 * and OnDisable gives the slot back; in between, calls are forwarded to the navigation system with
 * that slot. Outside that span each query returns a neutral value and commands do nothing, except
 * Warp, which still moves the object.
 */
#include "platform/navigation/NavAgent.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshSystemImpl.h"

namespace platform::navigation {

void NavAgent::Describe(core::TypeBuilder<NavAgent>& t) {
  t.Name("NavAgent");
  t.Method("ResetPath", &NavAgent::ResetPath);
}

void NavAgent::OnEnable() {
  system_ = &core::Engine::Current().System<NavMeshSystem>();
  slot_ = system_->impl().agents.Register(*this);
}

void NavAgent::OnDisable() {
  if (system_ && slot_ >= 0) system_->impl().agents.Unregister(slot_);
  // `system_` stays set, so the negative slot is what makes the other methods stop using the
  // released entry.
  slot_ = -1;
}

bool NavAgent::SetDestination(const Vec3& target) {
  return system_ && slot_ >= 0 && system_->impl().agents.SetDestination(slot_, target);
}

Vec3 NavAgent::destination() const {
  if (system_ && slot_ >= 0) {
    const AgentSlot& s = system_->impl().agents.slots[static_cast<size_t>(slot_)];
    if (s.hasDestination) return s.destination;
  }
  // Without a destination the agent's own position is returned, so the result alone does not show
  // whether one is set.
  return transform().position();
}

void NavAgent::ResetPath() {
  if (system_ && slot_ >= 0) system_->impl().agents.ResetPath(slot_);
}

// False does not mean that nothing moved: an unregistered agent is placed directly through its
// transform.
bool NavAgent::Warp(const Vec3& position) {
  if (!system_ || slot_ < 0) {
    transform().SetPosition(position);
    return false;
  }
  return system_->impl().agents.Warp(slot_, position);
}

float NavAgent::remainingDistance() const {
  return system_ && slot_ >= 0 ? system_->impl().agents.RemainingDistance(slot_) : 0.0f;
}

bool NavAgent::RemainingDistanceBelow(float distance) const {
  // An unregistered agent counts as having 0 left, as in remainingDistance, so this is true for
  // any positive distance and false for 0.
  return system_ && slot_ >= 0 ? system_->impl().agents.RemainingBelow(slot_, distance) : 0.0f < distance;
}

bool NavAgent::hasPath() const {
  if (!system_ || slot_ < 0) return false;
  // A slot can lack a crowd agent, so the pointer is tested here and in the queries below.
  const auto* ag = system_->impl().agents.CrowdAgent(slot_);
  return ag && system_->impl().agents.slots[static_cast<size_t>(slot_)].hasDestination &&
         ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavAgent::pathPending() const {
  if (!system_ || slot_ < 0) return false;
  const auto* ag = system_->impl().agents.CrowdAgent(slot_);
  if (!ag || !system_->impl().agents.slots[static_cast<size_t>(slot_)].hasDestination) return false;
  // These are the states in which the path is still being worked out. They exclude the valid
  // state, so hasPath and pathPending are never both true; after a failed request both are false.
  return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

Vec3 NavAgent::velocity() const {
  const auto* ag = system_ && slot_ >= 0 ? system_->impl().agents.CrowdAgent(slot_) : nullptr;
  return ag ? Vec3(ag->vel[0], ag->vel[1], ag->vel[2]) : Vec3(0.0f);
}

// The velocity the path asks for, before the crowd steers around neighbours; velocity() gives the
// one in use after that.
Vec3 NavAgent::desiredVelocity() const {
  const auto* ag = system_ && slot_ >= 0 ? system_->impl().agents.CrowdAgent(slot_) : nullptr;
  return ag ? Vec3(ag->dvel[0], ag->dvel[1], ag->dvel[2]) : Vec3(0.0f);
}

bool NavAgent::isOnNavMesh() const {
  const auto* ag = system_ && slot_ >= 0 ? system_->impl().agents.CrowdAgent(slot_) : nullptr;
  return ag && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

int NavAgent::currentArea() const {
  // -1 stands for no registered agent.
  return system_ && slot_ >= 0 ? system_->impl().agents.AreaUnder(slot_) : -1;
}

}  // namespace platform::navigation
