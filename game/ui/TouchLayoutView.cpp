/*
 * Applies a touch layout to the scene: it scales the canvases, places the fixed widgets, then both
 * control sets as TouchLayoutRules resolves them, and last the followers, which hang on where
 * their leaders ended up. The applied layout and the canvas size it was laid out on are
 * remembered, so that OnFrame can lay everything out again when the size changes.
 */
#include "game/ui/TouchLayoutView.h"

#include <algorithm>
#include <functional>

#include "game/ui/HudArrangement.h"
#include "game/ui/TouchLayoutRules.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace game::ui {

using platform::Vec2;
using platform::Vec3;
using platform::core::GameObject;
using platform::core::Transform;
using platform::ui::RectTransform;

namespace {

// Searches depth first and returns the first object of that name, or null; the root's own name is
// not tested.
GameObject* FindBelow(Transform& root, const std::string& name) {
  for (Transform* child : root.children()) {
    if (child->gameObject().name() == name) return &child->gameObject();
    if (GameObject* deeper = FindBelow(*child, name)) return deeper;
  }
  return nullptr;
}

// The designed anchoring, mirrored for the left hand: the control keeps its
// distance to the opposite corner.
void PutAtDesignedPlace(RectTransform& rt, const TouchControl& control, bool mirrored, bool compact) {
  const TouchControl* source = &control;
  if (mirrored && *control.mirrorPartner)
    if (const TouchControl* partner = TouchLayout::Find(control.mirrorPartner)) source = partner;
  Vec2 anchor = source->anchor, pivot = source->pivot;
  Vec2 position = compact ? source->compactPosition : source->position;
  if (mirrored) {
    // Flipping all three values moves the control to the other side: anchor 1, pivot 1 and
    // position -40 become 0, 0 and 40. The result must agree with TouchLayoutRules::DesignedBox,
    // whose boxes decide what overlaps.
    anchor.x = 1.0f - anchor.x;
    pivot.x = 1.0f - pivot.x;
    position.x = -position.x;
  }
  rt.SetAnchors(anchor, anchor);
  rt.pivot = pivot;
  rt.anchoredPosition = position;
  rt.sizeDelta = control.size;
  // Undoes the scale PutAt may have left when the control was at a placement earlier.
  rt.transform().SetLocalScale(Vec3(1.0f));
}

// A moved control: anchored at its centre's share of the screen, so a
// window size change keeps it there.
void PutAt(RectTransform& rt, const PlacedControl& placed, Vec2 screen) {
  // A centre at x 480 on a 1920 wide screen gives the anchor 0.25.
  const Vec2 share = placed.box.centre / glm::max(screen, Vec2(1.0f));
  rt.SetAnchors(share, share);
  rt.pivot = Vec2(0.5f);
  rt.anchoredPosition = Vec2(0.0f);
  // The designed size stays and the transform carries the scale, so children grow and shrink with
  // the control.
  rt.sizeDelta = placed.control->size;
  rt.transform().SetLocalScale(Vec3(placed.scale, placed.scale, 1.0f));
}

}  // namespace

void TouchLayoutView::OnFirstFrame() {
  // A layout applied before the first frame is kept.
  if (!applied_) Reload();
}

void TouchLayoutView::OnFrame() {
  auto* c = canvas.get();
  if (applied_ && c && c->size() != laidOutOn_) Apply(layout_);
}

GameObject* TouchLayoutView::ControlObject(const TouchControl& control) const {
  GameObject* root = (control.set == TouchSet::Foot ? footSet : carSet).get();
  return root ? FindBelow(root->transform(), control.object) : nullptr;
}

