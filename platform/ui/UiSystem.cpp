/*
 * Queues pointer input and turns it into calls on widget handlers, using the hit list of the
 * latest layout to find who is under the pointer. BeginFrame lays out afresh when events are
 * waiting, then dispatches them in the order they were fed. Each pointer keeps its own state
 * across events, above all the object it pressed and the one it hovers. Objects and canvases are
 * held through refs that are checked before use, because handlers and other code may destroy them
 * in between.
 */
#include "platform/ui/UiSystem.h"

#include "platform/ui/Fonts.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

#include <algorithm>

namespace platform::ui {

namespace {

// Every enabled handler on the object, in component order.
std::vector<PointerHandler*> HandlersOn(core::GameObject& object) {
  std::vector<PointerHandler*> out;
  if (object.IsDestroyed() || !object.activeInHierarchy()) return out;
  for (auto& c : object.components()) {
    if (c->IsDestroyed() || !c->enabled()) continue;
    if (auto* h = dynamic_cast<PointerHandler*>(c.get())) out.push_back(h);
  }
  return out;
}

template <class Fn>
void Send(const core::Ref<core::GameObject>& target, Fn fn) {
  if (auto* object = target.get())
    for (PointerHandler* h : HandlersOn(*object)) fn(*h);
}

}  // namespace

void UiSystem::Register(Canvas& canvas) {
  for (auto& c : canvases_)
    if (c.get() == &canvas) return;
  canvases_.push_back(core::RefTo(&canvas));
}

const std::vector<Canvas*>& UiSystem::ActiveCanvases() const {
  std::vector<Canvas*>& out = activeCanvases_;
  out.clear();
  for (auto& ref : canvases_) {
    Canvas* c = ref.get();
    // Only a canvas that is its own root is listed; nested ones are left out.
    if (!c || !c->isActiveAndEnabled() || RootCanvasOf(c->transform()) != c) continue;
    out.push_back(c);
  }
  // Sequences are unique, so the order is total (std::sort needs no buffer).
  std::sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    return a->sequence() < b->sequence();
  });
  return out;
}

void UiSystem::Rebuild() {
  std::erase_if(canvases_, [](const core::Ref<Canvas>& c) { return !c; });
  const auto& device = engine_.device();
  LayoutPass(drawList_, hits_, scratch_).Run(ActiveCanvases(), device.screenWidth, device.screenHeight);
}

void UiSystem::BeginFrame(float) {
  Fonts::BeginFrame();
  if (!queue_.empty()) DispatchPointers();
}

void UiSystem::UpdateVisibility() {
  Rebuild();
}

void UiSystem::DispatchPointers() {
  Rebuild();
  // Taking the queue first means that events fed by a handler during dispatch wait for the next
  // dispatch instead of changing the list being walked.
  auto events = std::move(queue_);
  queue_.clear();
  for (const auto& e : events) Dispatch(e);
}

// ---- feeding ----

void UiSystem::PointerDown(int id, const Vec2& position) {
  pointers_[id].latest = position;
  queue_.push_back({Kind::Down, id, position});
}

void UiSystem::PointerMove(int id, const Vec2& position) {
  pointers_[id].latest = position;
  queue_.push_back({Kind::Move, id, position});
}

void UiSystem::PointerUp(int id, const Vec2& position) {
  pointers_[id].latest = position;
  queue_.push_back({Kind::Up, id, position});
}

void UiSystem::PointerCancel(int id) {
  auto it = pointers_.find(id);
  // A cancel comes without a position, so it uses the last one fed, or zero for an unknown
  // pointer.
  queue_.push_back({Kind::Cancel, id, it == pointers_.end() ? Vec2(0.0f) : it->second.latest});
}

// ---- queries ----

Graphic* UiSystem::Raycast(const Vec2& position) const {
  // Later entries lie on top, so the search runs from the back. The list dates from the last
  // layout, which is why graphics destroyed or disabled since then are skipped.
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    Graphic* g = it->graphic.get();
    if (!g || !g->isActiveAndEnabled() || !g->raycastTarget) continue;
    if (it->clip && !it->clip->Contains(position)) continue;
    // The clip is tested in screen space, but the rectangle in the graphic's own space, so the
    // point is transformed first.
    if (it->rect.Contains(Apply(it->screenToLocal, position))) return g;
  }
  return nullptr;
}

bool UiSystem::IsScreenPointOverUi(const Vec2& position) const {
  return Raycast(position) != nullptr;
}

