// The cars part of the city scene: the phone's order templates handed to the
// world director, the chase camera rig with its forward and rear views, the
// garage's list of cars, and the driving control set inside the HUD canvas.
#include "content/cars/LookBackHold.h"
#include "content/cars/OrderCars.h"
#include "content/scenes/CityParts.h"
#include "content/traffic/Traffic.h"
#include "content/ui/UiKit.h"
#include "content/world/WorldParts.h"
#include "game/localisation/Localizator.h"
#include "game/ui/UIManager.h"
#include "game/vehicles/CameraControl.h"
#include "game/vehicles/DrivingSettings.h"
#include "game/vehicles/Garage.h"
#include "game/world/GameManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/DrivePad.h"
#include "platform/vehicle/DrivePadBuilder.h"

namespace content {

using namespace platform::core;
using game::localisation::Localizator;
using platform::Vec3;
using platform::vehicle::PadControl;

namespace {

// Chase distances (metres) and the rear view's place ahead of the car.
constexpr float kChaseDistance = 6.0f;
constexpr float kChaseHeight = 2.3f;
constexpr float kRearViewPitch = 8.0f;  // degrees down
// Layers that block the chase camera and count as ground under the car.
constexpr int kGroundLayer = 0;
constexpr int kBuildingLayer = 3;

GameObject& ViewCamera(const char* name, Transform& parent, const CityLayout& city, bool listener) {
  GameObject& eye = GameObject::Create(name, &parent);
  eye.SetTag(platform::render::kMainCameraTag);
  auto& camera = eye.AddComponent<platform::render::Camera>();
  camera.nearClipPlane = 0.3f;
  camera.fieldOfView = game::vehicles::CameraControl::kRestFieldOfView;
  if (listener) eye.AddComponent<platform::audio::AudioListener>();
  world::AddDrawDistances(eye, city);
  return eye;
}

void BuildChaseRig(game::world::GameManager& gm, const CityLayout& city) {
  GameObject& rig = GameObject::Create("Car Camera");
  GameObject& anchor = GameObject::Create("Car Camera Anchor", &rig.transform());
  // The forward view comes first: the rig's boost effects use the first camera.
  GameObject& front = ViewCamera("Car Front Camera", anchor.transform(), city, true);
  GameObject& back = ViewCamera("Car Back Camera", anchor.transform(), city, true);
  // Ahead of the car by the chase distance, looking back over it.
  back.transform().SetLocalPosition(Vec3(0.0f, -0.6f, kChaseDistance * 2.0f));
  back.transform().SetLocalEulerAngles(Vec3(kRearViewPitch, 180.0f, 0.0f));
  back.SetActive(false);

  auto& follow = rig.AddComponent<game::vehicles::CameraControl>();
  follow.iniDist = kChaseDistance;
  follow.iniHeight = kChaseHeight;
  follow.castMask = platform::physics::LayerMask::Bit(kGroundLayer) | platform::physics::LayerMask::Bit(kBuildingLayer);
  follow.camAnchor = RefTo(&anchor.transform());
  rig.SetActive(false);

  gm.carCam = RefTo(&follow);
  gm.carFrontCam = RefTo(&front);
  gm.carBackCam = RefTo(&back);
}

// The garage's list by car id: the order cars at 1..9 and the parked
// traffic bodies at their own ids.
void BuildGarage(const CityLayout& city) {
  GameObject* volume = city.garage.get();
  if (!volume) {
    Log::Line("Cars: the city has no garage volume; no garage");
    return;
  }
  auto* garage = volume->GetComponent<game::vehicles::Garage>();
  if (!garage) garage = &volume->AddComponent<game::vehicles::Garage>();
  garage->garageCars.assign(1, nullptr);
  for (int id = 1; id <= cars::kOrderCarCount; ++id)
    garage->garageCars.push_back(cars::OrderCarTemplate(static_cast<cars::OrderCar>(id)));
  const auto parked = traffic::ParkedCarTemplates();
  for (size_t i = 0; i < parked.size(); ++i) {
    const size_t id = static_cast<size_t>(traffic::kFirstTrafficCarId) + i;
    if (garage->garageCars.size() <= id) garage->garageCars.resize(id + 1, nullptr);
    garage->garageCars[id] = parked[i];
  }
}

// A caption centred on a pad button.
void Caption(GameObject* button, const char* key) {
  if (!button) return;
  auto& label = ui::Text("Caption", &button->transform(), ui::kStretch, {0, 0}, {0, 0}, Localizator::GetLoc(key), 30);
  label.alignment = platform::ui::TextAnchor::LowerCenter;
  label.bold = true;
  label.shadow = true;
}

}  // namespace

void BuildCars(GameObject& managers, const CityLayout& city) {
  auto* gm = managers.GetComponent<game::world::GameManager>();
  if (!gm) {
    Log::Line("Cars: no GameManager on the managers object; no cars");
    return;
  }
  Engine& engine = Engine::Current();
  auto& physics = engine.System<platform::physics::PhysicsWorld>();
  physics.SetLayerName(traffic::kCarLayer, "Cars");
  // A car's door volume waits for the player: it is not tested against the
  // street it drives on or the buildings it passes.
  physics.IgnoreStaticSolids(traffic::kCarLayer);
  cars::RegisterOrderCarTemplates(engine);
  cars::HandOrderTemplates(*gm);
  BuildChaseRig(*gm, city);
  BuildGarage(city);
}

GameObject& BuildDrivingControls(Transform& hudCanvas, GameObject& managers) {
  GameObject& controls = ui::Rect("CarControls", &hudCanvas, ui::kStretch, {0, 0}, {0, 0});
  platform::vehicle::DrivePad& pad = platform::vehicle::BuildDrivePad(controls.transform());
  Caption(pad.ButtonObject(PadControl::Pedal), "Drive Gas");
  Caption(pad.ButtonObject(PadControl::Brake), "Drive Brake");
  Caption(pad.ButtonObject(PadControl::Handbrake), "Drive Handbrake");
  Caption(pad.ButtonObject(PadControl::Boost), "Drive Boost");
  // The pad's steer buttons show when the player chose on-screen steering or
  // the device cannot tilt; by default the cars steer by tilt (on the desktop
  // A / D tilt the virtual accelerometer) and the buttons stay hidden.
  const bool steerOnScreen = !game::vehicles::DrivingSettings::Stored().SteersByTilt();
  for (PadControl steer : {PadControl::SteerLeft, PadControl::SteerRight})
    if (GameObject* button = pad.ButtonObject(steer)) {
      Caption(button, steer == PadControl::SteerLeft ? "Drive Left" : "Drive Right");
      button->SetActive(steerOnScreen);
    }

  // Under the left thumb above the steer buttons, clear of the right
  // thumb's pedals.
  auto& back = ui::Panel("LookBackButton", &controls.transform(), ui::kBottomLeft, {165, 360}, {210, 130},
                         {0.85f, 0.88f, 0.95f, 0.45f});
  ui::Rounded(back, 20);
  back.gameObject().AddComponent<cars::LookBackHold>();
  auto& caption =
      ui::Text("Caption", &back.transform(), ui::kStretch, {0, 0}, {0, 0}, Localizator::GetLoc("Drive Look Back"), 28);
  caption.alignment = platform::ui::TextAnchor::MiddleCenter;
  caption.bold = true;

  if (auto* hud = managers.GetComponent<game::ui::UIManager>()) {
    hud->CarControls = RefTo(&controls);
    hud->nosButton = RefTo(pad.ButtonObject(PadControl::Boost));
  } else {
    Log::Line("Cars: no UIManager on the managers object; the driving controls are not handed over");
  }
  controls.SetActive(false);
  return controls;
}

}  // namespace content
