#pragma once
// Destruction requested during a frame: objects and components are destroyed
// at the end of the frame (a destroy hook may destroy more; the queue runs
// until nothing is left), objects with a delay once that much game time has
// passed (by due time, then creation order). Outside a frame the request is
// carried out at once. The queues keep their storage between frames.
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::core {

class ObjectRegistry;

class DestructionQueue {
 public:
  DestructionQueue(ObjectRegistry& objects, const TimeState& time) : objects_(objects), time_(time) {}

  void Destroy(GameObject& object, float delay, bool inFrame);
  void Destroy(Component& component, bool inFrame);
  // End of the frame: the delayed destructions that fell due, then everything queued.
  void Run();

 private:
  struct Delayed {
    double due;
    uint64_t sequence;
    std::weak_ptr<GameObject> object;
  };

  ObjectRegistry& objects_;
  const TimeState& time_;
  std::vector<GameObject*> objectQueue_;
  std::vector<Ref<Component>> componentQueue_;
  std::vector<Delayed> delayed_;  // kept in order of (due, sequence), the order of requests within that
  // The queues' contents while Run destroys them (new requests go to the queues).
  std::vector<GameObject*> runningObjects_;
  std::vector<Ref<Component>> runningComponents_;
};

}  // namespace platform::core
