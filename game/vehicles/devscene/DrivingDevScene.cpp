/*
 * Assembles a drivable scene in the current engine in one pass. The test lot comes first, because
 * the later steps hang on the car it returns: its input is handed over, and the camera rig is
 * aimed at it. The wall and the garage volume share one box helper, and the garage gets its car
 * from a template registered with GarageCar as its builder. That car and the lot's car both have
 * id 1, so the two must be set up to match.
 */
#include "game/vehicles/devscene/DrivingDevScene.h"

#include "game/vehicles/CameraControl.h"
#include "game/vehicles/Garage.h"
#include "game/vehicles/MobileInputGet.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleBody.h"
#include "platform/vehicle/testlot/PadDriver.h"
#include "platform/vehicle/testlot/TestCar.h"
#include "platform/vehicle/testlot/VehicleTestLot.h"

#include <string>

namespace game::vehicles::devscene {

using platform::Vec3;
using platform::Vec4;
using platform::core::GameObject;
using platform::core::RefTo;

namespace {

// The name serves both the lookup and the registration of the template, so the two always agree.
constexpr const char* kGarageTemplate = "Dev Garage Car";

// A box volume; a trigger is drawn as a plate on the ground only.
GameObject& Box(const char* name, const Vec3& at, const Vec3& size, const Vec4& color, bool trigger) {
  GameObject& o = GameObject::Create(name);
  o.transform().SetPosition(at);
  auto& box = o.AddComponent<platform::physics::BoxCollider>();
  box.SetSize(size);
  box.SetIsTrigger(trigger);
  // The visible part is a child of the collider's object, so a trigger can show as a thin plate
  // while its volume keeps the full size.
  GameObject& look = GameObject::Create(std::string(name) + " Look", &o.transform());
  const Vec3 shown = trigger ? Vec3(size.x, 0.04f, size.z) : size;
  // Cancels the height of the parent so that the plate's centre lies at world height 0.05. For the
  // garage at y 1.5 the local offset is -1.45, and with its thickness of 0.04 the plate spans 0.03
  // to 0.07.
  if (trigger) look.transform().SetLocalPosition(Vec3(0.0f, 0.05f - at.y, 0.0f));
  look.AddComponent<platform::render::MeshRenderer>(platform::render::MeshBuilder::Box(shown),
                                                    platform::render::Material::Make(name, color));
  return o;
}

// The copy carries the same input component as the lot's car but starts with it disabled, unlike
// the car that is driven from the start.
GameObject& GarageCar() {
  platform::vehicle::TestCarOptions o;
  o.name = "Garage Car";
  o.id = 1;
  GameObject& car = platform::vehicle::BuildTestCar(o);
  car.SetLayerRecursively(kDevCarLayer);
  car.AddComponent<MobileInputGet>().SetEnabled(false);
  return car;
}

}  // namespace

GameObject& BuildDrivingDevScene() {
  auto& engine = platform::core::Engine::Current();
  GameObject& car = platform::vehicle::BuildVehicleTestLot();
  car.SetLayerRecursively(kDevCarLayer);
  // The game's driving input takes the wheel from the lot's pad driver.
  if (auto* lotDriver = car.GetComponent<platform::vehicle::PadDriver>()) lotDriver->SetEnabled(false);
  auto& vehicle = *car.GetComponent<platform::vehicle::VehicleBody>();
  // The component is created inside the call and stays enabled; it belongs to the car's object,
  // and the vehicle body only receives its address.
  vehicle.HandControlTo(&car.AddComponent<MobileInputGet>());
  vehicle.id = 1;  // the garage brings back template 1

  // The lot's own camera gives way to the game's chase rig.
  if (GameObject* lotCam = engine.Find("Lot Camera")) lotCam->SetActive(false);

  // The follow component sits on the rig and refers to the anchor, while the camera hangs below
  // the anchor and so moves with both.
  GameObject& rig = GameObject::Create("Car Camera");
  GameObject& anchor = GameObject::Create("Cam Anchor", &rig.transform());
  GameObject& eye = GameObject::Create("Car Camera Eye", &anchor.transform());
  eye.SetTag("MainCamera");
  eye.AddComponent<platform::render::Camera>().nearClipPlane = 0.3f;
  auto& follow = rig.AddComponent<CameraControl>();
  follow.iniDist = 6.0f;
  follow.iniHeight = 2.2f;
  // Only layer 0 is in the mask, so the cars, put on layer 8 with all their children, do not count
  // as obstacles.
  follow.castMask = platform::physics::LayerMask::Bit(0);
  follow.camAnchor = RefTo(&anchor.transform());
  follow.SetTarget(&car.transform());

  // Something to back into, and a garage with a copy of the test car.
  Box("Dev Wall", Vec3(-12.0f, 2.0f, -10.0f), Vec3(8.0f, 4.0f, 0.6f), Vec4(0.6f, 0.6f, 0.65f, 1.0f), false);
  // Looked up first, so that building the scene again in an engine that already has the template
  // reuses it.
  const platform::core::Template* garageCar = engine.FindTemplate(kGarageTemplate);
  if (!garageCar) garageCar = &engine.AddTemplate(kGarageTemplate, []() -> GameObject& { return GarageCar(); });
  GameObject& volume =
      Box("Garage", Vec3(-12.0f, 1.5f, 10.0f), Vec3(6.0f, 3.0f, 8.0f), Vec4(0.3f, 0.5f, 0.9f, 1.0f), true);
  auto& garage = volume.AddComponent<Garage>();
  // The list is indexed by car id: slot 0 stays empty so that id 1 lands on the template.
  garage.garageCars = {nullptr, garageCar};
  return car;
}

}  // namespace game::vehicles::devscene
