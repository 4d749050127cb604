/*
 * Turns a fixed table of buttons into a tree of UI objects: a root that carries the DrivePad, one
 * child per table row with an Image and a PadButton, and an icon below each. Nothing links pad and
 * buttons explicitly; the DrivePad finds them by searching its children, so they must stay below
 * the root.
 */
#include "platform/vehicle/DrivePadBuilder.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Color.h"
#include "platform/ui/IconFactory.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/DrivePad.h"

namespace platform::vehicle {

namespace {

struct ButtonLayout {
  const char* name;
  PadControl control;
  Vec2 anchor;    // corner of the screen (and the button's pivot)
  Vec2 position;  // offset from that corner, reference units
  Vec2 size;
  ui::Color color;
  ui::Icon icon;
  float iconDegrees;  // about the view axis, counter-clockwise; the arrow points up at 0
};

// The offsets leave gaps between neighbours. Steer Left covers x 60 to 270 and Steer Right starts
// at 280; Brake ends at y 270 with Handbrake starting at 300, and Pedal ends at 340 with Boost
// starting at 350.
const ButtonLayout kButtons[] = {
    {"Steer Left",
     PadControl::SteerLeft,
     {0, 0},
     {60, 60},
     {210, 210},
     {0.85f, 0.88f, 0.95f, 0.45f},
     ui::Icon::Arrow,
     90},
    {"Steer Right",
     PadControl::SteerRight,
     {0, 0},
     {280, 60},
     {210, 210},
     {0.85f, 0.88f, 0.95f, 0.45f},
     ui::Icon::Arrow,
     -90},
    {"Pedal", PadControl::Pedal, {1, 0}, {-60, 60}, {190, 280}, {0.45f, 0.85f, 0.45f, 0.55f}, ui::Icon::Arrow, 0},
    {"Brake", PadControl::Brake, {1, 0}, {-260, 60}, {190, 210}, {0.90f, 0.40f, 0.35f, 0.55f}, ui::Icon::Arrow, 180},
    {"Handbrake",
     PadControl::Handbrake,
     {1, 0},
     {-260, 300},
     {170, 170},
     {0.95f, 0.75f, 0.30f, 0.55f},
     ui::Icon::Pause,
     0},
    {"Boost", PadControl::Boost, {1, 0}, {-60, 350}, {180, 180}, {0.35f, 0.65f, 1.00f, 0.60f}, ui::Icon::Star, 0},
};

}  // namespace

DrivePad& BuildDrivePad(core::Transform& parent) {
  core::GameObject& root = core::GameObject::Create("Drive Pad", &parent);
  auto& rt = root.AddComponent<ui::RectTransform>();
  // Stretched over the whole parent with no extra size, so the corner anchors of the buttons are
  // the parent's corners.
  rt.SetAnchors(Vec2(0, 0), Vec2(1, 1));
  rt.sizeDelta = Vec2(0, 0);
  auto& pad = root.AddComponent<DrivePad>();
  for (const ButtonLayout& layout : kButtons) {
    core::GameObject& b = core::GameObject::Create(layout.name, &root.transform());
    auto& brt = b.AddComponent<ui::RectTransform>();
    brt.SetAnchors(layout.anchor, layout.anchor);
    brt.pivot = layout.anchor;
    brt.anchoredPosition = layout.position;
    brt.sizeDelta = layout.size;
    auto& image = b.AddComponent<ui::Image>();
    image.color = layout.color;
    b.AddComponent<PadButton>().control = layout.control;
    core::GameObject& icon = core::GameObject::Create("Icon", &b.transform());
    auto& irt = icon.AddComponent<ui::RectTransform>();
    // Sized by the shorter side so that it fits: the 190 by 280 pedal gets an icon of 104.5.
    float side = std::min(layout.size.x, layout.size.y) * 0.55f;
    irt.sizeDelta = Vec2(side, side);
    icon.transform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, layout.iconDegrees));
    auto& picture = icon.AddComponent<ui::Image>();
    picture.sprite = ui::IconFactory::Get(layout.icon, 128);
    picture.color = ui::Color{1.0f, 1.0f, 1.0f, 0.85f};
    // Keeps the icon out of pointer hits, leaving the button's own Image to take them.
    picture.raycastTarget = false;
  }
  return pad;
}

}  // namespace platform::vehicle
