#pragma once
// A follow target that runs ahead of a traffic car round a closed lane loop:
// it stands on a loop point and moves on to the next while the car is
// within `lead` metres of it, so the car's AutoDriver keeps cruising and
// turns at the corners. A car that is far from the target (after the player
// drove it elsewhere) gets the loop point nearest to it, plus one.
// The car is the first vehicle whose AutoDriver follows this object (looked
// up twice a second until found, since the car is made after the target).
// Hooks: OnFrame. An empty loop leaves the target where it stands.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <vector>

namespace platform::core {
class Transform;
}

namespace content::traffic {

class RouteLeader : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<RouteLeader>& t) { t.Name("RouteLeader"); }

  std::vector<platform::Vec3> points;  // the loop, in driving order
  int index = 0;                       // the point the target stands on
  float lead = 22.0f;                  // metres
  float rejoin = 70.0f;                // metres

  void OnFrame() override;
  // Puts the target on point `i` (wrapped).
  void PlaceAt(int i);
  platform::core::Transform* follower() const { return follower_.get(); }

 private:
  void FindFollower();

  platform::core::Ref<platform::core::Transform> follower_;
  float searchIn_ = 0.0f;
};

}  // namespace content::traffic
