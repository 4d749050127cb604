// The development scene runs: tilting and the pedal drive the lot's car, the
// chase rig follows it, and the garage holds the car once it is driven in.
#include "game/vehicles/devscene/DrivingDevScene.h"

#include "game/vehicles/CameraControl.h"
#include "game/vehicles/Garage.h"
#include "tests/game/vehicles/DriveFixture.h"

namespace drive_test {

using DrivingDevSceneTest = DriveTest;

TEST_F(DrivingDevSceneTest, TheCarDrivesByTiltAndPedalAndTheChaseRigFollows) {
  engine().RegisterScene(9, "Driving Lot", [] { game::vehicles::devscene::BuildDrivingDevScene(); });
  engine().LoadScene(9);
  Physics(10);
  GameObject* car = engine().Find("Lot Car");
  ASSERT_NE(car, nullptr);
  auto* rig = engine().FindObjectOfType<game::vehicles::CameraControl>();
  ASSERT_NE(rig, nullptr);
  In().SetAcceleration({0.2f, 0.0f, 0.0f});
  In().KeyDown(platform::input::KeyCode::W);
  PhysicsSeconds(3.0f);
  auto* body = car->GetComponent<vh::VehicleBody>();
  EXPECT_GT(body->speed(), 5.0f);
  EXPECT_GT(Yaw(*body), 20.0f);
  // Behind the car within its distance plus the pull-back, above it.
  const Vec3 offset = rig->transform().position() - car->transform().position();
  EXPECT_LT(glm::dot(offset, car->transform().forward()), -3.0f);
  EXPECT_LT(glm::length(offset), 6.0f + 2.0f + 2.2f);
  EXPECT_GT(offset.y, 1.0f);
  EXPECT_EQ(engine().FindObjectOfType<game::vehicles::Garage>()->parkedCarId(), 0);
}

}  // namespace drive_test
