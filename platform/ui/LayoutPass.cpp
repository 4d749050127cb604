/*
 * Walks the object tree of each canvas and fills two lists together, the draw list and the pointer
 * targets. Run clears both and starts each canvas with its own scale, screen map and pointer
 * setting. Visit updates the inherited state at a node, hands its graphics to Emit and passes a
 * copy on to the children, so siblings do not affect each other. Emit records the target, builds
 * the geometry in the shared scratch buffer and moves it to screen pixels.
 */
#include "platform/ui/LayoutPass.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Selectable.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace platform::ui {

namespace {

// What the pass looks for on a node, by component class: found by casts
// once per class (the classes are few, the nodes visited every frame many).
enum Role : uint8_t {
  kGroupRole = 1,
  kSelectableRole = 2,
  kGraphicRole = 4,
  kMaskRole = 8,
};

uint8_t RolesOf(core::Component& c) {
  static std::unordered_map<const core::ComponentType*, uint8_t> known;
  auto [it, added] = known.try_emplace(&c.type(), 0);
  if (added) {
    // The first component seen of a ComponentType settles the roles for all later ones of that
    // type. The loops in Visit rely on these bits for their static_casts.
    it->second = static_cast<uint8_t>(
        (dynamic_cast<CanvasGroup*>(&c) ? kGroupRole : 0) | (dynamic_cast<Selectable*>(&c) ? kSelectableRole : 0) |
        (dynamic_cast<Graphic*>(&c) ? kGraphicRole : 0) | (dynamic_cast<RectMask*>(&c) ? kMaskRole : 0));
  }
  return it->second;
}

// Maps canvas units, centred with y up, to pixels from the top left with y down. On a 1920x1080
// screen at scale 2, (100, 50) becomes (960 + 200, 540 - 100) = (1160, 440).
Affine CanvasToScreen(const Vec2& screen, float scale) {
  Affine m(1.0f);
  m[0] = Vec3(scale, 0, 0);
  m[1] = Vec3(0, -scale, 0);
  m[2] = Vec3(screen.x * 0.5f, screen.y * 0.5f, 1);
  return m;
}

// All four corners are mapped because a turn can make any of them the outermost. For a turned
// rectangle the result is the upright box around it, larger than the rectangle itself.
Rect Bounds(const Affine& toScreen, const LayoutFrame& f) {
  Vec2 a = f.rectMin, b = f.rectMin + f.size;
  Vec2 pts[4] = {Apply(toScreen, {a.x, a.y}), Apply(toScreen, {a.x, b.y}), Apply(toScreen, {b.x, b.y}),
                 Apply(toScreen, {b.x, a.y})};
  Vec2 lo = pts[0], hi = pts[0];
  for (auto& p : pts) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

void LayoutPass::Run(const std::vector<Canvas*>& canvases, int screenWidth, int screenHeight) {
  drawList_.Clear();
  drawList_.screenWidth = screenWidth;
  drawList_.screenHeight = screenHeight;
  hits_.clear();
  for (Canvas* canvas : canvases) {
    State s;
    s.canvas = canvas;
    s.scale = canvas->scaleFactor();
    s.blocksRaycasts = canvas->receivesPointers;
    s.canvasToScreen = CanvasToScreen(canvas->screenSize(), s.scale);
    Visit(canvas->transform(), RectTransform::RootFrame(*canvas), s);
  }
}

void LayoutPass::Visit(core::Transform& node, const LayoutFrame& frame, State state) {
  core::GameObject& object = node.gameObject();
  for (auto& c : object.components()) {
    if (c->IsDestroyed() || !c->enabled() || !(RolesOf(*c) & kGroupRole)) continue;
    auto* group = static_cast<CanvasGroup*>(c.get());
    // Under a parent at 0.5, a group of 0.8 gives 0.4, or 0.8 when it ignores its parents.
    if (group->ignoreParentGroups) state.alpha = 1.0f;
    state.alpha *= Clamp01(group->alpha);
    state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
  }
  for (auto& c : object.components()) {
    if (c->IsDestroyed() || !c->enabled() || !(RolesOf(*c) & kSelectableRole)) continue;
    // Runs before the graphics are emitted, so a changed transition colour shows in the same
    // frame.
    static_cast<Selectable*>(c.get())->RefreshLook();
  }
  for (auto& c : object.components()) {
    if (c->IsDestroyed() || !c->enabled() || !(RolesOf(*c) & kGraphicRole)) continue;
    Emit(*static_cast<Graphic*>(c.get()), frame, state);
  }
  bool masked = false;  // a mask counts enabled or not
  for (auto& c : object.components()) masked = masked || (!c->IsDestroyed() && (RolesOf(*c) & kMaskRole));
  // The clip is narrowed only after the node's own graphics were emitted, so a mask cuts its
  // children but not the graphics beside it. Nested masks keep just their common area.
  if (masked) {
    Rect bounds = Bounds(state.canvasToScreen * frame.toCanvas, frame);
    state.clip = state.clip ? state.clip->Intersect(bounds) : bounds;
  }
  for (core::Transform* child : node.children()) {
    if (!child->gameObject().activeSelf() || child->gameObject().IsDestroyed()) continue;
    LayoutFrame childFrame = RectTransform::ChildFrame(*child, frame, true);
    Visit(*child, childFrame, state);
  }
}

void LayoutPass::Emit(Graphic& g, const LayoutFrame& frame, const State& state) {
  Rect rect{frame.rectMin.x, frame.rectMin.y, frame.size.x, frame.size.y};
  Affine toScreen = state.canvasToScreen * frame.toCanvas;
  bool clippedAway = state.clip && (state.clip->width <= 0 || state.clip->height <= 0);
  // Decided before the transition colour is looked at: a graphic tinted fully transparent can
  // still be hit, while one under a group of alpha 0 cannot.
  if (g.raycastTarget && state.blocksRaycasts && state.alpha > 0.0f && !clippedAway) {
    float det = glm::determinant(toScreen);
    // A map squashed to no area has no inverse, so such a graphic gets no target.
    if (std::fabs(det) > 1e-12f) hits_.push_back({core::RefTo(&g), glm::inverse(toScreen), rect, state.clip});
  }
  Color tint = g.transitionColor();
  tint.a *= state.alpha;
  if (tint.a <= 0.0f || clippedAway) return;

  // Screen pixels per local unit (area-preserving measure of the map).
  float linear =
      std::sqrt(std::fabs(frame.toCanvas[0][0] * frame.toCanvas[1][1] - frame.toCanvas[0][1] * frame.toCanvas[1][0]));
  // An object scaled by 2 across and 8 up counts as sqrt(16) = 4, times the canvas scale.
  float pixelsPerUnit = state.scale * linear;
  if (pixelsPerUnit <= 0.0f) return;
  UiGeometry& geometry = scratch_;
  geometry.Clear();
  g.BuildGeometry(rect, pixelsPerUnit, geometry);
  if (geometry.indices.empty()) return;

  ClipRect clip;
  if (state.clip) clip = {state.clip->x, state.clip->y, state.clip->width, state.clip->height};
  // Taken before the vertices are appended: the geometry numbers its vertices from 0, and this
  // offset moves its indices to their place in the shared list.
  uint32_t base = static_cast<uint32_t>(drawList_.vertices.size());
  for (const auto& v : geometry.vertices) {
    Color c = v.color * tint;
    drawList_.vertices.push_back({Apply(toScreen, v.position), v.uv, PackColor(c)});
  }
  // Unturned text lands on whole pixels, so its glyphs stay sharp.
  bool upright = toScreen[0][1] == 0.0f && toScreen[1][0] == 0.0f && toScreen[0][0] > 0.0f;
  if (upright && dynamic_cast<Label*>(&g)) {
    auto& verts = drawList_.vertices;
    for (size_t i = base; i + 3 < verts.size(); i += 4) {
      Vec2 topLeft = verts[i + 1].position;
      // The whole quad moves by one shift, which keeps its size: a top left of (10.3, 20.6) moves
      // by (-0.3, 0.4). This relies on four vertices per glyph with the top left as the second.
      Vec2 shift = glm::round(topLeft) - topLeft;
      for (size_t k = 0; k < 4; ++k) verts[i + k].position += shift;
    }
  }
  for (const auto& seg : geometry.segments) {
    if (seg.indexCount == 0) continue;
    auto& cmds = drawList_.commands;
    bool sameClip = !cmds.empty() && cmds.back().clip.x == clip.x && cmds.back().clip.y == clip.y &&
                    cmds.back().clip.width == clip.width && cmds.back().clip.height == clip.height;
    uint32_t first = static_cast<uint32_t>(drawList_.indices.size());
    // A segment joins the last command when picture and clip match and its indices follow on
    // directly. Only the last one is considered, because joining an earlier command would change
    // the painting order.
    if (cmds.empty() || cmds.back().image != seg.image || !sameClip ||
        cmds.back().firstIndex + cmds.back().indexCount != first) {
      DrawCommand cmd;
      cmd.image = seg.image;
      cmd.firstIndex = first;
      cmd.clip = clip;
      cmds.push_back(cmd);
    }
    for (uint32_t i = 0; i < seg.indexCount; ++i)
      drawList_.indices.push_back(base + geometry.indices[seg.firstIndex + i]);
    cmds.back().indexCount += seg.indexCount;
  }
}

}  // namespace platform::ui
