#include "tests/e2e/TrafficCatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "content/traffic/RouteLeader.h"
#include "game/vehicles/MobileInputGet.h"
#include "game/world/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/vehicle/AutoDriver.h"
#include "platform/vehicle/VehicleBody.h"
#include "tests/e2e/Bot.h"
#include "tests/e2e/RoadTools.h"

namespace e2e {

using platform::Vec3;
using platform::input::KeyCode;
using game::vehicles::MobileInputGet;
using content::traffic::RouteLeader;

namespace {

constexpr float kWalkSpeed = 3.5f;       // m/s, a little under the body's pace
constexpr float kMinAhead = 25.0f;       // metres of lane between the car and the spot
constexpr float kMaxAhead = 320.0f;      // metres of lane looked down
constexpr float kMaxWalk = 60.0f;        // metres the player goes to meet a car
constexpr float kCornerClearance = 9.0f; // metres kept from a bend, where cars leave the lane line
constexpr float kSample = 2.0f;          // metres between spots tried
constexpr float kStopsFor = 15.0f;       // metres: a car stops for a player this close in its lane

Vec3 Flat(Vec3 v) {
  v.y = 0.0f;
  return v;
}

struct Lane {
  float ahead = 0.0f;
  float side = 0.0f;
};

// Where the player stands relative to the car's nose line.
Lane PlayerFromCar(Bot& bot, const MobileInputGet& car) {
  Vec3 f = Flat(car.transform().forward());
  if (glm::length(f) < 1e-4f) return {};
  f = glm::normalize(f);
  const Vec3 o = Flat(bot.BodyPosition() - car.transform().position());
  const float ahead = glm::dot(o, f);
  return {ahead, glm::length(o - f * ahead)};
}

float Speed(const MobileInputGet& car) {
  auto* body = car.gameObject().GetComponent<platform::vehicle::VehicleBody>();
  return body ? body->speed() : 0.0f;
}

RouteLeader* LeaderOf(Bot& bot, const MobileInputGet& car) {
  for (auto* leader : bot.engine().FindObjectsOfType<RouteLeader>())
    if (leader->follower() == &car.transform()) return leader;
  return nullptr;
}

// True when the loop bends at point `i` (by more than about 20 degrees).
bool BendsAt(const RouteLeader& leader, size_t i) {
  const size_t n = leader.points.size();
  const Vec3 in = Flat(leader.points[i] - leader.points[(i + n - 1) % n]);
  const Vec3 out = Flat(leader.points[(i + 1) % n] - leader.points[i]);
  if (glm::length(in) < 1e-3f || glm::length(out) < 1e-3f) return false;
  return glm::dot(glm::normalize(in), glm::normalize(out)) < 0.94f;
}

struct Meeting {
  Vec3 spot{0.0f};
  double carSeconds = 0.0;  // until the car gets there at its pace
};

// The first spot down the car's lane, on a straight stretch, that the player
// reaches on foot well before the car does.
std::optional<Meeting> MeetingSpot(Bot& bot, const MobileInputGet& car, const RouteLeader& leader) {
  const size_t n = leader.points.size();
  if (n < 2) return std::nullopt;
  const float pace = 9.0f;  // cruising, slower round the corners
  const Vec3 me = bot.BodyPosition();
  Vec3 here = car.transform().position();
  float travelled = 0.0f;
  size_t next = static_cast<size_t>(leader.index) % n;
  for (size_t step = 0; step < n && travelled < kMaxAhead; ++step, next = (next + 1) % n) {
    const Vec3 to = leader.points[next];
    const float length = glm::length(Flat(to - here));
    const bool bendHere = BendsAt(leader, (next + n - 1) % n) && step > 0;
    const bool bendThere = BendsAt(leader, next);
    for (float s = 0.0f; s < length; s += kSample) {
      const float along = travelled + s;
      if (along < kMinAhead || (bendHere && s < kCornerClearance) || (bendThere && length - s < kCornerClearance))
        continue;
      const Vec3 spot = here + (to - here) * (s / length);
      if (glm::length(Flat(spot - me)) > kMaxWalk) continue;
      const double walk = glm::length(Flat(spot - me)) * 1.3 / kWalkSpeed + 1.5;
      const double drive = along / pace;
      if (walk < drive * 0.8) return Meeting{spot, drive};
    }
    travelled += length;
    here = to;
  }
  return std::nullopt;
}

bool SelfDriving(const MobileInputGet& car) {
  auto* driver = car.gameObject().GetComponent<platform::vehicle::AutoDriver>();
  return driver && driver->enabled() && car.gameObject().activeInHierarchy();
}

// A self-driving car standing still with the player close ahead in its lane.
MobileInputGet* StoppedForThePlayer(Bot& bot) {
  for (auto* car : CarsNear(bot, false, kStopsFor + 5.0f)) {
    if (!SelfDriving(*car) || Speed(*car) >= 0.5f) continue;
    const Lane lane = PlayerFromCar(bot, *car);
    if (lane.ahead > 0.0f && lane.ahead < kStopsFor && lane.side < 2.2f) return car;
  }
  return nullptr;
}

// From the front of a car that stopped for the player: round the nose on the
// door's side (not through the car), into the door, F.
bool GetInFromTheFront(Bot& bot, MobileInputGet& car) {
  auto* gm = game::world::GameManager::Instance();
  const Vec3 centre = car.transform().position();
  const Vec3 forward = glm::normalize(Flat(car.transform().forward()));
  Vec3 side = Flat(DoorOf(car)->transform().position() - centre);
  side = glm::length(side) > 1e-3f ? glm::normalize(side - forward * glm::dot(side, forward)) : Vec3(0.0f);
  if (glm::dot(bot.BodyPosition() - centre, side) < 1.0f) {
    // Up the lane to its nose first: the car waits while the player is close.
    bot.WalkTo(centre + forward * 5.0f, 0.6f, 5.0);
    const float across = glm::dot(bot.BodyPosition() - centre, side) < 0.0f ? -1.0f : 1.0f;
    bot.WalkTo(centre + forward * 3.4f + side * (2.6f * across), 0.5f, 4.0);
    bot.WalkTo(centre + forward * 3.4f + side * 2.6f, 0.5f, 4.0);
  }
  bot.WalkTo(DoorOf(car)->transform().position() + side * 1.2f, 0.6f, 4.0);
  if (std::getenv("E2E_TRACE_CARS")) {
    const Vec3 o = bot.BodyPosition() - car.transform().position();
    std::printf("  at the door side: %.1f ahead %.1f aside, car %.1f m/s moved %.1f\n", glm::dot(o, forward),
                glm::dot(o, side), Speed(car), glm::length(car.transform().position() - centre));
  }
  if (WalkIntoDoor(bot, car, 3.0) || gm->carToDrive.get() == &car) {
    bot.Press(KeyCode::F);
    return gm->InTheCar;
  }
  return false;
}

// Every few seconds: where the player and the traffic near them are.
void TraceTraffic(Bot& bot) {
  static double last = -10.0;
  const double now = bot.engine().time().unscaledTime;
  if (now - last < 3.0 && now >= last) return;
  last = now;
  const Vec3 me = bot.BodyPosition();
  std::printf("t=%.0f the player at (%.1f %.1f)\n", now, me.x, me.z);
  for (auto* c : CarsNear(bot, false, 120.0f, true)) {
    const Vec3 p = c->transform().position();
    std::printf("   %s (%.1f %.1f %.1f) %.1f m/s %s%s\n", c->gameObject().name().c_str(), p.x, p.y, p.z, Speed(*c),
                c->gameObject().activeInHierarchy() ? "on" : "off", SelfDriving(*c) ? ", self-driving" : "");
  }
}

}  // namespace

MobileInputGet* CatchATrafficCar(Bot& bot, double seconds) {
  const bool trace = std::getenv("E2E_TRACE_CARS") != nullptr;
  const double end = bot.engine().time().unscaledTime + seconds;
  while (bot.engine().time().unscaledTime < end) {
    bot.Step();  // every round moves time on, whatever the moves below do
    // The nearest car on the move whose lane the player can get onto first.
    MobileInputGet* chosen = nullptr;
    std::optional<Meeting> meeting;
    for (auto* car : CarsNear(bot, false, 90.0f)) {
      if (!SelfDriving(*car) || Speed(*car) < 2.0f) continue;
      RouteLeader* l = LeaderOf(bot, *car);
      if (!l) continue;
      if ((meeting = MeetingSpot(bot, *car, *l))) {
        chosen = car;
        break;
      }
    }
    if (!chosen) {
      if (trace) TraceTraffic(bot);
      // Far traffic stands still until the player comes near: head for it.
      auto all = CarsNear(bot, false, 400.0f, true);
      if (all.empty()) return nullptr;
      bot.WalkPathTo(all.front()->transform().position(), 15.0f, 1.0);
      continue;
    }
    const platform::core::Ref<MobileInputGet> car = platform::core::RefTo(chosen);
    if (trace)
      std::printf("meet %s (%.1f m/s) at (%.1f %.1f) in %.1f s\n", chosen->gameObject().name().c_str(), Speed(*chosen),
                  meeting->spot.x, meeting->spot.z, meeting->carSeconds);
    const double giveUp = bot.engine().time().unscaledTime + meeting->carSeconds + 10.0;
    bot.WalkPathTo(meeting->spot, 0.6f, meeting->carSeconds);
    // Stand in the lane, facing the car, until a car stops in front (this one,
    // or one that came first), or this one has gone by.
    MobileInputGet* waiting = nullptr;
    while (bot.engine().time().unscaledTime < giveUp && car && SelfDriving(*car)) {
      if (PlayerFromCar(bot, *car).ahead < 0.0f) break;  // it went by
      if ((waiting = StoppedForThePlayer(bot))) break;
      const Vec3 to = Flat(car->transform().position() - bot.BodyPosition());
      if (!bot.SteerLook(glm::degrees(std::atan2(to.x, to.z)), 0.0f)) bot.Step();
    }
    bot.EndLookDrag();
    if (trace && car) {
      const Lane lane = PlayerFromCar(bot, *car);
      std::printf("  %s: %.1f m ahead, %.1f aside, %.1f m/s\n",
                  waiting ? waiting->gameObject().name().c_str() : "missed", lane.ahead, lane.side, Speed(*car));
    }
    if (waiting && GetInFromTheFront(bot, *waiting)) return waiting;
  }
  return nullptr;
}

}  // namespace e2e
