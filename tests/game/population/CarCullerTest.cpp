// CarCuller: the proxy a real vehicle with `Cull` makes for itself, and the
// on / off / held states of its car by sight and range.
#include "game/population/CarCuller.h"
#include "game/vehicles/MobileInputGet.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleBody.h"
#include "platform/vehicle/testlot/TestCar.h"
#include "tests/game/population/TrafficFixture.h"

#include <glm/geometric.hpp>

namespace {

using game::population::CarCuller;
using game::population::TrafficLinks;
using platform::Vec3;
using platform::core::GameObject;
using platform::core::RefTo;

class CarCullerTest : public traffic_test::TrafficWorld {
 protected:
  void SetUp() override {
    TrafficWorld::SetUp();
    GameObject& ground = GameObject::Create("Ground");
    ground.SetTag("Ground");
    ground.AddComponent<platform::physics::PlaneCollider>();
    // The scene's proxy template: a box renderer only (the proxy component
    // is added to the copy when the template has none).
    gm->cullerCube = &engine().AddTemplate("CullerCube", []() -> GameObject& {
      auto& root = GameObject::Create("CullerCube");
      root.AddComponent<platform::render::MeshRenderer>(platform::render::MeshBuilder::Box(Vec3(2.6f, 2.0f, 5.0f)),
                                                        platform::render::Material::Make("Proxy", platform::Vec4(0)));
      return root;
    });
    eye = &GameObject::Create("Eye");
    eye->AddComponent<platform::render::Camera>();
    CarCuller::InstallProxyHook();
  }
  void TearDown() override {
    platform::vehicle::VehicleBody::onCullProxy = nullptr;
    TrafficWorld::TearDown();
  }

  // A culled test car 20 m in front of the camera, with its proxy made.
  GameObject& GuardedCar(float ahead = 20.0f) {
    platform::vehicle::TestCarOptions o;
    o.name = "Parked";
    o.cull = true;
    o.visuals = false;
    o.position = Vec3(0, 0.8f, ahead);
    GameObject& car = platform::vehicle::BuildTestCar(o);
    car.AddComponent<game::vehicles::MobileInputGet>().SetEnabled(false);
    Step(2);
    return car;
  }
  CarCuller* ProxyOf(GameObject& car) {
    GameObject* cube = engine().Find(car.name() + "'s Cube");
    return cube ? cube->GetComponent<CarCuller>() : nullptr;
  }
  void LookAway() { eye->transform().SetEulerAngles(Vec3(0, 180, 0)); }
  void LookAhead() { eye->transform().SetEulerAngles(Vec3(0, 0, 0)); }

  GameObject* eye = nullptr;
};

TEST_F(CarCullerTest, CullVehicleMakesAProxyThatShowsItInSightAndRange) {
  GameObject& car = GuardedCar();
  CarCuller* proxy = ProxyOf(car);
  ASSERT_NE(proxy, nullptr);
  EXPECT_EQ(proxy->car.get(), &car.transform());
  StepSeconds(0.3);
  EXPECT_TRUE(proxy->inView());
  EXPECT_TRUE(car.activeSelf());
  // It follows its car (ten times a second).
  car.transform().SetPosition(Vec3(4, 0.8f, 25));
  StepSeconds(0.12);
  EXPECT_LT(glm::distance(proxy->transform().position(), car.transform().position()), 0.3f);

  // A vehicle without the flag gets no proxy.
  platform::vehicle::TestCarOptions plain;
  plain.name = "Unguarded";
  plain.visuals = false;
  plain.position = Vec3(10, 0.8f, 20);
  GameObject& other = platform::vehicle::BuildTestCar(plain);
  Step(2);
  EXPECT_EQ(ProxyOf(other), nullptr);
}

struct SightCase {
  const char* name;
  bool playerAtCar;  // GameManager.carToDrive is this car
  bool onOutOfSight;
};

TEST_F(CarCullerTest, OutOfSightSwitchesOffUnlessItIsThePlayersCar) {
  const SightCase cases[] = {{"a stranger's car", false, false}, {"the player's car", true, true}};
  for (const SightCase& c : cases) {
    SCOPED_TRACE(c.name);
    LookAhead();
    player->transform().SetPosition(Vec3(0));
    GameObject& car = GuardedCar();
    StepSeconds(0.3);
    ASSERT_TRUE(car.activeSelf());
    gm->carToDrive = c.playerAtCar ? RefTo(car.GetComponent<game::vehicles::MobileInputGet>()) : nullptr;
    LookAway();
    StepSeconds(0.3);
    EXPECT_EQ(car.activeSelf(), c.onOutOfSight);
    EXPECT_FALSE(ProxyOf(car)->inView());
    // Beyond the range it goes off at the next "SetPos", held or not.
    player->transform().SetPosition(Vec3(0, 0, -TrafficLinks::DrivablesDist() - 25.0f));
    StepSeconds(0.15);
    EXPECT_FALSE(car.activeSelf());
    gm->carToDrive = nullptr;
    platform::core::Ref<GameObject> cube = RefTo(&ProxyOf(car)->gameObject());
    platform::core::Destroy(&car);
    Step();
    // Its proxy notices the car is gone and removes itself.
    StepSeconds(0.2);
    EXPECT_FALSE(cube);
  }
}

TEST_F(CarCullerTest, InteriorRangeSwitchesACarInSightOffAndBackOn) {
  GameObject& car = GuardedCar(6.0f);
  StepSeconds(0.3);
  ASSERT_TRUE(car.activeSelf());
  ai->MinimizeDist();  // the player walks into an interior zone
  ASSERT_EQ(TrafficLinks::DrivablesDist(), 5.0f);
  StepSeconds(0.12);
  EXPECT_TRUE(ProxyOf(car)->inView());
  EXPECT_FALSE(car.activeSelf());
  ai->ResetDist();  // and out again
  StepSeconds(0.12);
  EXPECT_TRUE(car.activeSelf());
}

TEST_F(CarCullerTest, WithoutACubeTemplateTheCarIsNeverCulled) {
  gm->cullerCube = nullptr;
  GameObject& car = GuardedCar();
  EXPECT_EQ(ProxyOf(car), nullptr);
  LookAway();
  StepSeconds(0.5);
  EXPECT_TRUE(car.activeSelf());
  EXPECT_TRUE(log.Contains("never culled"));
}

}  // namespace
