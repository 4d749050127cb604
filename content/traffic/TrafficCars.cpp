// The traffic bodies, drawn from primitives: four drivable shapes (a saloon,
// a taxi, a van, a pick-up), each as a moving car (AutoDriver) and as a
// parked one (`Cull`), and the waypoint car moved by navigation.
#include "content/traffic/Traffic.h"

#include "game/population/Car_AI.h"
#include "game/vehicles/MobileInputGet.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavArea.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/AutoDriver.h"
#include "platform/vehicle/DriftMonitor.h"
#include "platform/vehicle/DriveAssist.h"
#include "platform/vehicle/EngineMotor.h"
#include "platform/vehicle/VehicleBody.h"
#include "platform/vehicle/VehicleWheel.h"

#include <map>
#include <tuple>

namespace content::traffic {

using namespace platform::core;
using platform::Vec3;
using platform::Vec4;
using platform::render::Material;
using platform::render::MaterialPtr;
using platform::render::MeshBuilder;
using platform::render::MeshRenderer;

namespace {

// Measurements of one drivable shape, with x across, y up and z towards the front. Box sizes are
// full extents, while trackHalf and axleZ are distances from the middle, so a Saloon's wheels
// stand 1.6 apart across the car and 2.8 apart along it.
struct BodyShape {
  const char* name;
  Vec4 paint;
  Vec3 body;     // lower body box (the "Car" collider)
  Vec3 cabin;    // glass house on top
  // Positive moves the cabin towards the headlights: the Pickup's 0.6 leaves a bed behind, the
  // Van's -0.6 leaves a bonnet in front.
  float cabinZ;  // its offset along the car
  float mass;
  float trackHalf;  // wheels at x = +-trackHalf
  float axleZ;      // and z = +-axleZ
  float radius;     // tyre radius
};

// The order matters: ids count up from kFirstTrafficCarId, so Saloon is 11, Taxi 12, Van 13 and
// Pickup 14, and a row inserted in between shifts the later ones. WaypointCar also takes entry 0
// for its looks.
const BodyShape kShapes[] = {
    {"Saloon", {0.18f, 0.32f, 0.62f, 1}, {1.8f, 0.62f, 4.3f}, {1.6f, 0.52f, 2.1f}, -0.2f, 1250, 0.8f, 1.4f, 0.34f},
    {"Taxi", {0.93f, 0.75f, 0.12f, 1}, {1.8f, 0.62f, 4.4f}, {1.6f, 0.55f, 2.2f}, -0.15f, 1300, 0.8f, 1.45f, 0.34f},
    {"Van", {0.85f, 0.86f, 0.88f, 1}, {1.95f, 0.9f, 4.8f}, {1.9f, 0.8f, 3.3f}, -0.6f, 1900, 0.86f, 1.6f, 0.38f},
    {"Pickup", {0.55f, 0.12f, 0.1f, 1}, {1.9f, 0.7f, 5.0f}, {1.75f, 0.6f, 1.6f}, 0.6f, 1700, 0.85f, 1.65f, 0.4f},
};

// One material per look, shared by every copy (batching).
MaterialPtr Look(const std::string& name, const Vec4& color) {
  static std::map<std::string, MaterialPtr> cache;
  // The name alone is the key, so the colour counts only on the first call for a name. A new
  // colour needs a new name, which is why BodyLook puts the shape's name into the paint's.
  auto& m = cache[name];
  if (!m) m = Material::Make(name, color);
  return m;
}

// One mesh per size, shared by every copy.
platform::render::MeshPtr BoxMesh(const Vec3& size) {
  static std::map<std::tuple<float, float, float>, platform::render::MeshPtr> cache;
  // Sizes match only when all three floats are exactly equal; a new size leaves a null entry here,
  // filled on the next line.
  auto& m = cache[{size.x, size.y, size.z}];
  if (!m) m = MeshBuilder::Box(size);
  return m;
}

// `at` is the box's centre in the parent's space, so callers add half a height to stand one box on
// another.
void Box(GameObject& parent, const char* name, const Vec3& at, const Vec3& size, const MaterialPtr& look) {
  GameObject& o = GameObject::Create(name, &parent.transform());
  o.transform().SetLocalPosition(at);
  o.AddComponent<MeshRenderer>(BoxMesh(size), look);
}

// Visual wheel (tyre and hub) under `rim`.
void WheelLook(GameObject& rim, float radius, bool left) {
  GameObject& tyre = GameObject::Create("Tyre", &rim.transform());
  tyre.transform().SetLocalEulerAngles(Vec3(0, 0, 90));  // cylinder axis along x
  static std::map<float, platform::render::MeshPtr> tyres;
  // The radius is a sufficient key because the tyre's width and segment count are fixed.
  auto& mesh = tyres[radius];
  if (!mesh) mesh = MeshBuilder::Cylinder(radius, 0.26f, 14);
  tyre.AddComponent<MeshRenderer>(mesh, Look("Tyre", {0.1f, 0.1f, 0.11f, 1}));
  // The hub hangs from the rim, not the tyre, so the tyre's quarter turn doesn't tilt it. It is
  // pushed to the outer side: centre at 0.1 plus half its 0.08 thickness gives 0.14, just past the
  // tyre's half width of 0.13.
  Box(rim, "Hub", Vec3(left ? -0.1f : 0.1f, 0, 0), Vec3(0.08f, radius * 1.2f, 0.12f),
      Look("Hub", {0.75f, 0.75f, 0.78f, 1}));
}

// The painted body, glass house and lights, with its base `lift` above the root.
GameObject& BodyLook(GameObject& root, const BodyShape& s, float lift) {
  // The tag goes on this child, not on the root, and both callers put the solid box collider on it
  // as well, so tag and collider share one object.
  GameObject& body = GameObject::Create("Body", &root.transform());
  body.SetTag("Car");
  body.transform().SetLocalPosition(Vec3(0, lift + s.body.y * 0.5f, 0));
  body.AddComponent<MeshRenderer>(BoxMesh(s.body), Look(std::string("Paint ") + s.name, s.paint));
  // Children are placed from the body's centre, so its roof is half a height up. For the Saloon
  // that is 0.31, and the cabin's centre comes to 0.31 + 0.26 = 0.57.
  const float top = s.body.y * 0.5f;
  Box(body, "Cabin", Vec3(0, top + s.cabin.y * 0.5f, s.cabinZ), s.cabin, Look("Glass", {0.16f, 0.2f, 0.26f, 1}));
  // Wrapped in std::string to compare the text; two plain char pointers would compare addresses.
  if (std::string(s.name) == "Taxi")
    Box(body, "Sign", Vec3(0, top + s.cabin.y + 0.1f, s.cabinZ), Vec3(0.5f, 0.2f, 0.25f),
        Look("TaxiSign", {1, 1, 0.85f, 1}));
  const float front = s.body.z * 0.5f;
  for (float x : {-0.6f, 0.6f}) {
    // Lamp spacing scales with the body's width from a 1.8 base: the Van at 1.95 gets x = 0.65
    // instead of 0.6.
    Box(body, "Headlight", Vec3(x * s.body.x / 1.8f, 0.05f, front), Vec3(0.35f, 0.14f, 0.04f),
        Look("Headlight", {1, 0.97f, 0.85f, 1}));
    Box(body, "Taillight", Vec3(x * s.body.x / 1.8f, 0.05f, -front), Vec3(0.35f, 0.14f, 0.04f),
        Look("Taillight", {0.8f, 0.05f, 0.05f, 1}));
  }
  return body;
}

// A seated figure at the driver's place (left front).
GameObject& DriverFigure(GameObject& root, const BodyShape& s, float lift) {
  GameObject& man = GameObject::Create("Driver", &root.transform());
  // The figure's origin rests on top of the lower body, so `lift` must be the value given to
  // BodyLook or the driver floats or sinks.
  man.transform().SetLocalPosition(Vec3(-0.38f, lift + s.body.y, s.cabinZ + 0.25f));
  Box(man, "Torso", Vec3(0, 0.25f, 0), Vec3(0.42f, 0.5f, 0.26f), Look("DriverShirt", {0.3f, 0.45f, 0.35f, 1}));
  GameObject& head = GameObject::Create("Head", &man.transform());
  head.transform().SetLocalPosition(Vec3(0, 0.62f, 0));
  static const auto headMesh = MeshBuilder::Sphere(0.13f, 10, 8);
  head.AddComponent<MeshRenderer>(headMesh, Look("Skin", {0.85f, 0.68f, 0.55f, 1}));
  return man;
}

// Builds both versions of a shape; `moving` decides the name, whether the driver shows, `Cull`,
// and whether an AutoDriver has control. The root lies at wheel-centre height, and all other parts
// are placed from there.
GameObject& DrivableCar(const BodyShape& s, int id, bool moving) {
  GameObject& root = GameObject::Create(std::string(moving ? "Traffic " : "Parked ") + s.name);
  auto& rb = root.AddComponent<platform::physics::Rigidbody>();
  rb.SetMass(s.mass);
  // Kept low, 0.1 above the wheel centres, while the Saloon's body box is centred at 0.36; a
  // higher point would make the car roll over more easily in corners.
  rb.SetCenterOfMass(Vec3(0, 0.1f, 0));
  rb.SetDrag(0.02f);
  rb.SetAngularDrag(0.3f);

  // The body's bottom sits a little above the wheel centres (the root).
  GameObject& body = BodyLook(root, s, 0.05f);
  body.AddComponent<platform::physics::BoxCollider>().SetSize(s.body);

  // Signs only, scaled by trackHalf and axleZ: "FL" on a Saloon lands at x = -0.8, z = 1.4.
  const struct {
    const char* name;
    float x, z;
  } corners[] = {{"FL", -1, 1}, {"FR", 1, 1}, {"RL", -1, -1}, {"RR", 1, -1}};
  for (const auto& c : corners) {
    const bool front = c.z > 0;
    GameObject& suspension = GameObject::Create(std::string("Suspension ") + c.name, &root.transform());
    suspension.transform().SetLocalPosition(Vec3(c.x * s.trackHalf, 0, c.z * s.axleZ));
    GameObject& wheelObject = GameObject::Create(std::string("Wheel ") + c.name, &suspension.transform());
    wheelObject.SetTag("Wheel");
    auto& sphere = wheelObject.AddComponent<platform::physics::SphereCollider>();
    // The sphere is smaller than the tyre and raised, so it stays off flat ground: on a Saloon its
    // lowest point is 0.1 - 0.187 = -0.087, while the tyre reaches down to -0.34.
    sphere.SetRadius(s.radius * 0.55f);
    sphere.SetCenter(Vec3(0, 0.1f, 0));
    auto& wheel = wheelObject.AddComponent<platform::vehicle::VehicleWheel>();
    wheel.radius = s.radius;
    // Front wheels steer; rear wheels take the drive and the handbrake.
    wheel.steered = front;
    wheel.powered = !front;
    wheel.handbraked = !front;
    GameObject& rim = GameObject::Create(std::string("Rim ") + c.name, &wheelObject.transform());
    WheelLook(rim, s.radius, c.x < 0);
    wheel.rim = RefTo(&rim.transform());
  }

  GameObject& engine = GameObject::Create("Engine", &root.transform());
  auto& motor = engine.AddComponent<platform::vehicle::EngineMotor>();
  motor.topSpeed = 34.0f;

  GameObject& door = GameObject::Create("Door", &root.transform());
  door.SetTag("CDoor");
  // The zone's inner face lies flush with the car's left side: a Saloon's centre is at x = -1.5,
  // and half of the 1.2 width brings it back to -0.9. It is a trigger, so it blocks nothing.
  door.transform().SetLocalPosition(Vec3(-(s.body.x * 0.5f + 0.6f), 0.6f, 0.1f));
  auto& doorBox = door.AddComponent<platform::physics::BoxCollider>();
  doorBox.SetSize(Vec3(1.2f, 2.0f, 2.4f));
  doorBox.SetIsTrigger(true);

  GameObject& driver = DriverFigure(root, s, 0.05f);
  // Parked cars get the figure too, only switched off, because `input.man` below refers to it in
  // both cases.
  driver.SetActive(moving);

  auto& vehicle = root.AddComponent<platform::vehicle::VehicleBody>();
  // The moving and the parked version of a shape carry the same id.
  vehicle.id = id;
  vehicle.Cull = !moving;
  root.AddComponent<platform::vehicle::DriveAssist>();
  root.AddComponent<platform::vehicle::DriftMonitor>();
  if (moving) {
    auto& driverAi = root.AddComponent<platform::vehicle::AutoDriver>();
    vehicle.HandControlTo(&driverAi);  // a moving car drives itself until the player takes it
    driverAi.cruiseSpeed = 11.0f;
    driverAi.cornerSpeed = 5.0f;
    driverAi.slowDistance = 10.0f;
    driverAi.stopDistance = 4.0f;
  }
  auto& input = root.AddComponent<game::vehicles::MobileInputGet>();
  input.man = RefTo(&driver);
  input.SetEnabled(false);
  // Must stay after the last child is created, since the call reaches only objects that exist by
  // then. RouteLeader's check for a free spot searches this layer.
  root.SetLayerRecursively(kCarLayer);
  return root;
}

// The waypoint car: no vehicle physics, a NavAgent on the roads.
GameObject& WaypointCar() {
  const BodyShape& s = kShapes[0];
  GameObject& root = GameObject::Create("Waypoint Car");
  // Here the root is at ground level, not at the wheel centres, so the body is lifted by the tyre
  // radius as well; the wheels below sit at y = radius for the same reason.
  GameObject& body = BodyLook(root, s, s.radius + 0.05f);
  body.AddComponent<platform::physics::BoxCollider>().SetSize(s.body);
  auto& ai = root.AddComponent<game::population::Car_AI>();
  const Vec3 corners[] = {{-1, 0, 1}, {1, 0, 1}, {-1, 0, -1}, {1, 0, -1}};
  for (const Vec3& c : corners) {
    GameObject& rim = GameObject::Create("Wheel", &root.transform());
    rim.transform().SetLocalPosition(Vec3(c.x * s.trackHalf, s.radius, c.z * s.axleZ));
    WheelLook(rim, s.radius, c.x < 0);
    ai.wheels.push_back(RefTo(&rim.transform()));
  }
  DriverFigure(root, s, s.radius + 0.05f);
  auto& agent = root.AddComponent<platform::navigation::NavAgent>();
  agent.speed = 9.0f;
  agent.acceleration = 5.0f;
  agent.angularSpeed = 160.0f;
  agent.radius = 1.1f;
  agent.height = 1.6f;
  // The agent may use road and crossing areas only; the two bits are joined into one mask.
  agent.areaMask = platform::navigation::NavArea::Mask(platform::navigation::NavArea::kRoad) |
                   platform::navigation::NavArea::Mask(platform::navigation::NavArea::kCrossing);
  // The volume that meets the "CarNav" boxes.
  auto& volume = root.AddComponent<platform::physics::BoxCollider>();
  volume.SetSize(Vec3(1.8f, 1.4f, 4.2f));
  volume.SetCenter(Vec3(0, 0.9f, 0));
  volume.SetIsTrigger(true);
  return root;
}

// Registration and lookup both build the key here, so they can't drift apart. The result has no
// space ("TrafficVan"), unlike the object's name ("Traffic Van").
std::string TemplateName(const BodyShape& s, bool moving) {
  return std::string(moving ? "Traffic" : "Parked") + s.name;
}

std::vector<const Template*> Templates(bool moving) {
  Engine& engine = Engine::Current();
  // Registering first lets callers ask for the lists in any order; repeated calls return early.
  RegisterTrafficTemplates(engine);
  std::vector<const Template*> out;
  for (const BodyShape& s : kShapes)
    if (const Template* t = engine.FindTemplate(TemplateName(s, moving))) out.push_back(t);
  return out;
}

}  // namespace

void RegisterTrafficTemplates(Engine& engine) {
  // The waypoint template is added last and stands for the whole set: if it is found, nothing is
  // registered again.
  if (engine.FindTemplate(kWaypointCarTemplate)) return;
  int id = kFirstTrafficCarId;
  for (const BodyShape& s : kShapes) {
    // The builders outlive this loop, so they capture by value: a pointer into the static kShapes,
    // which stays valid, and this car's own id rather than the counter that keeps rising.
    const BodyShape* shape = &s;
    const int carId = id++;
    engine.AddTemplate(TemplateName(s, true),
                       [shape, carId]() -> GameObject& { return DrivableCar(*shape, carId, true); });
    engine.AddTemplate(TemplateName(s, false),
                       [shape, carId]() -> GameObject& { return DrivableCar(*shape, carId, false); });
  }
  engine.AddTemplate(kWaypointCarTemplate, WaypointCar);
}

std::vector<const Template*> MovingCarTemplates() {
  return Templates(true);
}
std::vector<const Template*> ParkedCarTemplates() {
  return Templates(false);
}

}  // namespace content::traffic
