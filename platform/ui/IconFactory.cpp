/*
 * Describes each icon as a signed distance, negative inside, built by joining and cutting circles,
 * boxes, segments and polygons. Get looks in a process-wide cache by icon and size; on a miss it
 * passes Distance as a callback to Shapes and keeps the resulting picture for later callers. Enum
 * values index the name table, so a new icon needs its enum entry, its name at the same position,
 * a higher count and a case in Distance.
 */
#include "platform/ui/IconFactory.h"

#include "platform/ui/ShapeSdf.h"
#include "platform/ui/Shapes.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>

namespace platform::ui {

namespace {

using namespace sdf;

constexpr std::array<std::string_view, IconFactory::kIconCount> kNames{"circle",  "ring",    "arrow",    "star", "gear",
                                                                       "phone",   "map-pin", "pause",    "car",  "gun",
                                                                       "grenade", "fist",    "crosshair"};

float StarShape(Vec2 p) {
  std::vector<Vec2> pts;
  for (int k = 0; k < 10; ++k) {
    float r = (k % 2 == 0) ? 0.95f : 0.40f;
    // Corners alternate between the outer and inner radius every 36 degrees, beginning straight
    // up: k = 0 lands at (0, 0.9) after the shift of 0.05, and k = 5 at (0, -0.45).
    float a = (90.0f + 36.0f * k) * kDegToRad;
    pts.emplace_back(r * std::cos(a), r * std::sin(a) - 0.05f);
  }
  return Polygon(p, pts);
}

float GearShape(Vec2 p) {
  float d = Circle(p, {0, 0}, 0.62f);
  // Turning the sample point instead of the box lets one tooth, placed at the top, serve for all
  // eight.
  for (int k = 0; k < 8; ++k) d = Unite(d, Box(Rotate(p, -45.0f * k), {0, 0.74f}, {0.15f, 0.2f}, 0.04f));
  return Subtract(d, Circle(p, {0, 0}, 0.26f));
}

float PhoneShape(Vec2 p) {
  float body = Box(p, {0, 0}, {0.48f, 0.9f}, 0.14f);
  float screen = Box(p, {0, 0.07f}, {0.37f, 0.64f}, 0.03f);
  float button = Circle(p, {0, -0.78f}, 0.07f);
  return Subtract(Subtract(body, screen), button);
}

float MapPinShape(Vec2 p) {
  float head = Circle(p, {0, 0.32f}, 0.56f);
  // The tip's upper corners lie about 0.55 from the head's centre, just inside its radius of 0.56,
  // so the two outlines join without a step.
  float tip = Polygon(p, {{-0.48f, 0.05f}, {0.48f, 0.05f}, {0, -0.95f}});
  return Subtract(Unite(head, tip), Circle(p, {0, 0.32f}, 0.22f));
}

float PauseShape(Vec2 p) {
  return Unite(Box(p, {-0.32f, 0}, {0.17f, 0.72f}, 0.05f), Box(p, {0.32f, 0}, {0.17f, 0.72f}, 0.05f));
}

float CarShape(Vec2 p) {
  float body = Box(p, {0, -0.12f}, {0.92f, 0.24f}, 0.12f);
  float cabin = Polygon(p, {{-0.55f, 0.08f}, {-0.32f, 0.52f}, {0.34f, 0.52f}, {0.62f, 0.08f}});
  float window = Polygon(p, {{-0.42f, 0.16f}, {-0.27f, 0.43f}, {0.29f, 0.43f}, {0.47f, 0.16f}});
  float shape = Unite(body, Subtract(cabin, window));
  float wells = Unite(Circle(p, {-0.52f, -0.38f}, 0.27f), Circle(p, {0.55f, -0.38f}, 0.27f));
  shape = Subtract(shape, wells);
  // The wheels join after the wells are cut. Added earlier they would be cut away too, since each
  // is smaller than its well (0.2 against 0.27).
  return Unite({shape, Circle(p, {-0.52f, -0.38f}, 0.2f), Circle(p, {0.55f, -0.38f}, 0.2f)});
}

float GunShape(Vec2 p) {
  float slide = Box(p, {0.08f, 0.42f}, {0.82f, 0.15f}, 0.03f);
  float sight = Box(p, {0.82f, 0.6f}, {0.04f, 0.05f});
  float frame = Box(p, {0.0f, 0.2f}, {0.62f, 0.09f}, 0.02f);
  float grip = Polygon(p, {{-0.66f, 0.22f}, {-0.26f, 0.22f}, {-0.38f, -0.82f}, {-0.8f, -0.82f}});
  // The term p.y - 0.15 is negative below that height, so the intersection keeps only the lower
  // part of the ring.
  float guard = Intersect(Shell(Circle(p, {-0.04f, 0.02f}, 0.2f), 0.045f), p.y - 0.15f);
  float trigger = Segment(p, {-0.06f, 0.12f}, {-0.1f, -0.04f}, 0.04f);
  return Unite({slide, sight, frame, grip, guard, trigger});
}

float GrenadeShape(Vec2 p) {
  // Scaling y by 0.9 before measuring makes the body taller than wide: 0.6 to each side, but 0.6 /
  // 0.9 = 0.67 up and down. Away from the outline the value is then only roughly a distance.
  Vec2 q(p.x, (p.y + 0.18f) * 0.9f);
  float body = glm::length(q) - 0.6f;
  float grooves = Unite(Box(p, {0, -0.18f}, {0.7f, 0.025f}), Box(p, {0, -0.18f}, {0.025f, 0.7f}));
  body = Subtract(body, grooves);
  float cap = Box(p, {0, 0.55f}, {0.2f, 0.1f}, 0.03f);
  float lever = Segment(p, {0.12f, 0.62f}, {0.48f, 0.2f}, 0.05f);
  float pin = Shell(Circle(p, {-0.3f, 0.72f}, 0.15f), 0.04f);
  return Unite({body, cap, lever, pin});
}

float FistShape(Vec2 p) {
  float hand = Box(p, {0.05f, 0.05f}, {0.58f, 0.52f}, 0.24f);
  // The slots start at 0.6, above the hand's top edge at 0.57, so they stay open at the top.
  for (float x : {-0.22f, 0.08f, 0.36f}) hand = Subtract(hand, Segment(p, {x, 0.6f}, {x, 0.12f}, 0.025f));
  float thumb = Segment(p, {-0.62f, 0.1f}, {0.1f, -0.2f}, 0.16f);
  float wrist = Box(p, {0.05f, -0.72f}, {0.4f, 0.2f}, 0.06f);
  return Unite({hand, thumb, wrist});
}

float CrosshairShape(Vec2 p) {
  float ring = Shell(Circle(p, {0, 0}, 0.55f), 0.06f);
  float arms = Unite({Segment(p, {0, 0.28f}, {0, 0.95f}, 0.06f), Segment(p, {0, -0.28f}, {0, -0.95f}, 0.06f),
                      Segment(p, {0.28f, 0}, {0.95f, 0}, 0.06f), Segment(p, {-0.28f, 0}, {-0.95f, 0}, 0.06f)});
  return Unite({ring, arms, Circle(p, {0, 0}, 0.07f)});
}

float ArrowShape(Vec2 p) {
  float head = Polygon(p, {{0, 0.92f}, {0.65f, 0.18f}, {-0.65f, 0.18f}});
  float shaft = Box(p, {0, -0.36f}, {0.22f, 0.56f}, 0.04f);
  return Unite(head, shaft);
}

}  // namespace

float IconFactory::Distance(Icon icon, float px, float py) {
  Vec2 p(px, py);
  switch (icon) {
    case Icon::Circle:
      return Circle(p, {0, 0}, 0.9f);
    case Icon::Ring:
      return Shell(Circle(p, {0, 0}, 0.75f), 0.15f);
    case Icon::Arrow:
      return ArrowShape(p);
    case Icon::Star:
      return StarShape(p);
    case Icon::Gear:
      return GearShape(p);
    case Icon::Phone:
      return PhoneShape(p);
    case Icon::MapPin:
      return MapPinShape(p);
    case Icon::Pause:
      return PauseShape(p);
    case Icon::Car:
      return CarShape(p);
    case Icon::Gun:
      return GunShape(p);
    case Icon::Grenade:
      return GrenadeShape(p);
    case Icon::Fist:
      return FistShape(p);
    case Icon::Crosshair:
      return CrosshairShape(p);
  }
  // A value outside the enum counts as outside the shape at every point.
  return 1.0f;
}

core::ImagePtr IconFactory::Get(Icon icon, int size) {
  static std::map<std::pair<int, int>, core::ImagePtr> cache;
  // Clamped before the key is made, so requests for 2000 and 1024 share one picture.
  size = std::clamp(size, 8, 1024);
  auto key = std::make_pair(static_cast<int>(icon), size);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  auto img = Shapes::FromUnitDistance("icon-" + std::string(Name(icon)) + "-" + std::to_string(size), size,
                                      [icon](Vec2 p) { return Distance(icon, p.x, p.y); });
  cache.emplace(key, img);
  return img;
}

std::string_view IconFactory::Name(Icon icon) {
  int i = static_cast<int>(icon);
  return (i >= 0 && i < kIconCount) ? kNames[i] : std::string_view("unknown");
}

std::optional<Icon> IconFactory::FromName(std::string_view name) {
  for (int i = 0; i < kIconCount; ++i)
    if (kNames[i] == name) return static_cast<Icon>(i);
  return std::nullopt;
}

}  // namespace platform::ui
