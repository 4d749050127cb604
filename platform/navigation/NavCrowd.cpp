/*
 * Keeps the scene's walkers in step with one Detour crowd. A walker holds its slot from Register
 * to Unregister, while its index in the crowd comes and goes: at -1 it waits, but the slot keeps
 * the destination, so the walk can resume once it is placed. The frame step has a fixed order:
 * place or warp, push settings, advance the crowd, write position and heading back. Requests
 * between frames reach the crowd through the same slot, and cached distances are tied to a serial
 * that the frame step moves on.
 */
#include "platform/navigation/NavCrowd.h"

#include <DetourCommon.h>

#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/FreeSlots.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/detail/NavNative.h"

namespace platform::navigation {

namespace {

// How far, in metres, an object may be from the place last written before this counts as a warp;
// the slack absorbs rounding in the transform.
constexpr float kWarpTolerance = 1e-3f;
constexpr float kFacingMinSpeed = 0.1f;
constexpr int kMaxRemainingCorners = 256;
constexpr float kRemainingBoundMargin = 1e-3f;

float Distance(const float* a, const float* b) {
  return dtVdist(a, b);
}
Vec3 ToVec3(const float* v) {
  return Vec3(v[0], v[1], v[2]);
}

bool Pending(unsigned char state) {
  return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

namespace detail {

void ConfigureCrowd(dtCrowd& crowd) {
  // Medium quality sampling: four agent-radius rings, good enough for
  // pedestrians and cheap enough for hundreds of them.
  dtObstacleAvoidanceParams p;
  std::memcpy(&p, crowd.getObstacleAvoidanceParams(0), sizeof p);
  p.velBias = 0.5f;
  p.adaptiveDivs = 5;
  p.adaptiveRings = 2;
  p.adaptiveDepth = 2;
  crowd.setObstacleAvoidanceParams(0, &p);
  // Filter 0 admits all 16 area flags. Create records the same mask as entry 0 of filterMasks and
  // FilterFor falls back to it, so the two must stay equal.
  dtQueryFilter* all = crowd.getEditableFilter(0);
  all->setIncludeFlags(0xFFFF);
  all->setExcludeFlags(0);
}

unsigned char AgentUpdateFlags() {
  return DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS |
         DT_CROWD_OPTIMIZE_TOPO;
}

}  // namespace detail

// ---------------------------------------------------------------- crowd

bool NavCrowd::Create(int newCapacity) {
  Destroy();
  crowd = dtAllocCrowd();
  if (!crowd || !crowd->init(newCapacity, crowdSettings.maxAgentRadius, store.mesh)) {
    core::Log::Line("NavMesh: cannot make a crowd of " + std::to_string(newCapacity) + " agents");
    if (crowd) dtFreeCrowd(crowd);
    crowd = nullptr;
    return false;
  }
  capacity = newCapacity;
  detail::ConfigureCrowd(*crowd);
  filterMasks = {0xFFFF};
  return true;
}

void NavCrowd::Destroy() {
  for (AgentSlot& s : slots) Unplace(s);
  if (crowd) dtFreeCrowd(crowd);
  crowd = nullptr;
  capacity = 0;
  placedCount = 0;
  filterMasks.clear();
}

// Only the slot forgets the crowd, and it keeps its destination. The caller removes the agent or
// frees the whole crowd, and corrects placedCount.
void NavCrowd::Unplace(AgentSlot& s) {
  s.crowdIndex = -1;
  s.applied = {};
  s.remainingSerial = -1;
}

// Builds a crowd of twice the size and adds the agents anew, so they start without velocity and
// plan again. The list is taken first because Create resets the crowd indices. The agent that
// caused the growth has index -1 and isn't listed; Place adds it after the return. From a full
// crowd of 128, the 128 go back into room for 256, so these calls don't grow it again.
bool NavCrowd::Grow() {
  std::vector<int> placed;
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].inUse && slots[i].crowdIndex >= 0) placed.push_back(static_cast<int>(i));
  const int newCapacity = capacity * 2;
  if (!Create(newCapacity)) return false;
  core::Log::Line("NavMesh: crowd grown to " + std::to_string(newCapacity) + " agents");
  for (int i : placed) Place(i);
  return true;
}

void NavCrowd::PlaceAllAgents() {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].inUse && slots[i].crowdIndex < 0) Place(static_cast<int>(i));
}

