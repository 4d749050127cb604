// The phone's nine cars. Each one shares the same drivable frame (root,
// body collider, wheels, motor, door, driver) and differs in size, handling
// and the primitives that give it its outline.
#include "content/cars/OrderCars.h"

#include "content/cars/OrderCarKit.h"
#include "content/cars/OrderCatalog.h"
#include "content/traffic/Traffic.h"
#include "game/vehicles/MobileInputGet.h"
#include "game/world/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/DriftMonitor.h"
#include "platform/vehicle/DriveAssist.h"
#include "platform/vehicle/EngineMotor.h"
#include "platform/vehicle/VehicleBody.h"
#include "platform/vehicle/VehicleWheel.h"

#include <algorithm>
#include <string>

namespace content::cars {

using namespace platform::core;
using platform::Vec3;
using platform::Vec4;
using platform::render::MeshBuilder;
using platform::render::MeshRenderer;

namespace {

using namespace kit;

// One entry per car, and the entries must outlive the registered templates, whose builders keep
// pointers to them. Car and templateName have to be unique: DesignOf returns the first match, and
// registration skips a name that is already taken. The radius also selects settings elsewhere:
// below 0.2 the car gets the board's thin wheels and low body, below 0.3 the small-vehicle camera
// and steering. The kart, at exactly 0.2, gets only the second set, and the quad, at 0.3, neither.
const Design kDesigns[] = {
    {.car = OrderCar::Drift,
     .templateName = "OrderDriftCar",
     .paint = {0.95f, 0.45f, 0.1f, 1},
     .trim = {0.1f, 0.1f, 0.12f, 1},
     .body = {1.85f, 0.55f, 4.3f},
     .mass = 1150,
     .trackHalf = 0.82f,
     .axleZ = 1.35f,
     .radius = 0.34f,
     .accel = 13.0f,
     .topSpeed = 44.0f,
     .boost = true,
     .grip = 1.35f,
     .seat = {-0.38f, 0, -0.1f},
     .standing = false,
     .outline = DriftOutline},
    {.car = OrderCar::Sports,
     .templateName = "OrderSportsCar",
     .paint = {0.2f, 0.85f, 0.25f, 1},
     .trim = {0.08f, 0.08f, 0.08f, 1},
     .body = {2.0f, 0.45f, 4.5f},
     .mass = 1400,
     .trackHalf = 0.88f,
     .axleZ = 1.45f,
     .radius = 0.35f,
     .accel = 15.0f,
     .topSpeed = 55.0f,
     .boost = true,
     .grip = 1.7f,
     .seat = {-0.4f, -0.05f, -0.2f},
     .standing = false,
     .outline = SportsOutline},
    {.car = OrderCar::RampTruck,
     .templateName = "OrderRampTruck",
     .paint = {0.2f, 0.35f, 0.75f, 1},
     .trim = {0.7f, 0.7f, 0.72f, 1},
     .body = {2.1f, 0.7f, 6.0f},
     .mass = 2600,
     .trackHalf = 0.9f,
     .axleZ = 2.0f,
     .radius = 0.45f,
     .accel = 9.0f,
     .topSpeed = 32.0f,
     .boost = false,
     .grip = 1.6f,
     .seat = {-0.45f, 0.3f, 2.0f},
     .standing = false,
     .outline = RampTruckOutline},
    {.car = OrderCar::Hyper,
     .templateName = "OrderHypercar",
     .paint = {0.1f, 0.2f, 0.55f, 1},
     .trim = {0.9f, 0.9f, 0.95f, 1},
     .body = {2.0f, 0.5f, 4.6f},
     .mass = 1700,
     .trackHalf = 0.9f,
     .axleZ = 1.5f,
     .radius = 0.36f,
     .accel = 16.0f,
     .topSpeed = 62.0f,
     .boost = true,
     .grip = 1.8f,
     .seat = {-0.35f, 0, -0.2f},
     .standing = false,
     .outline = HyperOutline},
    {.car = OrderCar::Kart,
     .templateName = "OrderKart",
     .paint = {0.9f, 0.15f, 0.15f, 1},
     .trim = {0.95f, 0.85f, 0.1f, 1},
     .body = {1.0f, 0.18f, 1.6f},
     .mass = 220,
     .trackHalf = 0.5f,
     .axleZ = 0.6f,
     .radius = 0.2f,
     .accel = 10.0f,
     .topSpeed = 24.0f,
     .boost = false,
     .grip = 1.7f,
     .seat = {0, -0.05f, -0.25f},
     .standing = false,
     .outline = KartOutline},
    {.car = OrderCar::Quad,
     .templateName = "OrderQuad",
     .paint = {0.35f, 0.55f, 0.2f, 1},
     .trim = {0.15f, 0.15f, 0.15f, 1},
     .body = {0.9f, 0.4f, 1.8f},
     .mass = 350,
     .trackHalf = 0.55f,
     .axleZ = 0.65f,
     .radius = 0.3f,
     .accel = 10.0f,
     .topSpeed = 26.0f,
     .boost = false,
     .grip = 1.6f,
     .seat = {0, 0.12f, -0.3f},
     .standing = false,
     .outline = QuadOutline},
    {.car = OrderCar::Skateboard,
     .templateName = "OrderSkateboard",
     .paint = {0.85f, 0.3f, 0.7f, 1},
     .trim = {0.95f, 0.95f, 0.95f, 1},
     .body = {0.32f, 0.04f, 0.9f},
     .mass = 120,
     .trackHalf = 0.16f,
     .axleZ = 0.3f,
     .radius = 0.12f,
     .accel = 6.0f,
     .topSpeed = 14.0f,
     .boost = false,
     .grip = 1.5f,
     .seat = {0, 0, 0},
     .standing = true,
     .outline = SkateboardOutline},
    {.car = OrderCar::Muscle,
     .templateName = "OrderMuscleCar",
     .paint = {0.6f, 0.05f, 0.08f, 1},
     .trim = {0.95f, 0.95f, 0.95f, 1},
     .body = {1.95f, 0.65f, 4.9f},
     .mass = 1600,
     .trackHalf = 0.85f,
     .axleZ = 1.55f,
     .radius = 0.37f,
     .accel = 13.0f,
     .topSpeed = 46.0f,
     .boost = true,
     .grip = 1.5f,
     .seat = {-0.4f, 0, -0.45f},
     .standing = false,
     .outline = MuscleOutline},
    {.car = OrderCar::TimeCoupe,
     .templateName = "OrderTimeCoupe",
     .paint = {0.72f, 0.74f, 0.76f, 1},
     .trim = {0.3f, 0.7f, 1.0f, 1},
     .body = {1.9f, 0.6f, 4.3f},
     .mass = 1300,
     .trackHalf = 0.82f,
     .axleZ = 1.35f,
     .radius = 0.34f,
     .accel = 12.0f,
     .topSpeed = 44.0f,
     .boost = true,
     .grip = 1.5f,
     .seat = {-0.38f, 0, -0.15f},
     .standing = false,
     .outline = TimeCoupeOutline},
};

// A figure at the driver's place: seated, or standing on a board.
GameObject& Driver(GameObject& root, const Design& d, float bodyTop) {
  // The figure's origin is its base, at the body top plus the seat offset.
  GameObject& man = GameObject::Create("Driver", &root.transform());
  man.transform().SetLocalPosition(Vec3(d.seat.x, bodyTop + d.seat.y, d.seat.z));
  // The torso is 0.5 high, so seated it spans 0 to 0.5 above the base. Standing it spans 0.8 to
  // 1.3, which leaves room for the 0.8 long legs below.
  const float torsoY = d.standing ? 1.05f : 0.25f;
  Piece(man, "Torso", {0, torsoY, 0}, {0.42f, 0.5f, 0.26f}, Look("Order Driver Shirt", {0.85f, 0.85f, 0.9f, 1}));
  if (d.standing)
    for (float x : {-0.1f, 0.1f})
      Piece(man, "Leg", {x, 0.4f, 0}, {0.14f, 0.8f, 0.16f}, Look("Order Driver Jeans", {0.2f, 0.25f, 0.45f, 1}));
  GameObject& head = GameObject::Create("Head", &man.transform());
  head.transform().SetLocalPosition(Vec3(0, torsoY + 0.38f, 0));
  head.AddComponent<MeshRenderer>(MeshBuilder::Sphere(0.14f, 10, 8), Look("Order Helmet", d.trim));
  man.SetActive(false);
  return man;
}

// Each corner is a chain of suspension, wheel and rim, with tyre and hub under the rim. The x and
// z in the table are signs that place the corner and also tell front from rear and left from
// right.
void Wheels(GameObject& root, const Design& d) {
  const struct {
    const char* name;
    float x, z;
  } corners[] = {{"FL", -1, 1}, {"FR", 1, 1}, {"RL", -1, -1}, {"RR", 1, -1}};
  const float width = d.radius < 0.2f ? 0.06f : d.radius * 0.75f;
  for (const auto& c : corners) {
    const bool front = c.z > 0;
    GameObject& suspension = GameObject::Create(std::string("Suspension ") + c.name, &root.transform());
    suspension.transform().SetLocalPosition(Vec3(c.x * d.trackHalf, 0, c.z * d.axleZ));
    GameObject& wheelObject = GameObject::Create(std::string("Wheel ") + c.name, &suspension.transform());
    wheelObject.SetTag("Wheel");
    auto& sphere = wheelObject.AddComponent<platform::physics::SphereCollider>();
    // Smaller than the tyre and set higher: with its centre at 0.3 of the radius, its lowest point
    // is only 0.25 of the radius below the wheel centre, well inside the tyre.
    sphere.SetRadius(d.radius * 0.55f);
    sphere.SetCenter(Vec3(0, d.radius * 0.3f, 0));
    auto& wheel = wheelObject.AddComponent<platform::vehicle::VehicleWheel>();
    wheel.radius = d.radius;
    wheel.width = width;
    wheel.suspensionDistance = d.radius < 0.2f ? 0.08f : 0.25f;
    wheel.grip = d.grip;
    // Front wheels steer; rear wheels take the drive and the handbrake.
    wheel.steered = front;
    wheel.powered = !front;
    wheel.handbraked = !front;
    // The quarter turn is on the tyre alone, so the rim keeps x as its axle and the hub can be
    // placed along it.
    GameObject& rim = GameObject::Create(std::string("Rim ") + c.name, &wheelObject.transform());
    GameObject& tyre = GameObject::Create("Tyre", &rim.transform());
    tyre.transform().SetLocalEulerAngles(Vec3(0, 0, 90));  // cylinder axis along x
    tyre.AddComponent<MeshRenderer>(MeshBuilder::Cylinder(d.radius, width, 14), Dark());
    // The sign of x puts the hub on the outer side. Its outer face is at 0.4 + 0.15 = 0.55 of the
    // width, just past the tyre's side at 0.5, so it stays visible.
    Piece(rim, "Hub", {c.x * width * 0.4f, 0, 0}, {width * 0.3f, d.radius * 1.1f, d.radius * 0.3f}, Chrome());
    wheel.rim = RefTo(&rim.transform());
  }
}

// Builds one complete car from its design. The root's origin is at the height of the wheel
// centres, and the heights of body, door and driver are measured from there.
GameObject& BuildOrderCar(const Design& d) {
  GameObject& root = GameObject::Create(d.templateName);
  auto& rb = root.AddComponent<platform::physics::Rigidbody>();
  rb.SetMass(d.mass);
  rb.SetCenterOfMass(Vec3(0, d.radius < 0.2f ? 0.0f : 0.1f, 0));
  rb.SetDrag(0.02f);
  rb.SetAngularDrag(0.3f);

  // The body's bottom sits a little above the wheel centres (the root).
  const float lift = d.radius < 0.2f ? 0.02f : 0.05f;
  GameObject& body = GameObject::Create("Body", &root.transform());
  body.SetTag("Car");
  body.transform().SetLocalPosition(Vec3(0, lift + d.body.y * 0.5f, 0));
  body.AddComponent<MeshRenderer>(MeshBuilder::Box(d.body), Paint(d));
  body.AddComponent<platform::physics::BoxCollider>().SetSize(d.body);
  // The outline hangs under the body and adds only renderers, so the box above remains the body's
  // whole collision shape.
  d.outline(body, d);

  Wheels(root, d);

  GameObject& engine = GameObject::Create("Engine", &root.transform());
  auto& motor = engine.AddComponent<platform::vehicle::EngineMotor>();
  // Forces scale with mass, so accel means the same for a light car as for a heavy one: 1150 kg at
  // 13 gives 14950 N, and 45 percent of that in reverse.
  motor.maxForce = d.mass * d.accel;
  motor.reverseForce = motor.maxForce * 0.45f;
  motor.topSpeed = d.topSpeed;
  // The cap of 10 holds for the faster cars; the kart gets 24 * 0.4 = 9.6 and the board 5.6.
  motor.reverseSpeed = std::min(10.0f, d.topSpeed * 0.4f);
  motor.canBoost = d.boost;
  motor.boostForce = d.mass * 7.0f;

  // The door: a walk-in volume on the driver's (left) side.
  GameObject& door = GameObject::Create("Door", &root.transform());
  door.SetTag("CDoor");
  const float doorWidth = 1.2f;
  // Half of each width puts the door's inner face flush with the body's left side: for a body 1.85
  // wide the centre is at -1.525.
  door.transform().SetLocalPosition(Vec3(-(d.body.x * 0.5f + doorWidth * 0.5f), 0.6f, 0.0f));
  auto& doorBox = door.AddComponent<platform::physics::BoxCollider>();
  // Half the body length, but at least 1.6, so that the kart and the board still have a door of
  // usable size.
  doorBox.SetSize(Vec3(doorWidth, 2.0f, std::max(1.6f, d.body.z * 0.5f)));
  doorBox.SetIsTrigger(true);

  GameObject& driver = Driver(root, d, lift + d.body.y);

  auto& vehicle = root.AddComponent<platform::vehicle::VehicleBody>();
  vehicle.id = static_cast<int>(d.car);
  if (d.radius < 0.3f) {
    // Small vehicles: a closer camera and a quicker, tighter steer.
    vehicle.cameraDistanceAdjust = -2.0f;
    vehicle.cameraHeightAdjust = -0.8f;
    vehicle.steerRate = 6.0f;
  }
  root.AddComponent<platform::vehicle::DriveAssist>();
  root.AddComponent<platform::vehicle::DriftMonitor>();
  auto& input = root.AddComponent<game::vehicles::MobileInputGet>();
  input.man = RefTo(&driver);
  input.SetEnabled(false);
  // Must come after every child has been created, since it sets the layer on the objects that are
  // under the root at this moment.
  root.SetLayerRecursively(traffic::kCarLayer);
  // Adding the radius puts the tyres' lowest points 0.35 above y = 0 for every wheel size, so a
  // car starts above ground at that height and not in it.
  root.transform().SetPosition(Vec3(0.0f, d.radius + 0.35f, 0.0f));
  return root;
}

// Returns null for a value that is not in the table, so callers have to check.
const Design* DesignOf(OrderCar car) {
  for (const Design& d : kDesigns)
    if (d.car == car) return &d;
  return nullptr;
}

}  // namespace

// A car without a design gives white, which leaves a tinted picture unchanged.
platform::Vec4 OrderCarPaint(OrderCar car) {
  const Design* d = DesignOf(car);
  return d ? d->paint : Vec4(1.0f);
}

const char* OrderCarTemplateName(OrderCar car) {
  const Design* d = DesignOf(car);
  return d ? d->templateName : "";
}

void RegisterOrderCarTemplates(Engine& engine) {
  for (const Design& d : kDesigns) {
    if (engine.FindTemplate(d.templateName)) continue;
    // Points at the static table entry, so the builder can run long after this loop has ended.
    const Design* design = &d;
    engine.AddTemplate(d.templateName, [design]() -> GameObject& { return BuildOrderCar(*design); });
  }
}

// Registers first, so it works on the current engine whatever was called before.
const Template* OrderCarTemplate(OrderCar car) {
  Engine& engine = Engine::Current();
  RegisterOrderCarTemplates(engine);
  const Design* d = DesignOf(car);
  return d ? engine.FindTemplate(d->templateName) : nullptr;
}

// Fills the fields of the given director through the catalog's member pointers; a catalog car
// without a design would set its field to null.
void HandOrderTemplates(game::world::GameManager& gm) {
  for (const OrderCatalogEntry& entry : OrderCatalog()) gm.*entry.orderField = OrderCarTemplate(entry.car);
}

}  // namespace content::cars