void TouchLayoutView::ApplyScale() {
  std::vector<platform::core::Ref<platform::ui::Canvas>> all = alsoScaled;
  all.insert(all.begin(), canvas);
  for (auto& ref : all) {
    platform::ui::Canvas* c = ref.get();
    if (!c) continue;
    auto known = std::find_if(designedReference_.begin(), designedReference_.end(),
                              [c](const auto& entry) { return entry.first.get() == c; });
    if (known == designedReference_.end()) {
      designedReference_.emplace_back(ref, c->referenceResolution);
      known = designedReference_.end() - 1;
    }
    // Divides the reference first seen for this canvas, not the current one, so repeated calls
    // don't compound. With an effective scale of 1.25 a width of 1920 becomes 1536 each time;
    // dividing the current value would give 1228.8 on the second call. Fewer units across the
    // screen make the widgets larger.
    c->referenceResolution = known->second / HudArrangement::EffectiveHudScale(layout_.hudScale, c->screenSize());
  }
}

void TouchLayoutView::PlaceFixedWidgets(Vec2 screen) {
  auto* c = canvas.get();
  if (!c) return;
  for (Transform* child : c->transform().children()) {
    const std::string& name = child->gameObject().name();
    // Just the canvas's direct children are looked at; the rest of the name after the prefix is
    // the key for HudArrangement.
    if (name.compare(0, fixedWidgetPrefix.size(), fixedWidgetPrefix) != 0) continue;
    const HudWidget* widget = HudArrangement::Find(name.substr(fixedWidgetPrefix.size()));
    auto* rt = widget ? child->gameObject().GetComponent<RectTransform>() : nullptr;
    if (!rt) continue;
    const HudArrangement::Anchoring a = HudArrangement::Place(*widget, screen, layout_.leftHanded);
    rt->SetAnchors(a.anchor, a.anchor);
    rt->pivot = a.pivot;
    rt->anchoredPosition = a.position;
  }
}

void TouchLayoutView::Apply(const TouchLayout& layout) {
  layout_ = layout;
  layout_.hudScale = std::clamp(layout_.hudScale, TouchLayout::kMinHudScale, TouchLayout::kMaxHudScale);
  applied_ = true;
  // The scale goes in before the canvas size is read, since the boxes are measured in the units it
  // sets.
  ApplyScale();
  auto* c = canvas.get();
  if (!c) return;
  const Vec2 screen = c->size();
  laidOutOn_ = screen;
  const bool compact = HudArrangement::Compact(screen);
  PlaceFixedWidgets(screen);
  // The hidden set is laid out too, so switching sets needs no layout of its own to be right.
  for (TouchSet set : {TouchSet::Foot, TouchSet::Car}) {
    for (const PlacedControl& placed : TouchLayoutRules::Resolve(layout_, set, screen)) {
      GameObject* object = ControlObject(*placed.control);
      auto* rt = object ? object->GetComponent<RectTransform>() : nullptr;
      if (!rt) continue;
      if (placed.placed)
        PutAt(*rt, placed, screen);
      else
        PutAtDesignedPlace(*rt, *placed.control, layout_.leftHanded, compact);
    }
  }
  // Must come last: it reads the leaders' screen rectangles, which the steps above change.
  PlaceFollowers();
}

void TouchLayoutView::PlaceFollowers() {
  for (const Follower& f : followers) {
    RectTransform* follower = f.follower.get();
    RectTransform* leader = f.leader.get();
    if (!follower || !leader) continue;
    platform::ui::Canvas* leaderCanvas = leader->canvas();
    platform::ui::Canvas* followerCanvas = follower->canvas();
    if (!leaderCanvas || !followerCanvas) continue;
    const platform::ui::Rect r = leader->screenRect();
    // A follower goes on the side facing the middle of the screen. A leader spanning 1700 to 1860
    // pixels on a 1920 wide screen, with a gap of 10 at scale factor 1, gives the point x = 1690.
    const bool towardsLeft = r.center().x > leaderCanvas->screenSize().x * 0.5f;
    const float gap = f.gap * leaderCanvas->scaleFactor();
    const Vec2 screenPoint(towardsLeft ? r.xMin() - gap : r.xMax() + gap, r.center().y);
    // Goes through screen pixels because leader and follower may be on different canvases with
    // different scales.
    follower->SetCanvasPosition(followerCanvas->ScreenToCanvas(screenPoint));
  }
}

}  // namespace game::ui
