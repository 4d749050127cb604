/*
 * Works out where a widget's rectangle lies by walking from the root canvas down the parent chain,
 * turning a parent's LayoutFrame into the child's one step at a time. Queries such as rect() or
 * screenRect() rebuild the chain on the spot through FrameOf and leave the Transforms alone. A
 * committing step also reconciles anchoredPosition with the Transform's local position, using the
 * pair of values remembered from the previous commit to tell which side was edited. Parents must
 * be resolved before children, because anchors are fractions of the parent's size.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::ui {

namespace {

// Rotation and scale of the Transform, flattened onto the canvas plane.
Affine LocalLinear(const core::Transform& t, const Vec2& translation) {
  // Columns are the images of the local axes, and dropping their z part gives the foreshortening:
  // a 60 degree turn about y leaves the x axis at cos 60 = 0.5 of its length.
  glm::mat3 m = glm::mat3_cast(t.localRotation());
  Vec3 s = t.localScale();
  Affine a(1.0f);
  a[0] = Vec3(m[0][0] * s.x, m[0][1] * s.x, 0.0f);
  a[1] = Vec3(m[1][0] * s.y, m[1][1] * s.y, 0.0f);
  a[2] = Vec3(translation, 1.0f);
  return a;
}

// Blends the two anchor points by the pivot, separately in x and y. With a parent from -100 to
// 100, anchors 0 and 1 and pivot 0.25, the points are -100 and 100 and the reference is -50.
Vec2 AnchorReference(const RectTransform& rt, const LayoutFrame& parent) {
  Vec2 aMin = parent.rectMin + rt.anchorMin * parent.size;
  Vec2 aMax = parent.rectMin + rt.anchorMax * parent.size;
  return aMin + (aMax - aMin) * rt.pivot;
}

bool Near(const Vec2& a, const Vec2& b) {
  return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f;
}

}  // namespace

Canvas* RootCanvasOf(const core::Transform& node) {
  Canvas* root = nullptr;
  // The walk goes on past the first hit, so a nested canvas is replaced by an enabled one higher
  // up.
  for (const core::Transform* t = &node; t; t = t->parent()) {
    if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) root = c;
  }
  return root;
}

LayoutFrame RectTransform::RootFrame(const Canvas& canvas) {
  LayoutFrame f;
  f.size = canvas.size();
  // The canvas origin is its centre: a size of 800 x 600 starts at (-400, -300).
  f.rectMin = -f.size * 0.5f;
  f.toCanvas = Affine(1.0f);
  return f;
}

// Compares both sides with what the last commit stored. If the Transform alone moved, its position
// is converted back to an anchored offset: reference -50 and local x 10 give 60. Otherwise
// anchoredPosition stands, so it wins when both changed.
Vec2 RectTransform::EffectiveAnchored(const Vec2& anchorReference) const {
  Vec2 local(transform().localPosition());
  bool anchoredChanged = !Near(anchoredPosition, lastAnchored_);
  bool transformMoved = !Near(local, lastWritten_);
  if (transformMoved && !anchoredChanged) return local - anchorReference;
  return anchoredPosition;
}

void RectTransform::Commit(const Vec2& anchorReference) {
  anchoredPosition = EffectiveAnchored(anchorReference);
  Vec2 want = anchorReference + anchoredPosition;
  Vec3 local = transform().localPosition();
  // Keeps the Transform's own z, and skips the write when the position already matches within the
  // tolerance.
  if (!Near(Vec2(local), want)) transform().SetLocalPosition(Vec3(want, local.z));
  lastAnchored_ = anchoredPosition;
  lastWritten_ = want;
}

LayoutFrame RectTransform::ChildFrame(core::Transform& node, const LayoutFrame& parent, bool commit) {
  LayoutFrame f;
  auto* rt = node.gameObject().GetComponent<RectTransform>();
  if (!rt) {
    f.size = parent.size;
    f.rectMin = parent.rectMin;
    f.toCanvas = parent.toCanvas * LocalLinear(node, Vec2(node.localPosition()));
    return f;
  }
  Vec2 reference = AnchorReference(*rt, parent);
  // Has to come before the read below, since it may replace anchoredPosition with the moved
  // Transform's offset.
  if (commit) rt->Commit(reference);
  Vec2 anchored = commit ? rt->anchoredPosition : rt->EffectiveAnchored(reference);
  // Anchors 0 and 1 in a parent 200 wide with sizeDelta -20 give 180, a margin of 20 in total.
  f.size = (rt->anchorMax - rt->anchorMin) * parent.size + rt->sizeDelta;
  f.rectMin = -rt->pivot * f.size;
  f.toCanvas = parent.toCanvas * LocalLinear(node, reference + anchored);
  return f;
}

std::optional<LayoutFrame> RectTransform::FrameOf(const core::Transform& node) {
  Canvas* root = RootCanvasOf(node);
  if (!root) return std::nullopt;
  std::vector<core::Transform*> chain;
  // Stops short of the root canvas, whose frame comes from RootFrame instead. The const_cast
  // serves ChildFrame's signature; with commit false the node is not modified.
  for (core::Transform* t = const_cast<core::Transform*>(&node); t && t != &root->transform(); t = t->parent())
    chain.push_back(t);
  LayoutFrame f = RootFrame(*root);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) f = ChildFrame(**it, f, false);
  return f;
}

void RectTransform::OnEnable() {
  auto* parent = transform().parent();
  if (!parent) return;
  // The remembered values start at zero, so a Transform positioned before the first enable, with
  // anchoredPosition still zero, counts as moved and keeps its place.
  if (auto pf = FrameOf(*parent)) Commit(AnchorReference(*this, *pf));
}

Rect RectTransform::rect() const {
  auto f = FrameOf(transform());
  if (!f) return {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
  return {f->rectMin.x, f->rectMin.y, f->size.x, f->size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float value) {
  axis = std::clamp(axis, 0, 1);
  auto* parent = transform().parent();
  float parentSize = 0.0f;
  if (parent) {
    if (auto f = FrameOf(*parent)) parentSize = f->size[axis];
  }
  // Inverts the size formula of ChildFrame: 150 wanted across a full stretch of a 200 wide parent
  // stores -50. Without a parent frame the value is stored unchanged.
  sizeDelta[axis] = value - (anchorMax[axis] - anchorMin[axis]) * parentSize;
}

Affine RectTransform::localToCanvas() const {
  auto f = FrameOf(transform());
  return f ? f->toCanvas : Affine(1.0f);
}

std::array<Vec2, 4> RectTransform::GetCanvasCorners() const {
  auto f = FrameOf(transform());
  if (!f) return {};
  Vec2 a = f->rectMin, b = f->rectMin + f->size;
  return {Apply(f->toCanvas, {a.x, a.y}), Apply(f->toCanvas, {a.x, b.y}), Apply(f->toCanvas, {b.x, b.y}),
          Apply(f->toCanvas, {b.x, a.y})};
}

std::array<Vec2, 4> RectTransform::GetScreenCorners() const {
  auto corners = GetCanvasCorners();
  if (Canvas* c = canvas())
    for (auto& p : corners) p = c->CanvasToScreen(p);
  return corners;
}

Rect RectTransform::screenRect() const {
  auto c = GetScreenCorners();
  Vec2 lo = c[0], hi = c[0];
  for (auto& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::optional<Vec2> RectTransform::ScreenToLocalPoint(const Vec2& screen) const {
  Canvas* c = canvas();
  auto f = FrameOf(transform());
  if (!c || !f) return std::nullopt;
  float det = glm::determinant(f->toCanvas);
  // A zero scale or a quarter turn about x or y flattens the rectangle to a line, and its matrix
  // has no inverse.
  if (std::fabs(det) < 1e-12f) return std::nullopt;
  return Apply(glm::inverse(f->toCanvas), c->ScreenToCanvas(screen));
}

bool RectTransform::ContainsScreenPoint(const Vec2& screen) const {
  auto local = ScreenToLocalPoint(screen);
  return local && rect().Contains(*local);
}

Vec2 RectTransform::canvasPosition() const {
  return Apply(localToCanvas(), Vec2(0.0f));
}

void RectTransform::SetCanvasPosition(const Vec2& p) {
  auto* parent = transform().parent();
  if (!parent) {
    anchoredPosition = p;
    return;
  }
  auto pf = FrameOf(*parent);
  if (!pf) return;
  float det = glm::determinant(pf->toCanvas);
  if (std::fabs(det) < 1e-12f) return;
  Vec2 inParent = Apply(glm::inverse(pf->toCanvas), p);
  // The Transform stays where it is until the next commit carries this offset over.
  anchoredPosition = inParent - AnchorReference(*this, *pf);
}

Canvas* RectTransform::canvas() const {
  return RootCanvasOf(transform());
}

}  // namespace platform::ui
