// The package's shared values and the vehicle's read-outs for the game:
// orientation frame, time compensation, world up, the culling hook, bad input.
#include <LinearMath/btAlignedAllocator.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Time.h"
#include "platform/vehicle/EngineMotor.h"
#include "platform/vehicle/VehicleSystem.h"
#include "tests/platform/vehicle/VehicleFixture.h"

namespace vehicle_test {

TEST_F(VehicleTest, OrientationFrameUpIsTheHeadingAndForwardIsTheVehicleUp) {
  Plane();
  vh::TestCarOptions o;
  o.yawDegrees = 90.0f;
  auto& car = Car(o);
  Physics(1);
  platform::core::Transform& f = car.orientationFrame();
  EXPECT_EQ(&f, &car.orientationFrame());
  EXPECT_EQ(f.parent(), &car.transform());
  Vec3 up = f.up(), fwd = f.forward();
  EXPECT_NEAR(up.x, 1.0f, 1e-4f);  // the car faces +x
  EXPECT_NEAR(fwd.y, 1.0f, 1e-4f);
  EXPECT_NEAR(glm::dot(up, car.transform().forward()), 1.0f, 1e-4f);
}

TEST_F(VehicleTest, TimeCompensationIsTheStartingStepOverTenMilliseconds) {
  struct Case {
    float step;
    float k;
  };
  for (Case c : {Case{0.02f, 2.0f}, Case{0.01f, 1.0f}, Case{0.005f, 0.5f}}) {
    RestartEngine();
    platform::core::Time::SetFixedDeltaTime(c.step);
    EXPECT_FLOAT_EQ(vh::VehicleSystem::TimeCompensation(), c.k);
    platform::core::Time::SetFixedDeltaTime(c.step * 0.25f);  // slow motion later changes nothing
    EXPECT_FLOAT_EQ(vh::VehicleSystem::TimeCompensation(), c.k);
  }
}

TEST_F(VehicleTest, WorldUpIsAgainstGravity) {
  EXPECT_NEAR(vh::VehicleSystem::WorldUp().y, 1.0f, 1e-6f);
  engine().System<ph::PhysicsWorld>().SetGravity(Vec3(0, 0, -9.81f));
  EXPECT_NEAR(vh::VehicleSystem::WorldUp().z, 1.0f, 1e-6f);
}

TEST_F(VehicleTest, OnlyCulledVehiclesAskForAProxyOnTheirFirstFrame) {
  std::vector<std::string> asked;
  vh::VehicleBody::onCullProxy = [&](vh::VehicleBody& v) { asked.push_back(v.gameObject().name()); };
  Plane();
  vh::TestCarOptions a, b;
  a.name = "Culled";
  a.cull = true;
  a.id = 3;
  b.name = "Kept";
  b.position = Vec3(6, 0.8f, 0);
  auto& culled = Car(a);
  Car(b);
  EXPECT_TRUE(asked.empty());  // not before the first frame
  Physics(5);
  vh::VehicleBody::onCullProxy = nullptr;
  ASSERT_EQ(asked, std::vector<std::string>{"Culled"});
  EXPECT_EQ(culled.id, 3);
}

TEST_F(VehicleTest, BadInputsAreClampedAndAVehicleWithoutBodyLogs) {
  Plane();
  auto& car = Car();
  Drive(car, {.throttle = 5.0f, .brake = std::nanf(""), .steer = -3.0f});
  EXPECT_FLOAT_EQ(car.controls().throttle, 1.0f);
  EXPECT_FLOAT_EQ(car.controls().steer, -1.0f);
  EXPECT_FLOAT_EQ(car.controls().brake, 0.0f);

  // A wheel with a broken radius falls back to the defaults, with a log line.
  vh::TestCarOptions o;
  o.name = "Odd";
  o.position = Vec3(8, 0.8f, 0);
  auto& odd = Car(o);
  odd.gameObject().GetComponentInChildren<vh::VehicleWheel>()->radius = -1.0f;
  PhysicsSeconds(2.0f);
  EXPECT_TRUE(log.Contains("VehicleWheel Wheel FL on Odd has a radius"));
  EXPECT_EQ(odd.groundedWheels(), 4);

  GameObject& bare = GameObject::Create("Bare");
  auto& v = bare.AddComponent<vh::VehicleBody>();
  Physics(3);
  EXPECT_TRUE(log.Contains("VehicleBody on Bare has no Rigidbody"));
  EXPECT_EQ(v.groundedWheels(), 0);
  EXPECT_EQ(v.speed(), 0.0f);
}

TEST_F(VehicleTest, MotorForceFallsToZeroAtTopSpeedAndShiftsGears) {
  vh::EngineMotor m;
  float f0 = m.DriveForce(1.0f, 0.0f);
  EXPECT_GT(f0, 0.7f * m.maxForce);
  EXPECT_EQ(m.gear(), 0);
  m.DriveForce(1.0f, m.topSpeed * 0.5f);
  EXPECT_EQ(m.gear(), 2);
  EXPECT_NEAR(m.DriveForce(1.0f, m.topSpeed), 0.0f, 1e-3f);
  EXPECT_LT(m.DriveForce(-1.0f, 0.0f), 0.0f);
  EXPECT_EQ(m.gear(), -1);
  EXPECT_NEAR(m.DriveForce(-1.0f, -m.reverseSpeed), 0.0f, 1e-3f);
}

TEST_F(VehicleTest, AVehicleSwitchedOffAndOnAgainDrivesOn) {
  Plane();
  auto& car = Car();
  PhysicsSeconds(1.0f);
  car.gameObject().SetActive(false);  // a culled car leaves the world
  Physics(10);
  car.gameObject().SetActive(true);
  Drive(car, 1.0f);
  PhysicsSeconds(2.0f);
  EXPECT_EQ(car.groundedWheels(), 4);
  EXPECT_GT(car.forwardSpeed(), 10.0f);
}

// While alive, Bullet's memory comes from here: a block Bullet freed is handed
// out again for the next request of the same size (as malloc may do), so a
// body that re-enters the world gets the old body's address.
class ReusingBulletMemory {
 public:
  ReusingBulletMemory() { btAlignedAllocSetCustom(&Alloc, &Free); }
  ~ReusingBulletMemory() {
    btAlignedAllocSetCustom(nullptr, nullptr);
    for (auto& [p, size] : freed_) std::free(p);
    freed_.clear();
    sizes_.clear();  // blocks still in use are plain malloc blocks
  }

