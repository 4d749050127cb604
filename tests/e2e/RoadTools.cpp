/*
 * Lets the bot find, follow and shoot people, change weapons, find cars and search the widget
 * tree. Approach walks in short stretches until NearestInSight sees someone, and ShootDead then
 * tracks a given person with the same AimPoint and sight test. CarsNear lists only cars for which
 * DoorOf finds a door, and WalkIntoDoor heads for that door. The timed loops measure unscaled
 * time, which moves on only as the bot steps, so each round has to step or walk. Targets kept
 * across steps are held as a Ref, since the object may be destroyed meanwhile.
 */
#include "tests/e2e/RoadTools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/player/Shooter.h"
#include "game/player/Weapon.h"
#include "game/population/ManAI.h"
#include "game/vehicles/MobileInputGet.h"
#include "game/world/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/AutoDriver.h"
#include "tests/e2e/Bot.h"

namespace e2e {

using namespace platform;
using game::population::ManAI;

namespace {

constexpr float kShootingRange = 70.0f;
constexpr float kLeadFrames = 2.0f;

// The line runs 5% past the point, one metre at a distance of 20, so that it does not stop just
// short of the collider. A wall in between is hit instead of the person and fails the parent test.
bool InSight(Bot& bot, const ManAI& man, const Vec3& point) {
  core::Transform* eye = bot.Eye();
  if (!eye) return false;
  auto hit = physics::Physics::Linecast(eye->position(), point + (point - eye->position()) * 0.05f);
  return hit && hit->transform && hit->transform->IsChildOf(man.transform());
}

// A living person of the kind asked for: police, or a bystander (never a
// shopkeeper, an idle extra, or someone who has turned on the player).
bool SoughtFor(const ManAI& man, bool police) {
  if (!man.IsAlive() || man.IsPolice != police || man.IsShopkeeper || man.IsIdle) return false;
  return police || !man.IsChasingPlayer();
}

}  // namespace

// Measured from the collider's bounds, so the point follows the person's actual size. With the top
// at 1.8 the head point is at 1.68; with a centre height and extents.y of 0.9 the body point is at
// 0.72. The fixed heights serve people without a collider.
Vec3 AimPoint(const ManAI& man, Aim aim) {
  auto* collider = man.gameObject().GetComponent<physics::Collider>();
  if (!collider) return man.transform().position() + Vec3(0, aim == Aim::Head ? 1.65f : 1.0f, 0);
  physics::Bounds b = collider->bounds();
  if (aim == Aim::Head) return Vec3(b.center.x, b.max().y - 0.12f, b.center.z);
  return b.center - Vec3(0, b.extents.y * 0.2f, 0);
}

ManAI* NearestInSight(Bot& bot, bool police, float range) {
  ManAI* best = nullptr;
  // Serves as both the range limit and the best distance so far. The distance is compared first,
  // so the sight line is cast only for someone nearer than the current best.
  float bestDistance = range;
  const Vec3 from = bot.BodyPosition();
  for (ManAI* man : bot.engine().FindObjectsOfType<ManAI>()) {
    if (!SoughtFor(*man, police)) continue;
    const float d = glm::length(man->transform().position() - from);
    if (d >= bestDistance || !InSight(bot, *man, AimPoint(*man, Aim::Body))) continue;
    best = man;
    bestDistance = d;
  }
  return best;
}

ManAI* Approach(Bot& bot, bool police, double seconds, float range) {
  const double end = bot.engine().time().unscaledTime + seconds;
  while (bot.engine().time().unscaledTime < end) {
    if (ManAI* man = NearestInSight(bot, police, range)) {
      bot.StopWalking();
      return man;
    }
    ManAI* nearest = nullptr;
    // This second search ignores range and sight: it only picks whom to walk towards.
    float best = 1e9f;
    for (ManAI* man : bot.engine().FindObjectsOfType<ManAI>()) {
      if (!SoughtFor(*man, police)) continue;
      const float d = glm::length(man->transform().position() - bot.BodyPosition());
      if (d < best) best = d, nearest = man;
    }
    if (!nearest && police) return nullptr;  // officers are sent, not met by chance
    if (!nearest) {
      bot.Step(10);
      continue;
    }
    // Walks for at most a second, then chooses again, because people move and someone else may
    // have come into sight.
    bot.WalkPathTo(nearest->transform().position(), 3.0f, 1.0);
    bot.Step();  // time moves on even when the walk had nothing to do (already close, out of sight)
  }
  return nullptr;
}

bool ShootDead(Bot& bot, ManAI& man, Aim aim, double seconds) {
  const core::Ref<ManAI> target = core::RefTo(&man);
  const double end = bot.engine().time().unscaledTime + seconds;
  while (bot.engine().time().unscaledTime < end) {
    // A destroyed target counts as dead. The button and the look drag are released here so that
    // neither carries over into the caller's next step.
    if (!target || !target->IsAlive()) {
      bot.FireUp();
      bot.EndLookDrag();
      return true;
    }
    // A wounded person may run: follow into range and sight.
    auto* gun = game::player::Shooter::instance() ? game::player::Shooter::instance()->CurrentGun.get() : nullptr;
    // Stays within 80% of the gun's range, capped at 70: a range of 50 gives 40, a range of 200
    // gives 70.
    const float reach = gun ? std::min(static_cast<float>(gun->range) * 0.8f, kShootingRange) : kShootingRange;
    const bool far = glm::length(target->transform().position() - bot.BodyPosition()) > reach;
    if (far || !InSight(bot, *target, AimPoint(*target, aim))) {
      bot.FireUp();
      // Closes to half the reach rather than just inside it, so a fleeing target does not leave it
      // again at once.
      bot.WalkPathTo(target->transform().position(), reach * 0.5f, 0.5);
      bot.Step();  // time moves on even when the walk had nothing to do
      continue;
    }
    // Lead a moving target by the frames until the shot leaves, and aim
    // within a hand's breadth of the point.
    auto* agent = target->gameObject().GetComponent<navigation::NavAgent>();
    // Scaled by timeScale because a person covers less ground per frame in slow motion: at 0.5 the
    // lead is halved.
    const Vec3 lead = agent ? agent->velocity() * (kLeadFrames * Bot::kFrame * bot.engine().time().timeScale)
                            : Vec3(0.0f);
    const Vec3 point = AimPoint(*target, aim) + lead;
    const float distance = std::max(1.0f, glm::length(point - bot.Eye()->position()));
    // The angle that 0.15 spans at this distance: about 0.86 degrees at 10. At 1 it would be 8.5
    // and is cut to 4; at 70 it would be 0.12 and is raised to 0.3, so the aim can still settle.
    const float tolerance = std::clamp(glm::degrees(std::atan(0.15f / distance)), 0.3f, 4.0f);
    // Hold fire while on target, as a player tracks with the button down.
    if (bot.AngleTo(point) <= tolerance) {
      if (!bot.input().MouseHeld(0)) bot.FireDown();
      if (std::getenv("E2E_TRACE_SHOTS")) {
        auto hit = physics::Physics::Raycast(bot.Eye()->position(), bot.Eye()->forward(), 100.0f);
        std::printf("on target at %.1f m: the ray meets %s (%s); health %d\n", distance,
                    hit && hit->transform ? hit->transform->gameObject().name().c_str() : "nothing",
                    hit && hit->transform ? hit->transform->gameObject().tag().c_str() : "-", target->health);
      }
    } else if (bot.input().MouseHeld(0)) {
      bot.FireUp();
    }
    const Vec3 to = point - bot.Eye()->position();
    const float yaw = glm::degrees(std::atan2(to.x, to.z));
    // Yaw is measured from +Z towards +X, and pitch is negative upwards: a point as far up as it
    // is ahead gives -45.
    const float pitch = -glm::degrees(std::atan2(to.y, std::sqrt(to.x * to.x + to.z * to.z)));
    if (!bot.SteerLook(yaw, pitch)) bot.Step();
  }
  bot.FireUp();
  bot.EndLookDrag();
  bot.Step();
  return !target || !target->IsAlive();
}

bool TakeUp(Bot& bot, bool grenade) {
  auto* shooter = game::player::Shooter::instance();
  if (!shooter) return false;
  auto fits = [&] {
    auto* gun = shooter->CurrentGun.get();
    if (!gun) return false;
    return grenade ? gun->type == game::player::Grenade
                   : gun->type != game::player::Grenade && gun->type != game::player::Hand;
  };
  // The weapon in hand is tested before each press, so one that already fits is kept. Nine presses
  // bound the search when nothing fits.
  for (int i = 0; i < 9 && !fits(); ++i) bot.Press(platform::input::KeyCode::E);
  bot.StepSeconds(0.5);  // the weapon comes up
  return fits();
}

std::vector<game::vehicles::MobileInputGet*> CarsNear(Bot& bot, bool parked, float range, bool asleep) {
  std::vector<std::pair<float, game::vehicles::MobileInputGet*>> found;
  const Vec3 from = bot.BodyPosition();
  for (auto* car : bot.engine().FindObjectsOfType<game::vehicles::MobileInputGet>(true)) {
    if (!asleep && !car->gameObject().activeInHierarchy()) continue;
    const bool hasDriver = car->gameObject().GetComponent<vehicle::AutoDriver>() != nullptr;
    // Drops cars with a driver when parked ones are wanted, and driverless ones otherwise.
    if (hasDriver == parked || !DoorOf(*car)) continue;
    const float d = glm::length(car->transform().position() - from);
    if (d <= range) found.emplace_back(d, car);
  }
  // Compares distances only, so a tie never falls back to ordering by pointer.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<game::vehicles::MobileInputGet*> out;
  for (auto& [d, car] : found) out.push_back(car);
  return out;
}

core::GameObject* DoorOf(game::vehicles::MobileInputGet& car) {
  // Looks at direct children only; a door nested deeper is not found.
  for (core::Transform* child : car.transform().children())
    if (child->gameObject().tag() == "CDoor") return &child->gameObject();
  return nullptr;
}

bool WalkIntoDoor(Bot& bot, game::vehicles::MobileInputGet& car, double seconds) {
  auto* gm = game::world::GameManager::Instance();
  if (!gm) return false;
  const core::Ref<game::vehicles::MobileInputGet> target = core::RefTo(&car);
  const double end = bot.engine().time().unscaledTime + seconds;
  while (bot.engine().time().unscaledTime < end && target) {
    if (gm->carToDrive.get() == target.get()) break;
    auto* door = DoorOf(*target);
    if (!door) return false;
    // Short walks with a fresh door position each round keep the bot on course if the car moves.
    bot.WalkTo(door->transform().position(), 0.2f, 0.25);
  }
  bot.StopWalking();
  bot.Step();
  // Checked again after the last step, so reaching the door just as time runs out still counts,
  // while another car's door does not.
  return target && gm->carToDrive.get() == target.get();
}

core::GameObject* FindUnder(core::GameObject* root, const std::string& name) {
  // A hidden object ends the search of its whole branch, so whatever is found is active in the
  // scene.
  if (!root || !root->activeInHierarchy()) return nullptr;
  if (root->name() == name) return root;
  for (core::Transform* child : root->transform().children())
    if (auto* found = FindUnder(&child->gameObject(), name)) return found;
  return nullptr;
}

std::string ShownWidgetNames(core::GameObject* root) {
  if (!root) return "(none)";
  std::string out;
  for (auto* rect : root->GetComponentsInChildren<ui::RectTransform>()) {
    if (!out.empty()) out += ", ";
    out += rect->gameObject().name();
  }
  return out;
}

}  // namespace e2e
