// What the page and its browser test may read from the running game, the way
// the end-to-end bot reads it natively: the active scene, where a named
// widget is on the canvas, whether a named toggle is on, where a named
// object stands and which way it faces, where the objects of a tag stand,
// where the car the player drives stands and which way it faces,
// and the game's clock (game seconds and frames), by which the test judges
// its waits: a page beside a loaded machine gets few frames a second, and
// the game's time then runs slower than the wall clock. Exported to
// JavaScript (Module._citygame_*); read only, and only in the browser build.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "game/vehicles/MobileInputGet.h"
#include "game/world/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

namespace {

std::string gAnswer;

// "x y z fx fy fz rx ry rz": position, forward and right of the object.
std::string Pose(const platform::core::GameObject& object) {
  const auto& t = object.transform();
  auto p = t.position();
  auto f = t.forward();
  auto r = t.right();
  char text[192];
  std::snprintf(text, sizeof text, "%.3f %.3f %.3f %.4f %.4f %.4f %.4f %.4f %.4f", p.x, p.y, p.z, f.x, f.y, f.z, r.x,
                r.y, r.z);
  return text;
}

const char* Answer(std::string text) {
  gAnswer = std::move(text);
  return gAnswer.c_str();
}

platform::core::GameObject* FindActive(const char* name) {
  if (!platform::core::Engine::HasCurrent() || !name) return nullptr;
  return platform::core::Engine::Current().Find(name);
}

}  // namespace

extern "C" {

// The build index of the active scene, -1 before the first one.
EMSCRIPTEN_KEEPALIVE int citygame_scene_index() {
  if (!platform::core::Engine::HasCurrent()) return -1;
  return platform::core::Engine::Current().activeSceneIndex();
}

// "x y width height" of the active widget in canvas pixels (origin top left),
// or "" when no active widget has that name.
EMSCRIPTEN_KEEPALIVE const char* citygame_widget_rect(const char* name) {
  auto* object = FindActive(name);
  auto* rect = object ? object->GetComponent<platform::ui::RectTransform>() : nullptr;
  if (!rect) return Answer("");
  auto r = rect->screenRect();
  char text[96];
  std::snprintf(text, sizeof text, "%.1f %.1f %.1f %.1f", r.x, r.y, r.width, r.height);
  return Answer(text);
}

// 1 or 0 for the active toggle of that name, -1 when there is none.
EMSCRIPTEN_KEEPALIVE int citygame_toggle_on(const char* name) {
  auto* object = FindActive(name);
  auto* toggle = object ? object->GetComponent<platform::ui::Toggle>() : nullptr;
  if (!toggle) return -1;
  return toggle->isOn() ? 1 : 0;
}

// "x y z" of the active object's world position, or "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* citygame_object_position(const char* name) {
  auto* object = FindActive(name);
  if (!object) return Answer("");
  auto p = object->transform().position();
  char text[96];
  std::snprintf(text, sizeof text, "%.3f %.3f %.3f", p.x, p.y, p.z);
  return Answer(text);
}

// The active object's pose, "x y z fx fy fz rx ry rz" (position, forward,
// right), or "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* citygame_object_pose(const char* name) {
  auto* object = FindActive(name);
  return Answer(object ? Pose(*object) : "");
}

// The poses of every active object with that tag, separated by ";" ("" when
// there is none).
EMSCRIPTEN_KEEPALIVE const char* citygame_tagged_poses(const char* tag) {
  if (!platform::core::Engine::HasCurrent() || !tag) return Answer("");
  std::string text;
  for (auto* object : platform::core::Engine::Current().FindObjectsWithTag(tag)) {
    if (!text.empty()) text += ';';
    text += Pose(*object);
  }
  return Answer(std::move(text));
}

// Seconds of game time since the start: scaled by the game's time scale (slow
// motion), standing still while the game is paused; -1 before the first scene.
EMSCRIPTEN_KEEPALIVE double citygame_game_seconds() {
  if (!platform::core::Engine::HasCurrent()) return -1;
  return platform::core::Engine::Current().time().time;
}

// Frames the game has run since the start; -1 before the first scene.
EMSCRIPTEN_KEEPALIVE double citygame_frame_count() {
  if (!platform::core::Engine::HasCurrent()) return -1;
  return static_cast<double>(platform::core::Engine::Current().time().frameCount);
}

// The pose of the car the player drives ("x y z fx fy fz rx ry rz", as
// citygame_object_pose), or "" while the player is on foot.
EMSCRIPTEN_KEEPALIVE const char* citygame_driven_car_pose() {
  auto* world = game::world::GameManager::Instance();
  auto* car = world && world->InTheCar ? world->carToDrive.get() : nullptr;
  return Answer(car ? Pose(car->gameObject()) : "");
}
}