// Agents with equal masks share a filter. Only the low 16 bits count: -1 becomes 0xFFFF and finds
// filter 0, while a first 5 (areas 0 and 2) takes the next free one. Filters are given back only
// when the crowd is destroyed.
int NavCrowd::FilterFor(int areaMask) {
  const auto flags = static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xFFFFu);
  for (size_t i = 0; i < filterMasks.size(); ++i)
    if (filterMasks[i] == flags) return static_cast<int>(i);
  if (filterMasks.size() < static_cast<size_t>(DT_CROWD_MAX_QUERY_FILTER_TYPE)) {
    dtQueryFilter* f = crowd->getEditableFilter(static_cast<int>(filterMasks.size()));
    f->setIncludeFlags(flags);
    f->setExcludeFlags(0);
    filterMasks.push_back(flags);
    return static_cast<int>(filterMasks.size() - 1);
  }
  if (!warnedFilters) {
    warnedFilters = true;
    core::Log::Line("NavMesh: more than 16 different area masks in use; extra masks allow every area");
  }
  // Filter 0 doesn't match the mask asked for, so SyncParams comes back here on each call; the
  // flag above keeps that from filling the log.
  return 0;
}

int NavCrowd::PlacedAgentCount() const {
  int n = 0;
  for (const AgentSlot& s : slots)
    if (s.inUse && s.crowdIndex >= 0) ++n;
  return n;
}

// ---------------------------------------------------------------- slots

int NavCrowd::Register(NavAgent& agent) {
  const int slot = core::TakeSlot(slots, freeSlots);
  AgentSlot& s = slots[static_cast<size_t>(slot)];
  s = AgentSlot{};
  s.agent = core::RefTo(&agent);
  s.inUse = true;
  if (crowd) Place(slot);
  return slot;
}

void NavCrowd::Unregister(int slot) {
  if (slot < 0 || slot >= static_cast<int>(slots.size())) return;
  AgentSlot& s = slots[static_cast<size_t>(slot)];
  // Stops a repeated call from putting the slot into freeSlots twice, which could hand it to two
  // agents.
  if (!s.inUse) return;
  if (crowd && s.crowdIndex >= 0) {
    crowd->removeAgent(s.crowdIndex);
    --placedCount;
  }
  s = AgentSlot{};
  freeSlots.push_back(slot);
}

void NavCrowd::Place(int slot) {
  AgentSlot& s = slots[static_cast<size_t>(slot)];
  NavAgent* a = s.agent.get();
  if (!crowd || !a || s.crowdIndex >= 0) return;
  // Grow rebuilds the crowd but doesn't resize the slots vector, so the reference s stays valid.
  if (placedCount >= capacity && !Grow()) return;
  const Vec3 pos = a->transform().position();
  s.arrived = false;
  s.applied = {};
  dtCrowdAgentParams p;
  std::memset(&p, 0, sizeof p);
  p.radius = std::max(a->radius, 0.01f);
  p.height = std::max(a->height, 0.01f);
  p.maxAcceleration = std::max(a->acceleration, 0.0f);
  p.maxSpeed = a->isStopped ? 0.0f : std::max(a->speed, 0.0f);
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = crowdSettings.separationWeight;
  p.updateFlags = detail::AgentUpdateFlags();
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = static_cast<unsigned char>(FilterFor(a->areaMask));
  // With no mesh in reach addAgent still returns an index, but in the invalid state, so such an
  // agent counts as placed though it can't walk.
  const int idx = crowd->addAgent(&pos.x, &p);
  if (idx < 0) {
    core::Log::Line("NavMesh: no room in the crowd for " + a->gameObject().name());
    return;
  }
  ++placedCount;
  s.crowdIndex = idx;
  // Radius and height are kept as the agent has them, not raised to 0.01, because SyncParams
  // compares them with the raw fields; a clamped copy of radius 0 would look changed on each call.
  s.applied = {p.maxSpeed, p.maxAcceleration, a->radius, a->height, p.queryFilterType};
  const dtCrowdAgent* ag = crowd->getAgent(idx);
  // Stand on the mesh at once; an agent placed off the mesh stays put.
  if (ag->state != DT_CROWDAGENT_STATE_INVALID) a->transform().SetPosition(ToVec3(ag->npos));
  // Read back from the transform instead of taken from npos, so that its rounding doesn't look
  // like a move by code.
  s.lastWritten = a->transform().position();
  // A destination kept over a warp or a new crowd is snapped and planned afresh; if that fails,
  // for instance off the mesh, it is dropped.
  if (s.hasDestination && !RequestTarget(s, s.destination)) s.hasDestination = false;
}