bool UiSystem::IsPointerOverUi(int id) const {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return false;
  const Pointer& p = it->second;
  if (p.down && p.pressedOnUi) return true;
  return IsScreenPointOverUi(p.latest);
}

// Climbs from the topmost graphic to the nearest object with an enabled handler, so a click on a
// label inside a button reaches the button. The climb ends at the root canvas. A graphic without
// any handler above it yields null and still hides whatever lies beneath it.
core::GameObject* UiSystem::TargetAt(const Vec2& position) const {
  Graphic* g = Raycast(position);
  if (!g) return nullptr;
  for (core::Transform* t = &g->transform(); t; t = t->parent()) {
    if (!HandlersOn(t->gameObject()).empty()) return &t->gameObject();
    if (RootCanvasOf(*t) == nullptr || t->gameObject().GetComponent<Canvas>() == RootCanvasOf(*t)) break;
  }
  return nullptr;
}

// ---- dispatch ----

void UiSystem::UpdateHover(int id, Pointer& p, const Vec2& delta) {
  core::GameObject* now = TargetAt(p.position);
  if (now == p.hover.get()) return;
  PointerEvent e{id, p.position, delta, p.pressPosition};
  auto old = p.hover;
  // The new hover is stored before the exit and enter handlers run; the old one is copied above
  // because it still has to be told.
  p.hover = core::RefTo(now);
  Send(old, [&](PointerHandler& h) { h.OnPointerExit(e); });
  Send(p.hover, [&](PointerHandler& h) { h.OnPointerEnter(e); });
}

void UiSystem::Dispatch(const Queued& q) {
  // Creates the state on a pointer's first event. References into a std::map survive insertions,
  // so a handler may feed a new pointer while this one is in use.
  Pointer& p = pointers_[q.id];
  Vec2 delta = q.position - p.position;
  // A press starts with no movement. Otherwise a touch first seen at (300, 200) would report that
  // whole distance from its initial zero position.
  if (q.kind == Kind::Down && !p.down) delta = Vec2(0.0f);
  p.position = q.position;
  switch (q.kind) {
    case Kind::Down: {
      if (p.down) break;  // a second press without a release is ignored
      UpdateHover(q.id, p, delta);
      p.down = true;
      p.pressPosition = q.position;
      p.pressedOnUi = IsScreenPointOverUi(q.position);
      // The target is fixed at the press: drags and the release go to it even when the pointer has
      // moved off it.
      p.pressTarget = core::RefTo(TargetAt(q.position));
      PointerEvent e{q.id, q.position, delta, p.pressPosition};
      Send(p.pressTarget, [&](PointerHandler& h) { h.OnPointerDown(e); });
      break;
    }
    case Kind::Move: {
      // A touch hovers only while it is down, the mouse also between presses.
      if (p.down || q.id == kMousePointer) UpdateHover(q.id, p, delta);
      if (p.down) {
        PointerEvent e{q.id, q.position, delta, p.pressPosition};
        Send(p.pressTarget, [&](PointerHandler& h) { h.OnPointerDrag(e); });
      }
      break;
    }
    case Kind::Up:
    case Kind::Cancel: {
      if (p.down) {
        if (q.kind == Kind::Up) UpdateHover(q.id, p, delta);
        PointerEvent e{q.id, q.position, delta, p.pressPosition};
        // The press state is cleared before the handlers run, so one that calls IsPointerOverUi no
        // longer finds the pointer held. The copy keeps the target for the calls below.
        auto target = p.pressTarget;
        p.down = false;
        p.pressedOnUi = false;
        p.pressTarget.reset();
        Send(target, [&](PointerHandler& h) { h.OnPointerUp(e); });
        // A click needs the release to land on the pressed object. The lookup comes after the up
        // handlers, so an object they disabled gets no click. Testing target first keeps a press
        // and release over empty space from matching as null against null.
        if (q.kind == Kind::Up && target && TargetAt(q.position) == target.get())
          Send(target, [&](PointerHandler& h) { h.OnPointerClick(e); });
      }
      if (q.id != kMousePointer) {
        PointerEvent e{q.id, q.position, delta, p.pressPosition};
        auto old = p.hover;
        p.hover.reset();
        Send(old, [&](PointerHandler& h) { h.OnPointerExit(e); });
        // Erasing comes last because p refers to this entry. The next touch with the same id
        // starts from fresh state.
        pointers_.erase(q.id);
      }
      break;
    }
  }
}

}  // namespace platform::ui
