#pragma once
// Which created components get their per-frame hooks, and in what order:
// the lists of `OnPhysicsStep`, `OnFrame` and `OnAfterFrame` (only classes
// that override the hook are listed), each visited in execution order then
// creation order, and the queue of first-frame steps (`OnFirstFrame`) of
// components enabled since the last frame. A hook runs only for a component
// that has had its first-frame step and is active and enabled; components
// registered during a pass wait for the next one. Destroyed components stay
// listed (and are skipped) until `Compact`.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <vector>

namespace platform::core {

class FrameHooks {
 public:
  // A component that has just been created: listed for the hooks its class overrides.
  void Register(Component& c);
  // A component just enabled that has not had its first-frame step yet.
  void QueueFirstFrame(Component& c);

  // Components made by a first-frame step get theirs in the same frame.
  void RunFirstFrameSteps();
  void RunPhysicsStep();
  void RunFrame();
  void RunAfterFrame();

  // Drops destroyed components from the lists.
  void Compact();

 private:
  struct Entry {
    Component* component;
    int order;
    uint64_t sequence;
  };
  struct List {
    std::vector<Entry> entries;
    bool unsorted = false;
    void Add(Component* c);
    void Compact();
    void Prepare();
  };

  static void Run(List& list, void (Component::*hook)());

  List frame_, physicsStep_, afterFrame_;
  std::vector<Ref<Component>> firstFrameQueue_;
  // RunFirstFrameSteps' lists, kept between frames.
  std::vector<Ref<Component>> firstFrameRunning_;
  std::vector<Component*> firstFrameReady_;
};

}  // namespace platform::core
