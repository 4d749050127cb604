#include "game/ui/HudArrangement.h"

#include <algorithm>

namespace game::ui {

using platform::Vec2;

namespace {

constexpr Vec2 kTopLeft{0.0f, 1.0f}, kTopRight{1.0f, 1.0f}, kBottom{0.5f, 0.0f}, kCentre{0.5f, 0.5f};

}  // namespace

const std::vector<HudWidget>& HudArrangement::Widgets() {
  // The places content/hud builds them at; the display's overlap test holds
  // the two to each other. Compact: the minimap in the top corner, the
  // health bar and the tutorial button beside it, the menu buttons' row
  // under them; the pickup buttons (only one shows at a time: the one for
  // what is in view) and the drive button lower, between the two thumbs'
  // controls.
  static const std::vector<HudWidget> widgets = {
      {"StatusPanel", kTopRight, kCentre, {-230, -95}, {420, 150}, kTopRight, {-220, -95}, false},
      {"HealthFrame", kTopLeft, kCentre, {250, -60}, {420, 46}, kTopLeft, {530, -55}, false},
      {"FpsText", kTopLeft, kCentre, {545, -130}, {400, 40}, kTopLeft, {520, -130}, false},
      {"MiniMapFrame", kTopLeft, kCentre, {185, -245}, {290, 290}, kTopLeft, {160, -160}, true},
      {"TutorialButton", kTopLeft, kCentre, {520, -60}, {80, 80}, kTopLeft, {795, -60}, true},
      {"SlowMoButton", kTopRight, kCentre, {-585, -240}, {130, 130}, kTopLeft, {385, -230}, true},
      {"SaveButton", kTopRight, kCentre, {-440, -240}, {130, 80}, kTopLeft, {530, -230}, true},
      {"PhoneButton", kTopRight, kCentre, {-305, -240}, {100, 100}, kTopLeft, {660, -230}, true},
      {"MapButton", kTopRight, kCentre, {-190, -240}, {100, 100}, kTopLeft, {775, -230}, true},
      {"PauseButton", kTopRight, kCentre, {-75, -240}, {100, 100}, kTopLeft, {890, -230}, true},
      {"CollectMoneyButton", kBottom, kCentre, {0, 170}, {260, 96}, kBottom, {0, 90}, true},
      {"BuyGunButton", kBottom, kCentre, {0, 170}, {260, 96}, kBottom, {0, 90}, true},
      {"BuyAmmoButton", kBottom, kCentre, {0, 170}, {260, 96}, kBottom, {0, 90}, true},
      {"DriveButton", kBottom, kCentre, {0, 300}, {300, 100}, kBottom, {0, 205}, true},
  };
  return widgets;
}

const HudWidget* HudArrangement::Find(const std::string& object) {
  for (const HudWidget& w : Widgets())
    if (object == w.object) return &w;
  return nullptr;
}

float HudArrangement::EffectiveHudScale(float chosen, Vec2 pixels) {
  if (pixels.x <= 0.0f || pixels.y <= 0.0f) return chosen;
  const float widest = pixels.x / pixels.y * kReferenceHeight / kMinCanvasWidth;
  return std::min(chosen, widest);
}

Vec2 HudArrangement::CanvasSize(float chosen, Vec2 pixels) {
  const float scale = EffectiveHudScale(chosen, pixels);
  const float height = kReferenceHeight / scale;
  return {pixels.y > 0.0f ? pixels.x / pixels.y * height : 0.0f, height};
}

HudArrangement::Anchoring HudArrangement::Place(const HudWidget& widget, Vec2 canvas, bool mirrored) {
  Anchoring a{widget.anchor, widget.pivot, widget.position};
  if (Compact(canvas)) {
    a.anchor = widget.compactAnchor;
    a.position = widget.compactPosition;
  }
  if (mirrored) {
    a.anchor.x = 1.0f - a.anchor.x;
    a.pivot.x = 1.0f - a.pivot.x;
    a.position.x = -a.position.x;
  }
  return a;
}

ControlBox HudArrangement::Box(const HudWidget& widget, Vec2 canvas, bool mirrored) {
  const Anchoring a = Place(widget, canvas, mirrored);
  ControlBox box;
  box.size = widget.size;
  box.centre = a.anchor * canvas + a.position + (Vec2(0.5f) - a.pivot) * widget.size;
  return box;
}

std::vector<ControlBox> HudArrangement::Boxes(Vec2 canvas, bool mirrored) {
  std::vector<ControlBox> boxes;
  for (const HudWidget& w : Widgets()) boxes.push_back(Box(w, canvas, mirrored));
  return boxes;
}

}  // namespace game::ui
