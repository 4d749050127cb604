// The frame loop. The order of one frame is documented in README.md.
#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform::core {

// Order and sequence are copied into the entry, so sorting compares plain numbers without
// following the component pointer.
void Engine::HookList::Add(Component* c) {
  entries.push_back({c, c->type().executionOrder, c->sequence()});
  unsorted = true;
}

// Erasing keeps the survivors in their relative order, so a sorted list stays sorted. The test
// reads through raw pointers, so this has to run before the destroyed components are freed.
void Engine::HookList::Compact() {
  std::erase_if(entries, [](const HookEntry& e) { return e.component->IsDestroyed(); });
}

void Engine::HookList::Prepare() {
  if (!unsorted) return;
  std::stable_sort(entries.begin(), entries.end(), [](const HookEntry& a, const HookEntry& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
  });
  unsorted = false;
}

void Engine::Step(float unscaledDeltaTime) {
  Engine* outer = current_;
  current_ = this;
  inFrame_ = true;

  float dt = std::max(unscaledDeltaTime, 0.0f);
  time_.unscaledDeltaTime = dt;
  time_.unscaledTime += dt;
  // The clamp comes before the scale, and only game time is clamped. With a maximum of 0.1 and a
  // time scale of 2, a frame of 0.5 s adds 0.2 to game time but 0.5 to unscaled time.
  time_.deltaTime = std::min(dt, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  RunPosted();
  ForEachSystem([&](EngineSystem& s) { s.BeginFrame(dt); });
  RunFirstFrameSteps();
  RunPhysicsSteps();
  RunHook(frameHooks_, &Component::OnFrame);
  ForEachSystem([&](EngineSystem& s) { s.AfterFrameSteps(time_.deltaTime); });
  RunScheduledCalls();
  RunRoutines();
  RunHook(afterFrameHooks_, &Component::OnAfterFrame);
  ForEachSystem([](EngineSystem& s) { s.UpdateVisibility(); });
  ForEachSystem([](EngineSystem& s) { s.Draw(); });
  // Runs after drawing, so an object destroyed during this frame is still there for its Draw.
  RunDestruction();
  if (options_.checkPoses) CheckPoses();
  ForEachSystem([](EngineSystem& s) { s.EndFrame(); });

  // Cleared before the loads, because LoadScene only stores a request while inFrame_ is set. This
  // engine stays current until the loads are done.
  inFrame_ = false;
  RunPendingLoads();
  current_ = outer;
}

void Engine::StepFrames(int frames, float unscaledDeltaTime) {
  for (int i = 0; i < frames; ++i) Step(unscaledDeltaTime);
}

// Counts unscaled time in whole frames: 1 second at 0.3 per frame runs four frames and ends at
// 1.2. A step of zero or less would never reach the end, so it returns at once. The 1e-9 keeps a
// rounding error from costing an extra frame.
void Engine::StepSeconds(double seconds, float unscaledDeltaTime) {
  if (unscaledDeltaTime <= 0.0f) return;
  double end = time_.unscaledTime + seconds - 1e-9;
  while (time_.unscaledTime < end) Step(unscaledDeltaTime);
}

void Engine::RunFirstFrameSteps() {
  // Components made by a first-frame step get theirs in the same frame.
  for (int pass = 0; pass < 8 && !startQueue_.empty(); ++pass) {
    std::vector<Ref<Component>> queue;
    queue.swap(startQueue_);
    std::vector<Component*> ready;
    for (auto& r : queue) {
      Component* c = r.get();
      if (!c) continue;
      // Cleared even when the component is not ready, so that enabling it later can queue it
      // again.
      c->queuedForStart_ = false;
      if (!c->started_ && c->isActiveAndEnabled()) ready.push_back(c);
    }
    std::stable_sort(ready.begin(), ready.end(), [](Component* a, Component* b) {
      int oa = a->type().executionOrder, ob = b->type().executionOrder;
      return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
    });
    for (Component* c : ready) {
      // Checked again because an earlier step in this loop may have disabled or destroyed the
      // component.
      if (c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      c->OnFirstFrame();
    }
  }
}

// Turns game time into fixed steps and carries the remainder over. With a fixed step of 0.02, a
// frame of 0.05 runs two steps and leaves 0.01 for the next frame.
void Engine::RunPhysicsSteps() {
  time_.accumulator += time_.deltaTime;
  int steps = 0;
  while (time_.accumulator + 1e-9 >= time_.fixedDeltaTime) {
    if (steps == time_.maxPhysicsStepsPerFrame) {
      time_.accumulator = 0;  // too far behind: drop the rest rather than spiral
      break;
    }
    // Read once per step, so a hook that changes fixedDeltaTime does not alter what this step
    // simulates and subtracts.
    float fixed = time_.fixedDeltaTime;
    time_.inPhysicsStep = true;
    RunHook(physicsHooks_, &Component::OnPhysicsStep);
    ForEachSystem([&](EngineSystem& s) { s.PhysicsStep(fixed); });
    time_.inPhysicsStep = false;
    time_.accumulator -= fixed;
    time_.fixedTime += fixed;
    ++steps;
  }
}

void Engine::RunHook(HookList& list, void (Component::*hook)()) {
  list.Prepare();
  size_t n = list.entries.size();  // components created during the pass wait for the next one
  for (size_t i = 0; i < n; ++i) {
    // Looked up by index because a hook may add components and so reallocate the vector. The list
    // must not be compacted during the pass, or n would run past its end.
    Component* c = list.entries[i].component;
    if (!c->started_ || !c->isActiveAndEnabled()) continue;
    (c->*hook)();
  }
}

void Engine::RunDestruction() {
  if (!delayedDestroys_.empty()) {
    std::stable_sort(delayedDestroys_.begin(), delayedDestroys_.end(),
                     [](const DelayedDestroy& a, const DelayedDestroy& b) {
                       return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
                     });
    size_t due = 0;
    while (due < delayedDestroys_.size() && delayedDestroys_[due].due <= time_.time + 1e-7) ++due;
    // The weak pointer skips objects that are already gone, and destroyPending_ keeps one object
    // from being queued twice.
    for (size_t i = 0; i < due; ++i)
      if (auto o = delayedDestroys_[i].object.lock(); o && !o->destroyed_ && !o->destroyPending_) {
        o->destroyPending_ = true;
        destroyQueue_.push_back(o.get());
      }
    delayedDestroys_.erase(delayedDestroys_.begin(), delayedDestroys_.begin() + static_cast<long>(due));
  }
  // A destroy hook may destroy more; keep going until nothing is left.
  while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
    // The queue is moved out and left empty, so destroy hooks can add to it while this batch is
    // being walked. The outer loop then picks up what they added.
    auto comps = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& r : comps)
      if (Component* c = r.get()) DestroyComponentNow(*c);
    auto objs = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (GameObject* o : objs)
      if (!o->destroyed_) DestroyNow(*o);
  }
  CompactAfterDestruction();
}

}  // namespace platform::core
