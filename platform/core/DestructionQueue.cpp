/*
 * Collects destruction requests and carries them out through the object registry. Outside a frame
 * a request without delay is done on the spot; inside a frame it is queued, and Run empties the
 * queues. A delayed request waits in a sorted list in either case and moves to the object queue
 * once its time has come.
 */
#include "platform/core/DestructionQueue.h"

#include <algorithm>

#include "platform/core/ObjectRegistry.h"

namespace platform::core {

void DestructionQueue::Destroy(GameObject& object, float delay, bool inFrame) {
  if (object.destroyed_) return;
  if (delay > 0.0f) {
    // The object is held weakly and not marked as pending, so an earlier request can still destroy
    // it before the delay ends.
    Delayed d{time_.time + delay, object.sequence_, object.weak_from_this()};
    // upper_bound places a new entry behind those with equal due time and sequence, which keeps
    // the order of requests.
    auto at = std::upper_bound(delayed_.begin(), delayed_.end(), d, [](const Delayed& a, const Delayed& b) {
      return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    delayed_.insert(at, std::move(d));
    return;
  }
  if (object.destroyPending_) return;
  // Marks the object so that a second request does not queue it twice.
  object.destroyPending_ = true;
  if (inFrame)
    objectQueue_.push_back(&object);
  else {
    objects_.DestroyNow(object);
    objects_.CompactAfterDestruction();
  }
}

void DestructionQueue::Destroy(Component& component, bool inFrame) {
  if (component.IsDestroyed()) return;
  if (inFrame) {
    componentQueue_.push_back(component.MakeRef<Component>());
  } else {
    objects_.DestroyComponentNow(component);
    objects_.CompactAfterDestruction();
  }
}

void DestructionQueue::Run() {
  if (!delayed_.empty()) {
    size_t due = 0;
    while (due < delayed_.size() && delayed_[due].due <= time_.time + 1e-7) ++due;
    // Of several delayed requests for one object, the first sets destroyPending_ and the others
    // are skipped.
    for (size_t i = 0; i < due; ++i)
      if (auto o = delayed_[i].object.lock(); o && !o->destroyed_ && !o->destroyPending_) {
        o->destroyPending_ = true;
        objectQueue_.push_back(o.get());
      }
    delayed_.erase(delayed_.begin(), delayed_.begin() + static_cast<long>(due));
  }
  // A destroy hook may destroy more; keep going until nothing is left.
  while (!componentQueue_.empty() || !objectQueue_.empty()) {
    // Swapping first lets a hook add to the queue without disturbing the list being walked; the
    // outer loop picks up the additions.
    runningComponents_.swap(componentQueue_);
    for (auto& r : runningComponents_)
      if (Component* c = r.get()) objects_.DestroyComponentNow(*c);
    runningComponents_.clear();
    runningObjects_.swap(objectQueue_);
    // An object may have been destroyed since it was queued, so the flag is tested again here.
    for (GameObject* o : runningObjects_)
      if (!o->destroyed_) objects_.DestroyNow(*o);
    runningObjects_.clear();
  }
  objects_.CompactAfterDestruction();
}

}  // namespace platform::core