const dtCrowdAgent* NavCrowd::CrowdAgent(int slot) const {
  if (!crowd || slot < 0 || slot >= static_cast<int>(slots.size())) return nullptr;
  const AgentSlot& s = slots[static_cast<size_t>(slot)];
  if (!s.inUse || s.crowdIndex < 0) return nullptr;
  const dtCrowdAgent* ag = crowd->getAgent(s.crowdIndex);
  return ag && ag->active ? ag : nullptr;
}

void NavCrowd::SyncParams(AgentSlot& s, NavAgent& a) {
  const dtCrowdAgent* ag = crowd->getAgent(s.crowdIndex);
  // Arrival: the path's end is among the steering corners and within reach.
  s.arrived = false;
  // The crowd holds just the next few corners. The end flag tells whether the last of them is the
  // path's end, so an agent close to its goal but behind a long wall hasn't arrived.
  if (a.stoppingDistance > 0.0f && s.hasDestination && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
      ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
    const float* end = &ag->cornerVerts[(ag->ncorners - 1) * 3];
    // Height is left out. With stoppingDistance 1.5 and the end 1.2 m away, the wanted top speed
    // becomes 0 and the agent brakes. This is decided anew on each call, so an agent pushed out of
    // reach walks on.
    s.arrived = dtVdist2D(ag->npos, end) <= a.stoppingDistance;
  }
  AppliedParams want{(a.isStopped || s.arrived) ? 0.0f : std::max(a.speed, 0.0f), std::max(a.acceleration, 0.0f),
                     a.radius, a.height, s.applied.filter};
  if (s.applied.filter < 0 || filterMasks[static_cast<size_t>(s.applied.filter)] !=
                                  static_cast<unsigned short>(static_cast<unsigned>(a.areaMask) & 0xFFFFu))
    want.filter = FilterFor(a.areaMask);
  const AppliedParams& had = s.applied;
  if (want.maxSpeed == had.maxSpeed && want.maxAcceleration == had.maxAcceleration && want.radius == had.radius &&
      want.height == had.height && want.filter == had.filter)
    return;
  // had refers to s.applied, so this must be settled before s.applied is overwritten.
  const bool filterChanged = want.filter != had.filter;
  dtCrowdAgentParams p = ag->params;
  p.maxSpeed = want.maxSpeed;
  p.maxAcceleration = want.maxAcceleration;
  p.radius = std::max(want.radius, 0.01f);
  p.height = std::max(want.height, 0.01f);
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.queryFilterType = static_cast<unsigned char>(want.filter);
  // Has to come before the new plan below, because RequestTarget reads the filter from the crowd's
  // copy of the parameters.
  crowd->updateAgentParameters(s.crowdIndex, &p);
  s.applied = want;
  // A new mask may forbid polygons of the old path: plan again.
  if (filterChanged && s.hasDestination && !RequestTarget(s, s.destination)) {
    crowd->resetMoveTarget(s.crowdIndex);
    s.hasDestination = false;
  }
}