 private:
  static void* Alloc(size_t size) {
    for (auto it = freed_.rbegin(); it != freed_.rend(); ++it)
      if (it->second == size) {
        void* p = it->first;
        freed_.erase(std::next(it).base());
        sizes_[p] = size;
        return p;
      }
    void* p = std::malloc(size);
    sizes_[p] = size;
    return p;
  }
  static void Free(void* p) {
    auto it = sizes_.find(p);
    if (it == sizes_.end()) return std::free(p);  // allocated before
    freed_.emplace_back(p, it->second);
    sizes_.erase(it);
  }
  static inline std::unordered_map<void*, size_t> sizes_;
  static inline std::vector<std::pair<void*, size_t>> freed_;
};

// A car that leaves and re-enters the world gets a new Bullet body; its wheels
// start afresh (no roll carried over) even when that body sits where the old
// one was, whether the car was out for frames or only between two steps.
TEST_F(VehicleTest, ACarBackInTheWorldStartsWithFreshWheels) {
  ReusingBulletMemory memory;
  Plane();
  auto& car = Car();
  PhysicsSeconds(1.0f);
  vh::VehicleWheel& w = *car.wheels().at(0);
  for (int framesOut : {10, 0}) {
    Drive(car, 0.6f);
    Physics(40);
    Drive(car, 0.0f, 0.0f, 0.0f, 1.0f);  // the handbrake keeps the car awake and stepping
    PhysicsSeconds(3.0f);
    ASSERT_LT(car.speed(), 0.05f);
    ASSERT_GT(std::fabs(w.contact().rotation), 0.5f);
    car.gameObject().SetActive(false);
    Physics(framesOut);
    car.gameObject().SetActive(true);
    Physics(1);
    EXPECT_EQ(car.groundedWheels(), 4) << framesOut;
    EXPECT_LT(std::fabs(w.contact().rotation), 0.01f) << framesOut;
  }
}

TEST_F(VehicleTest, AirControlTurnsTheCarOnlyInTheAir) {
  Plane();
  vh::TestCarOptions o;
  o.position = Vec3(0, 20, 0);
  auto& car = Car(o);
  Drive(car, {.yaw = 1.0f});
  Physics(30);
  ASSERT_EQ(car.groundedWheels(), 0);
  EXPECT_GT(car.rigidbody()->angularVelocity().y, 1.0f);  // positive yaw turns right
  float yawInAir = Yaw(car);
  EXPECT_GT(yawInAir, 5.0f);
  Drive(car, {});
  PhysicsSeconds(4.0f);
  ASSERT_EQ(car.groundedWheels(), 4);
  Drive(car, {.yaw = 1.0f});
  float before = Yaw(car);
  PhysicsSeconds(1.0f);
  EXPECT_NEAR(Yaw(car), before, 0.5f);  // on the ground yaw input does nothing
}

TEST_F(VehicleTest, AVehicleKeptAcrossASceneLoadDrivesInTheNewWorld) {
  engine().RegisterScene(1, "one", [this] { Plane(); });
  engine().RegisterScene(2, "two", [this] { RoadMesh(); });
  engine().LoadScene(1);
  auto& car = Car();
  engine().KeepAcrossLoads(car.gameObject());
  PhysicsSeconds(1.0f);
  ASSERT_EQ(car.groundedWheels(), 4);
  uint64_t generation = engine().System<ph::PhysicsWorld>().generation();
  engine().LoadScene(2);
  PhysicsSeconds(0.5f);
  EXPECT_GT(engine().System<ph::PhysicsWorld>().generation(), generation);
  Drive(car, 1.0f);
  PhysicsSeconds(1.5f);
  EXPECT_EQ(car.groundedWheels(), 4);
  EXPECT_GT(car.forwardSpeed(), 8.0f);
  EXPECT_GT(car.transform().position().y, 0.2f);
}

}  // namespace vehicle_test
