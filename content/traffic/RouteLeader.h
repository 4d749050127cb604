#pragma once
// A follow target that runs ahead of a traffic car round a closed lane loop:
// `index` is the next loop point the car has not reached yet (it moves on
// once the car is within `passRadius` of it or beyond it), and the target stands `lead`
// metres ahead of the car along the way there and on round the loop. So the
// car's AutoDriver keeps cruising, and at a corner it steers round the
// corner instead of cutting across it toward a point far down the next
// street. A car that is far from the next point (after the player drove it
// elsewhere) gets the loop point nearest to it, plus one.
// The car is the one made by the marker handed to FollowCarOf, when it
// follows this object; a marker that made no car (or whose car is gone) leaves the
// target with nothing to do, and it switches itself off. A target given no
// marker looks for the first vehicle whose AutoDriver follows it, twice a
// second until found.
// While the player stands in the car's lane a few metres ahead of it, the
// target waits just in front of the car, so the car stops for them; it stays
// while they are within `besideRadius` of it (walking round to the door) and
// goes back to the loop once the way is clear.
// A car keeps its distance from the vehicle or person in front of it (`gapAhead` plus
// a second of its own speed, swept with a sphere as wide as a lane's middle
// ahead of its nose), and gives way to a vehicle in the junction ahead
// coming across from its right: the target waits in front of it, so it slows
// and queues. After `queuePatience` seconds behind the same hold-up it drives on
// regardless (and backs round it when it cannot push past).
// A car that drives by itself but has not got anywhere for `hungTime`
// seconds (hung on a kerb or wedged after a crash), and that no camera sees,
// is put back on its lane at the nearest loop point, facing along the loop.
// A car that has been switched off for `returnAfter` seconds, left behind
// beyond `returnFar` metres of the camera, comes back on its lane at a loop
// point between `returnNear` and `returnFar` metres away that the camera does
// not face, with no vehicle on it, heading toward the camera: so the streets
// round the player keep their traffic wherever they go.
// Hooks: OnFrame. An empty loop leaves the target where it stands.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <vector>

namespace platform::core {
class Transform;
}
namespace platform::physics {
class Collider;
}
namespace game::population {
class CarSpawner;
}
namespace platform::physics {
class Rigidbody;
}
namespace platform::vehicle {
class AutoDriver;
}

namespace content::traffic {

class RouteLeader : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<RouteLeader>& t) { t.Name("RouteLeader"); }

  std::vector<platform::Vec3> points;  // the loop, in driving order
  int index = 0;                       // the point the target stands on
  float lead = 12.0f;                  // metres
  float passRadius = 6.0f;             // metres
  float rejoin = 40.0f;                // metres
  float stopAhead = 14.0f;             // metres ahead of the car's nose line it stops for the player
  float laneHalfWidth = 1.8f;          // metres either side of the car's centre line
  float besideRadius = 6.0f;           // metres round a car stopped for the player
  float gapAhead = 4.0f;               // metres kept to the vehicle in front, at a standstill
  float queuePatience = 8.0f;          // seconds a car queues before it drives on anyway
  float returnAfter = 5.0f;            // seconds switched off before a car comes back
  float returnNear = 60.0f;            // metres from the camera
  float returnFar = 90.0f;             // metres from the camera
  float hungTime = 10.0f;              // seconds without getting anywhere
  float hungDistance = 5.0f;           // metres that count as getting somewhere

  void OnCreate() override;
  void OnFrame() override;
  // The marker whose car follows this target.
  void FollowCarOf(game::population::CarSpawner& marker);
  // Makes point `i` (wrapped) the next one and puts the target on it.
  void PlaceAt(int i);
  platform::core::Transform* follower() const { return follower_.get(); }
  // Every target made so far, in creation order (entries of destroyed ones
  // read empty and are dropped as they are met).
  static std::vector<platform::core::Ref<RouteLeader>>& All();

 private:
  void FindFollower();
  // True while the player stands in the way of `car`.
  bool PlayerInTheWay(const platform::core::Transform& car);
  // True while another vehicle is close in front of `car` or crossing ahead of it from the right.
  bool VehicleInFront(const platform::core::Transform& car);
  // Puts a hung car back on its lane when nobody sees it.
  void RecoverIfHung(platform::core::Transform& car);
  // Brings a switched-off car back near the camera when it was left behind.
  void BringBackIfLeftBehind(platform::core::Transform& car);
  // The loop point nearest to `from` (the loop is not empty).
  size_t NearestPoint(const platform::Vec3& from) const;
  // Puts the car on loop point `i` facing the next one, at rest.
  void PutOnLane(platform::core::Transform& car, size_t i);
  // The point `lead` metres from `from` along the way to `index` and on.
  platform::Vec3 AheadOf(const platform::Vec3& from) const;

  // The car's body, found on first use and asked for again while it has none.
  platform::physics::Rigidbody* FollowerBody();

  platform::core::Ref<platform::core::Transform> follower_;
  platform::core::Ref<platform::vehicle::AutoDriver> driver_;  // the follower's
  platform::core::Ref<platform::physics::Rigidbody> body_;     // the follower's
  platform::core::Ref<game::population::CarSpawner> marker_;
  bool byMarker_ = false;
  float searchIn_ = 0.0f;
  platform::core::Ref<platform::core::Transform> player_;
  bool waiting_ = false;
  bool stoppedForPlayer_ = false;
  float noseAhead_ = 0.0f;  // metres from the car's origin to just past its nose
  float queuedFor_ = 0.0f;
  float offFor_ = 0.0f;
  platform::Vec3 stillAt_{0.0f};
  float stillFor_ = 0.0f;
  static constexpr size_t kCrossingRoom = 16;           // colliders the junction look holds without growing
  std::vector<platform::physics::Collider*> crossing_;  // the junction look's list, kept between frames
};

}  // namespace content::traffic