// On failure the slot is left untouched, so an earlier destination stays in force unless the
// caller drops it.
bool NavCrowd::RequestTarget(AgentSlot& s, const Vec3& target) {
  const dtCrowdAgent* ag = crowd ? crowd->getAgent(s.crowdIndex) : nullptr;
  if (!ag || !ag->active || ag->state == DT_CROWDAGENT_STATE_INVALID) return false;
  const float e = crowdSettings.destinationSearchExtent;
  const float ext[3] = {e, e, e};
  dtPolyRef ref = 0;
  float nearest[3];
  const dtQueryFilter* filter = crowd->getFilter(ag->params.queryFilterType);
  // A search that finds no polygon still reports success and leaves ref at 0, hence the second
  // test.
  if (dtStatusFailed(store.query->findNearestPoly(&target.x, ext, filter, &ref, nearest)) || !ref) return false;
  if (!crowd->requestMoveTarget(s.crowdIndex, ref, nearest)) return false;
  s.hasDestination = true;
  s.destination = ToVec3(nearest);
  s.arrived = false;
  // updateSerial starts at 0 and only rises, so -1 never matches and the next query measures the
  // new path.
  s.remainingSerial = -1;
  return true;
}

// ---------------------------------------------------------------- the frame

void NavCrowd::Update(float dt) {
  if (!crowd) return;
  for (size_t i = 0; i < slots.size(); ++i) {
    AgentSlot& s = slots[i];
    if (!s.inUse) continue;
    NavAgent* a = s.agent.get();
    if (!a) {  // destroyed without a disable hook
      Unregister(static_cast<int>(i));
      continue;
    }
    if (s.crowdIndex < 0) {
      Place(static_cast<int>(i));
      if (s.crowdIndex < 0) continue;
    } else {
      const Vec3 now = a->transform().position();
      const Vec3 d = now - s.lastWritten;
      if (glm::dot(d, d) > kWarpTolerance * kWarpTolerance) Warp(static_cast<int>(i), now);
      if (s.crowdIndex < 0) continue;
    }
    SyncParams(s, *a);
  }
  if (dt > 0.0f) crowd->update(dt, nullptr);
  // Moves on even when dt is 0, so distances cached before this point are measured again.
  ++updateSerial;
  for (AgentSlot& s : slots) {
    if (!s.inUse || s.crowdIndex < 0) continue;
    NavAgent* a = s.agent.get();
    const dtCrowdAgent* ag = crowd->getAgent(s.crowdIndex);
    if (!a || !ag->active || ag->state == DT_CROWDAGENT_STATE_INVALID) continue;
    WriteBack(s, *a, *ag, dt);
  }
}

void NavCrowd::WriteBack(AgentSlot& s, NavAgent& a, const dtCrowdAgent& ag, float dt) {
  core::Transform& t = a.transform();
  const Vec3 pos = ToVec3(ag.npos);
  const bool moved = pos != s.lastWritten;
  // The new heading, when the agent turns: position and rotation then go to
  // the transform in one write (one pass over the object's children).
  bool turns = false;
  Quat heading;
  const Vec3 flat(ag.vel[0], 0.0f, ag.vel[2]);
  const float speed = glm::length(flat);
  if (speed > kFacingMinSpeed && a.angularSpeed > 0.0f && dt > 0.0f) {
    const Quat current = t.rotation();
    const Quat target = LookRotation(flat / speed);
    const float angle = AngleBetween(current, target);
    // At 120 degrees per second and dt 0.05 the step is 6 degrees. A 90 degree turn goes 6 / 90 of
    // the way, while one of 4 degrees lands on the target instead of passing it.
    const float step = a.angularSpeed * dt;
    turns = angle >= 1e-3f;
    if (turns) heading = angle <= step ? target : glm::slerp(current, target, step / angle);
  }
  if (moved && turns)
    t.SetPositionAndRotation(pos, heading);
  else if (moved)
    t.SetPosition(pos);
  else if (turns)
    t.SetRotation(heading);
  if (moved) s.lastWritten = t.position();
}

// ---------------------------------------------------------------- agent requests

bool NavCrowd::SetDestination(int slot, const Vec3& target) {
  // An agent still waiting for a crowd gets false, and the target isn't remembered.
  if (!CrowdAgent(slot)) return false;
  AgentSlot& s = slots[static_cast<size_t>(slot)];
  if (NavAgent* a = s.agent.get()) SyncParams(s, *a);  // a mask set just now counts
  return RequestTarget(s, target);
}

void NavCrowd::ResetPath(int slot) {
  if (!CrowdAgent(slot)) return;
  AgentSlot& s = slots[static_cast<size_t>(slot)];
  crowd->resetMoveTarget(s.crowdIndex);
  s.hasDestination = false;
  s.arrived = false;
  s.remainingSerial = -1;
}

