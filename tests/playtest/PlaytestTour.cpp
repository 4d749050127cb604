// A play-through for a person to look at: the bot plays the first minutes of
// the city with a real GL window (hidden) and keeps a picture of each stop,
// printing what a player would feel (walking pace, car speed, police
// arrival) and every log line that reads like a fault. Not a test: run it,
// then look at the pictures.
//
//   playtest_tour <picture folder> [seed]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/FrameBridges.h"
#include "game/economy/Bank.h"
#include "game/population/ManAI.h"
#include "game/vehicles/MobileInputGet.h"
#include "game/world/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/vehicle/VehicleBody.h"
#include "tests/e2e/Bot.h"
#include "tests/e2e/RoadTools.h"

namespace {

using platform::Vec3;
using platform::input::KeyCode;
namespace fs = std::filesystem;

// Borrows the bot, renderer and window, which are owned elsewhere and must outlive it. The window
// is attached only while a picture is taken, so the long stretches of play between stops run
// without it.
struct Tour {
  e2e::Bot* bot = nullptr;
  platform::render::RenderSystem* render = nullptr;
  platform::render::Window* window = nullptr;
  fs::path folder;

  void Draw(bool on) { render->AttachWindow(on ? window : nullptr); }
  void Shot(const std::string& name) {
    Draw(true);
    // These steps run with the window attached and before the save. They also move the game on, so
    // a key held down across a shot keeps acting.
    bot->Step(2);
    const std::string path = (folder / (name + ".png")).string();
    render->SaveScreenshot(path);
    Draw(false);
    const Vec3 p = bot->BodyPosition();
    std::printf("shot %-14s body (%.1f %.1f %.1f)\n", name.c_str(), p.x, p.y, p.z);
  }
  // Turns the view to a compass yaw (degrees) at eye height.
  void Face(float yawDeg, float pitchDeg = 0) {
    // Steers until SteerLook reports nothing left to do, with one step after each nudge. The cap
    // of 240 steps keeps an angle that is never reached from hanging the tour; the drag is ended
    // either way.
    for (int i = 0; i < 240; ++i) {
      if (!bot->SteerLook(yawDeg, pitchDeg)) break;
      bot->Step();
    }
    bot->EndLookDrag();
  }
};

game::world::GameManager* Gm() { return game::world::GameManager::Instance(); }

// Ground height below a point (the static world on layer 0), or NaN.
float GroundBelow(const Vec3& p) {
  // The ray starts 2 m above the point and is 10 m long, so it covers 2 m above to 8 m below: for
  // p.y = 5 it runs from 7 down to -3. Starting above lets a body that has sunk a little still
  // find the surface over it.
  auto hit = platform::physics::Physics::Raycast(p + Vec3(0, 2.0f, 0), Vec3(0, -1, 0), 10.0f,
                                                 platform::physics::LayerMask::Bit(0));
  return hit ? hit->point.y : NAN;
}
// Touching one collider on layer 3 is enough, so the caller's radius decides how near a wall still
// counts as free.
bool InsideBuilding(const Vec3& p, float r) {
  return !platform::physics::Physics::OverlapSphere(p, r, platform::physics::LayerMask::Bit(3)).empty();
}

// People and cars that stand in walls, float or sink.
void CheckPlacement(e2e::Bot& bot, const char* when) {
  // People and cars share the count of odd ones, and it goes on after printing stops. With 15 odd
  // people, 12 are printed, and the cars then start at 16 and print up to 24, which is nine more
  // lines.
  int people = 0, cars = 0, bad = 0;
  for (auto* man : bot.engine().FindObjectsOfType<game::population::ManAI>()) {
    if (!man->IsAlive()) continue;
    ++people;
    const Vec3 p = man->transform().position();
    const float g = GroundBelow(p);
    // The probe sits 1 m above the feet and is small, so standing close to a wall does not count
    // as being in it.
    const bool wall = InsideBuilding(p + Vec3(0, 1.0f, 0), 0.15f);
    // The NaN test has to be explicit: comparisons with NaN are false, so a person with no ground
    // below would otherwise pass the height check.
    if (wall || std::isnan(g) || std::fabs(p.y - g) > 0.25f) {
      if (++bad <= 12)
        std::printf("  %s: person %s at (%.1f %.1f %.1f) ground %.2f%s\n", when, man->gameObject().name().c_str(), p.x,
                    p.y, p.z, g, wall ? " IN A WALL" : "");
    }
  }
  for (auto* car : bot.engine().FindObjectsOfType<platform::vehicle::VehicleBody>()) {
    ++cars;
    const Vec3 p = car->transform().position();
    const float g = GroundBelow(p);
    // Offset along the car's own up axis, so the probe stays in the body when the car is tilted or
    // on its roof.
    const bool wall = InsideBuilding(p + car->transform().up() * 0.8f, 0.6f);
    // The band is lopsided: with ground at 10, a car origin from 9.7 to 11.2 passes.
    if (wall || std::isnan(g) || p.y - g > 1.2f || p.y < g - 0.3f) {
      if (++bad <= 24)
        std::printf("  %s: car %s at (%.1f %.1f %.1f) ground %.2f%s\n", when, car->gameObject().name().c_str(), p.x,
                    p.y, p.z, g, wall ? " IN A WALL" : "");
    }
  }
  std::printf("placement %s: %d people, %d cars, %d odd\n", when, people, cars, bad);
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path folder = argc > 1 ? argv[1] : "playtest";
  const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  fs::create_directories(folder);
  // The folder is named after the seed and emptied first, so no saves from an earlier run change
  // this one. Runs at the same time need different seeds.
  const fs::path data = fs::temp_directory_path() / ("playtest_data_" + std::to_string(seed));
  fs::remove_all(data);
  fs::create_directories(data);

  std::vector<std::string> lines;
  // Started before the window and the bot, so that log lines from their start-up reach the report
  // at the end.
  platform::core::LogCapture capture;

  platform::render::WindowOptions wo;
  wo.hidden = true;
  wo.vsync = false;
  auto window = platform::render::Window::Create("playtest", 960, 540, wo);
  // Having no window is the one problem that ends the run with a failing exit code. Later faults
  // are printed and the tour goes on to the next stop.
  if (!window) {
    std::printf("no display\n");
    return 1;
  }
  e2e::BotOptions bo;
  bo.dataDir = data.string();
  bo.seed = seed;
  bo.width = 960;
  bo.height = 540;
  e2e::Bot bot(bo);
  // Set once the bot has its data folder and before it is driven to the menu.
  platform::core::Prefs::SetInt("SC", 1);
  platform::core::Prefs::SetInt("MyMoney", 3000);
  platform::core::Prefs::Save();
  // Filled by position, so these values must follow the order of Tour's fields.
  Tour tour{&bot, &bot.engine().System<platform::render::RenderSystem>(), window.get(), folder};
  bot.engine().System<app::OverlayFeed>();
  if (!bot.ReachMenu()) std::printf("FAULT: no menu\n");
  bot.StepSeconds(1.0);
  tour.Shot("menu");
  bot.Tap("PlayButton");
  bot.StepSeconds(1.0);
  tour.Shot("loading");
  // The second wait starts only if the scene was reached, so a failure of either one prints the
  // same line.
  if (!bot.WaitForScene(3, 10.0) || !bot.LoadingScreenGone(6.0)) std::printf("FAULT: could not enter the city\n");
  bot.StepSeconds(1.0);
  CheckPlacement(bot, "start");

  // Look around where the player starts.
  const char* names[] = {"start_n", "start_e", "start_s", "start_w"};
  // Yaw goes 0, 90, 180, 270, in step with the names.
  for (int i = 0; i < 4; ++i) {
    tour.Face(90.0f * i);
    tour.Shot(names[i]);
  }
  // Positive pitch looks down and negative looks up.
  tour.Face(0, 40);
  tour.Shot("start_down");
  tour.Face(0, -30);
  tour.Shot("start_up");

  // Walking pace.
  {
    // The extra ten steps let the walker come to rest. Only the level distance counts, over the 2
    // s the key was held: 6 m prints as 3.00 m/s, and a slope adds nothing.
    const Vec3 a = bot.BodyPosition();
    bot.Hold(KeyCode::W, 2.0);
    bot.Step(10);
    const Vec3 b = bot.BodyPosition();
    std::printf("walk: %.2f m/s\n", glm::length(glm::vec2(b.x - a.x, b.z - a.z)) / 2.0f);
  }

  // A parked car: walk up, look at it, get in, drive, get out.
  auto cars = e2e::CarsNear(bot, true, 250.0f, true);
  std::printf("parked cars near: %zu\n", cars.size());
  if (!cars.empty()) {
    auto* car = cars.front();
    const Vec3 cp = car->transform().position();
    std::printf("car %s at (%.1f %.1f %.1f)\n", car->gameObject().name().c_str(), cp.x, cp.y, cp.z);
    // The approach has two stages: stop 7 m off so the whole car can be pictured, then go close to
    // the door and into it, since F comes next.
    if (!bot.WalkPathTo(cp, 7.0f, 90.0)) std::printf("FAULT: could not walk to the car\n");
    bot.LookAt(cp);
    tour.Shot("car_outside");
    if (auto* door = e2e::DoorOf(*car)) {
      bot.WalkPathTo(door->transform().position(), 2.5f, 30.0);
      if (!e2e::WalkIntoDoor(bot, *car, 10.0)) std::printf("FAULT: no door\n");
    }
    bot.Press(KeyCode::F);
    // Prints 0 both when the player is still outside and when there is no game manager.
    std::printf("in the car: %d\n", Gm() && Gm()->InTheCar);
    tour.Shot("car_in");
    // Start of the measured drive. W stays down through the picture between the two halves, and
    // the result is the straight line from start to end, so a curved path reads shorter than it
    // was.
    const Vec3 s = car->transform().position();
    bot.KeyDown(KeyCode::W);
    bot.StepSeconds(2.0);
    tour.Shot("car_drive");
    bot.StepSeconds(2.0);
    bot.KeyUp(KeyCode::W);
    const Vec3 e = car->transform().position();
    std::printf("car: %.1f m in 4 s\n", glm::length(e - s));
    // On the desktop A tilts the virtual accelerometer half a g to the left.
    auto heading = [&] {
      // Zero is along +z and 90 along +x. The range ends at 180 either way, so a printed 170 ->
      // -170 is a turn of 20 degrees, not 340.
      const Vec3 f = car->transform().forward();
      return glm::degrees(std::atan2(f.x, f.z));
    };
    const float h0 = heading();
    bot.KeyDown(KeyCode::W);
    bot.input().SetAcceleration(Vec3(-0.5f, 0, 0));
    bot.StepSeconds(1.2);
    tour.Shot("car_turn");
    bot.StepSeconds(0.8);
    // Levels the tilt again, so the braking that follows is not steered.
    bot.input().SetAcceleration(Vec3(0.0f));
    bot.KeyUp(KeyCode::W);
    std::printf("car: heading %.0f -> %.0f after 2 s of left tilt\n", h0, heading());
    bot.Hold(KeyCode::S, 1.0);
    tour.Shot("car_braking");
    // Space and a second of waiting slow the car further before F is pressed to get out.
    bot.Hold(KeyCode::Space, 2.0);
    bot.StepSeconds(1.0);
    bot.Press(KeyCode::F);
    bot.Step(10);
    std::printf("out of the car: %d\n", Gm() && !Gm()->InTheCar);
    tour.Shot("car_left");
  }

  // A fight: shoot a bystander, the police come.
  if (e2e::TakeUp(bot, false)) {
    if (auto* man = e2e::Approach(bot, false, 40.0)) {
      bot.LookAt(e2e::AimPoint(*man, e2e::Aim::Body));
      tour.Shot("aim_person");
      // Aim, a short burst, again, for at most 20 s (every step advances time).
      const platform::core::Ref<game::population::ManAI> target = platform::core::RefTo(man);
      // The target is tested before each use because the person may be destroyed while the bot
      // steps; the raw pointer is not touched again after this point.
      for (int tries = 0; tries < 40 && target && target->IsAlive(); ++tries) {
        bot.LookAt(e2e::AimPoint(*target, e2e::Aim::Body), 1.0f, 0.3);
        bot.HoldFire(0.2);
      }
      // Lets go of the trigger and the look drag however the loop ended, so neither carries over
      // into the pictures and walks below.
      bot.FireUp();
      bot.EndLookDrag();
      // A person already removed from the world counts as dead.
      std::printf("person dead: %d\n", !target || !target->IsAlive());
      bot.StepSeconds(0.5);
      tour.Shot("dead_person");
      // The cash the dead drop: walk up, look down at it, take it with F.
      bot.StepSeconds(2.0);
      auto money = bot.engine().FindObjectsWithTag("Money");
      std::printf("cash pickups: %zu\n", money.size());
      if (!money.empty()) {
        const Vec3 m = money.back()->transform().position();
        std::printf("cash at (%.2f %.2f %.2f), ground %.2f\n", m.x, m.y, m.z, GroundBelow(m));
        bot.WalkPathTo(m, 1.6f, 20.0);
        bot.LookAt(m, 0.5f);
        bot.Step(12);
        tour.Shot("cash");
        // -1 means there is no bank, which keeps that case apart from an empty account.
        const int before = game::economy::Bank::Instance() ? game::economy::Bank::Instance()->MyMoney : -1;
        bot.Press(KeyCode::F);
        bot.Step(10);
        const int after = game::economy::Bank::Instance() ? game::economy::Bank::Instance()->MyMoney : -1;
        std::printf("cash left after F: %zu, money %d -> %d\n", bot.engine().FindObjectsWithTag("Money").size(),
                    before, after);
      }
      // Waits up to 60 s in half-second steps. The loop condition also stores the officer it
      // finds, so afterwards a null cop means the time ran out.
      double t = 0;
      game::population::ManAI* cop = nullptr;
      while (t < 60.0 && !(cop = e2e::NearestInSight(bot, true, 40.0f))) {
        bot.StepSeconds(0.5);
        t += 0.5;
        // Halves add up exactly in a double, so this holds once every ten rounds, at 5, 10, 15 s
        // and so on.
        if (std::fmod(t, 5.0) < 0.01) {
          // A printed distance of 1e9 means no living police were found.
          float nearest = 1e9f;
          int n = 0;
          for (auto* man : bot.engine().FindObjectsOfType<game::population::ManAI>(true))
            if (man->IsPolice && man->IsAlive()) {
              ++n;
              nearest = std::min(nearest, glm::length(man->transform().position() - bot.BodyPosition()));
            }
          std::printf("  t %.0f s: %d police, nearest %.0f m\n", t, n, nearest);
        }
      }
      std::printf("wanted %d, police in sight after %.1f s: %d\n", Gm() ? Gm()->wantedLevelNow() : -1, t,
                  cop != nullptr);
      if (cop) {
        bot.LookAt(e2e::AimPoint(*cop, e2e::Aim::Body));
        tour.Shot("police");
      }
    }
  } else {
    std::printf("FAULT: no gun\n");
  }

  CheckPlacement(bot, "after the fight");

  // The panels a player opens in the first minutes.
  bot.Press(KeyCode::M);
  bot.Step(5);
  tour.Shot("map");
  // The same key closes the panel again. Each panel is closed before the next key, so the pictures
  // do not show one over another.
  bot.Press(KeyCode::M);
  bot.Step(5);
  bot.Press(KeyCode::P);
  bot.StepSeconds(1.0);
  tour.Shot("phone");
  bot.Press(KeyCode::P);
  bot.StepSeconds(1.0);
  bot.Press(KeyCode::H);
  bot.StepSeconds(1.0);
  tour.Shot("tutorial");
  bot.Press(KeyCode::H);
  bot.StepSeconds(1.0);
  bot.Press(KeyCode::Escape);
  bot.StepSeconds(0.5);
  tour.Shot("pause");
  bot.Press(KeyCode::Escape);
  bot.StepSeconds(0.5);

  // The gun shop's displays.
  auto displays = bot.engine().FindObjectsWithTag("WPN");
  std::printf("gun displays: %zu\n", displays.size());
  if (!displays.empty()) {
    const Vec3 d = displays.front()->transform().position();
    // A failed walk is only reported; the picture is still taken from wherever the player ended
    // up.
    if (!bot.WalkPathTo(d, 2.5f, 120.0)) std::printf("FAULT: could not reach the shop\n");
    bot.LookAt(d);
    tour.Shot("shop");
  }

  std::printf("--- log lines that look like faults ---\n");
  for (const auto& l : capture.lines()) {
    // The search runs on a lower-case copy, so "Error" is found too, while the line is printed as
    // logged. It stops at the first word found, so "Error: file missing" appears once.
    std::string low = l;
    std::transform(low.begin(), low.end(), low.begin(), ::tolower);
    for (const char* w : {"error", "fail", "cannot", "missing", "not found", "invalid", "unknown", "warn"})
      if (low.find(w) != std::string::npos) {
        std::printf("%s\n", l.c_str());
        break;
      }
  }
  // Leaves the renderer without a window before main's locals go, the bot first and the window
  // after it.
  tour.render->AttachWindow(nullptr);
  return 0;
}
