/*
 * Lists components by the hooks their type declares and runs each list in order, sorting only
 * after something was added. Two flags on the component link the parts: queuedForStart_ prevents
 * double queueing, and started_, set just before OnFirstFrame, lets the per-frame hooks through.
 * The lists hold raw pointers, so Compact has to run before destroyed components are freed.
 */
#include "platform/core/FrameHooks.h"

#include <algorithm>

#include "platform/core/ComponentType.h"

namespace platform::core {

void FrameHooks::List::Add(Component* c) {
  entries.push_back({c, c->type().executionOrder, c->sequence()});
  unsorted = true;
}

void FrameHooks::List::Compact() {
  std::erase_if(entries, [](const Entry& e) { return e.component->IsDestroyed(); });
}

void FrameHooks::List::Prepare() {
  if (!unsorted) return;
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
  });
  unsorted = false;
}

// A type may set several hook bits, and its component then goes into several lists.
void FrameHooks::Register(Component& c) {
  uint32_t hooks = c.type_->hooks;
  if (hooks & kHookFrame) frame_.Add(&c);
  if (hooks & kHookPhysicsStep) physicsStep_.Add(&c);
  if (hooks & kHookAfterFrame) afterFrame_.Add(&c);
}

void FrameHooks::QueueFirstFrame(Component& c) {
  if (c.started_ || c.queuedForStart_) return;
  c.queuedForStart_ = true;
  firstFrameQueue_.push_back(c.MakeRef<Component>());
}

// Makes at most eight passes, so steps that keep creating components cannot hold up the frame;
// what is left stays queued for the next call. The working lists are members that keep their
// capacity, so this must not be called from within a first-frame step.
void FrameHooks::RunFirstFrameSteps() {
  for (int pass = 0; pass < 8 && !firstFrameQueue_.empty(); ++pass) {
    std::vector<Ref<Component>>& queue = firstFrameRunning_;
    queue.swap(firstFrameQueue_);  // new requests go to the emptied queue
    std::vector<Component*>& ready = firstFrameReady_;
    ready.clear();
    for (auto& r : queue) {
      Component* c = r.get();
      if (!c) continue;
      c->queuedForStart_ = false;
      if (!c->started_ && c->isActiveAndEnabled()) ready.push_back(c);
    }
    queue.clear();
    // By execution order, then creation, equals in queue order. A running
    // frame's few are sorted in place by insertion; a scene's first frame
    // (thousands) by a stable sort, which takes a buffer.
    auto before = [](Component* a, Component* b) {
      int oa = a->type().executionOrder, ob = b->type().executionOrder;
      return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
    };
    // Insertion swaps only when the later component sorts strictly before its neighbour, so equal
    // ones keep their queue order, as with the stable sort.
    constexpr size_t kSortedInPlace = 64;
    if (ready.size() > kSortedInPlace)
      std::stable_sort(ready.begin(), ready.end(), before);
    else
      for (size_t i = 1; i < ready.size(); ++i)
        for (size_t k = i; k > 0 && before(ready[k], ready[k - 1]); --k) std::swap(ready[k], ready[k - 1]);
    for (Component* c : ready) {
      // An earlier step in this loop may have disabled or destroyed this component since it was
      // collected.
      if (c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      c->OnFirstFrame();
    }
  }
}

void FrameHooks::RunPhysicsStep() {
  Run(physicsStep_, &Component::OnPhysicsStep);
}

void FrameHooks::RunFrame() {
  Run(frame_, &Component::OnFrame);
}

void FrameHooks::RunAfterFrame() {
  Run(afterFrame_, &Component::OnAfterFrame);
}

void FrameHooks::Run(List& list, void (Component::*hook)()) {
  list.Prepare();
  // Going by index up to a fixed count stays valid when a hook registers components and the vector
  // grows.
  size_t n = list.entries.size();  // components created during the pass wait for the next one
  for (size_t i = 0; i < n; ++i) {
    Component* c = list.entries[i].component;
    if (!c->started_ || !c->isActiveAndEnabled()) continue;
    (c->*hook)();
  }
}

void FrameHooks::Compact() {
  frame_.Compact();
  physicsStep_.Compact();
  afterFrame_.Compact();
}

}  // namespace platform::core