bool NavCrowd::Warp(int slot, const Vec3& position) {
  if (slot < 0 || slot >= static_cast<int>(slots.size()) || !slots[static_cast<size_t>(slot)].inUse) return false;
  AgentSlot& s = slots[static_cast<size_t>(slot)];
  NavAgent* a = s.agent.get();
  if (!a) return false;
  // The agent is removed and added anew, which costs it its velocity; Place then requests the kept
  // destination from the new spot. Without a crowd the object still moves, but the result is
  // false.
  if (crowd && s.crowdIndex >= 0) {
    crowd->removeAgent(s.crowdIndex);
    --placedCount;
    Unplace(s);
  }
  a->transform().SetPosition(position);
  s.lastWritten = a->transform().position();
  Place(slot);
  const dtCrowdAgent* ag = CrowdAgent(slot);
  return ag && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

float NavCrowd::RemainingDistance(int slot) {
  const dtCrowdAgent* ag = CrowdAgent(slot);
  if (!ag) return 0.0f;
  AgentSlot& s = slots[static_cast<size_t>(slot)];
  if (!s.hasDestination) return 0.0f;
  if (Pending(ag->targetState)) return Distance(ag->npos, &s.destination.x);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return 0.0f;
  if (s.remainingSerial == updateSerial) return s.remaining;
  const dtPathCorridor& c = ag->corridor;
  float total = 0.0f;
  if (c.getPathCount() == 0) {
    total = Distance(ag->npos, &s.destination.x);
  } else {
    float corners[kMaxRemainingCorners * 3];
    int n = 0;
    const dtStatus st = store.query->findStraightPath(ag->npos, c.getTarget(), c.getPath(), c.getPathCount(), corners,
                                                      nullptr, nullptr, &n, kMaxRemainingCorners);
    const float* last = ag->npos;
    // With the agent at (0,0,0) and corners (0,0,0), (3,0,0) and (3,0,4), the sum is 0 + 3 + 4 =
    // 7.
    for (int i = 0; i < n; ++i) {
      total += Distance(last, &corners[i * 3]);
      last = &corners[i * 3];
    }
    if (n == 0 || (st & DT_BUFFER_TOO_SMALL)) total += Distance(last, c.getTarget());
    // A partial path ends short of the destination; the rest still counts.
    if (ag->partial) total += Distance(c.getTarget(), &s.destination.x);
  }
  s.remaining = total;
  s.remainingSerial = updateSerial;
  return total;
}

bool NavCrowd::RemainingBelow(int slot, float distance) {
  const dtCrowdAgent* ag = CrowdAgent(slot);
  if (ag && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getPathCount() > 0) {
    const AgentSlot& s = slots[static_cast<size_t>(slot)];
    if (s.hasDestination && s.remainingSerial != updateSerial) {
      // The corners run from the agent to the path's end, so their length is
      // never below the straight gap (the margin covers float rounding).
      const float* end = ag->corridor.getTarget();
      float gap = Distance(ag->npos, end);
      if (ag->partial) gap += Distance(end, &s.destination.x);
      // For a 7 m path whose ends are 5 m apart, a question for 4 needs a gap of 4 + 0.001 * 5 =
      // 4.005 and is answered false here; a question for 6 has to walk the corners.
      if (gap >= distance + kRemainingBoundMargin * (1.0f + distance)) return false;
    }
  }
  // Without a path or a place in the crowd the distance is 0, which is below any positive
  // distance, so true alone doesn't prove arrival.
  return RemainingDistance(slot) < distance;
}

int NavCrowd::AreaUnder(int slot) const {
  const dtCrowdAgent* ag = CrowdAgent(slot);
  if (!ag || ag->state == DT_CROWDAGENT_STATE_INVALID) return -1;
  // The corridor starts at the polygon the agent stands on, so no mesh search is needed.
  const dtPolyRef ref = ag->corridor.getFirstPoly();
  unsigned char area = 0;
  if (!ref || dtStatusFailed(store.mesh->getPolyArea(ref, &area))) return -1;
  return area;
}

}  // namespace platform::navigation
