/*
 * Assembles a car as a tree of objects: the root carries the Rigidbody and the driving components,
 * while the body, wheels and engine are children placed relative to it. AddWheel builds one corner
 * and takes its role from the front flag alone. Visuals add no colliders, so the car's collision
 * shape is the same with or without them. VehicleBody is added after the wheels and the engine, so
 * they are already in place when its creation hooks run.
 */
#include "platform/vehicle/testlot/TestCar.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/vehicle/AutoDriver.h"
#include "platform/vehicle/DriftMonitor.h"
#include "platform/vehicle/DriveAssist.h"
#include "platform/vehicle/EngineMotor.h"
#include "platform/vehicle/TireMarks.h"
#include "platform/vehicle/VehicleBody.h"
#include "platform/vehicle/VehicleWheel.h"

namespace platform::vehicle {

namespace {

// Offsets from the root's origin, giving 1.64 m between left and right wheels and 2.7 m between
// the axles.
constexpr float kTrackHalf = 0.82f;
constexpr float kAxleZ = 1.35f;
constexpr float kRadius = 0.35f;

// Each corner is a chain of suspension, wheel and rim. `at` places the suspension and the levels
// below start at its origin, so each can move without disturbing its parent.
void AddWheel(core::GameObject& root, const char* name, const Vec3& at, bool front, bool visuals) {
  core::GameObject& suspension = core::GameObject::Create(std::string("Suspension ") + name, &root.transform());
  suspension.transform().SetLocalPosition(at);
  core::GameObject& wheelObject = core::GameObject::Create(std::string("Wheel ") + name, &suspension.transform());
  wheelObject.SetTag("Wheel");
  // A small sphere above the centre: found by shots, and a bump stop when
  // the spring bottoms out, but clear of the ground at rest.
  auto& sphere = wheelObject.AddComponent<physics::SphereCollider>();
  // Radius 0.1925 with the centre raised 0.1 puts the sphere's lowest point 0.0925 below the wheel
  // centre, leaving 0.2575 to the bottom of the 0.35 wheel.
  sphere.SetRadius(kRadius * 0.55f);
  sphere.SetCenter(Vec3(0.0f, 0.1f, 0.0f));
  auto& wheel = wheelObject.AddComponent<VehicleWheel>();
  wheel.radius = kRadius;
  wheel.steered = front;
  wheel.powered = !front;
  wheel.handbraked = !front;
  core::GameObject& rim = core::GameObject::Create(std::string("Rim ") + name, &wheelObject.transform());
  if (visuals) {
    core::GameObject& tyre = core::GameObject::Create("Tyre", &rim.transform());
    tyre.transform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, 90.0f));  // cylinder axis along x
    tyre.AddComponent<render::MeshRenderer>(render::MeshBuilder::Cylinder(kRadius, 0.25f, 14),
                                            render::Material::Make("Tyre", Vec4(0.12f, 0.12f, 0.13f, 1.0f)));
    core::GameObject& hub = core::GameObject::Create("Hub", &rim.transform());
    // Shifted away from the car's middle on either side, so the hub shows on the outer face.
    hub.transform().SetLocalPosition(Vec3(at.x > 0 ? 0.1f : -0.1f, 0.0f, 0.0f));
    hub.AddComponent<render::MeshRenderer>(render::MeshBuilder::Box(Vec3(0.08f, 0.42f, 0.1f)),
                                           render::Material::Make("Hub", Vec4(0.75f, 0.75f, 0.78f, 1.0f)));
  }
  wheel.rim = core::RefTo(&rim.transform());
  if (visuals && !front) {
    // Tyre smoke at the contact patch, rising; driven by the wheel's slip.
    core::GameObject& smoke = core::GameObject::Create(std::string("Smoke ") + name, &wheelObject.transform());
    // This is 0.05 above the wheel's lowest point. The parent is the wheel, not the rim, so
    // turning the rim does not swing the smoke round.
    smoke.transform().SetLocalPosition(Vec3(0.0f, -kRadius + 0.05f, 0.0f));
    smoke.transform().SetLocalEulerAngles(Vec3(-90.0f, 0.0f, 0.0f));  // the cone's axis points up
    auto& ps = smoke.AddComponent<render::ParticleSystem>();
    ps.emissionRate = 45.0f;
    ps.startLifetime = render::FloatRange(0.8f, 1.4f);
    ps.startSpeed = render::FloatRange(0.5f, 1.5f);
    ps.startSize = render::FloatRange(0.4f, 0.7f);
    ps.endSize = 3.0f;
    ps.startColor = render::ColorRange(Vec4(0.85f, 0.85f, 0.85f, 0.45f));
    ps.shapeAngle = 35.0f;
    ps.drag = 0.8f;
    ps.maxParticles = 160;
    // Inside a construction scope the wheel adds its TireMarks only when the
    // scope closes, so add it here to hand it the smoke.
    auto* marks = wheelObject.GetComponent<TireMarks>();
    // Outside such a scope the wheel may already have its TireMarks; reusing it avoids a second
    // one.
    if (!marks) marks = &wheelObject.AddComponent<TireMarks>();
    marks->debrisParticles.push_back(core::RefTo(&ps));
  }
}

}  // namespace

core::GameObject& BuildTestCar(const TestCarOptions& options) {
  core::GameObject& root = core::GameObject::Create(options.name);
  root.transform().SetPosition(options.position);
  root.transform().SetEulerAngles(Vec3(0.0f, options.yawDegrees, 0.0f));
  // The body first, so every collider below joins its shape.
  auto& rb = root.AddComponent<physics::Rigidbody>();
  rb.SetMass(options.mass);
  // The root is at wheel-centre height, so the centre of mass lies 0.1 above the axles and well
  // below the body box's middle at 0.35.
  rb.SetCenterOfMass(Vec3(0.0f, 0.1f, 0.0f));
  rb.SetDrag(0.02f);
  rb.SetAngularDrag(0.3f);

  core::GameObject& body = core::GameObject::Create("Body", &root.transform());
  body.SetTag("Car");
  body.transform().SetLocalPosition(Vec3(0.0f, 0.35f, 0.0f));
  body.AddComponent<physics::BoxCollider>().SetSize(Vec3(1.8f, 0.6f, 4.2f));
  if (options.visuals) {
    body.AddComponent<render::MeshRenderer>(render::MeshBuilder::Box(Vec3(1.8f, 0.6f, 4.2f)),
                                            render::Material::Make("Paint", Vec4(0.85f, 0.18f, 0.12f, 1.0f)));
    core::GameObject& cabin = core::GameObject::Create("Cabin", &body.transform());
    // Relative to the body, so 0.9 above the root: the cabin's underside is at 0.65, exactly the
    // top of the 0.6 box centred at 0.35. It has no collider, so it is for looks only.
    cabin.transform().SetLocalPosition(Vec3(0.0f, 0.55f, -0.3f));
    cabin.AddComponent<render::MeshRenderer>(render::MeshBuilder::Box(Vec3(1.6f, 0.5f, 2.0f)),
                                             render::Material::Make("Glass", Vec4(0.2f, 0.25f, 0.3f, 1.0f)));
  }

  AddWheel(root, "FL", Vec3(-kTrackHalf, 0.0f, kAxleZ), true, options.visuals);
  AddWheel(root, "FR", Vec3(kTrackHalf, 0.0f, kAxleZ), true, options.visuals);
  AddWheel(root, "RL", Vec3(-kTrackHalf, 0.0f, -kAxleZ), false, options.visuals);
  AddWheel(root, "RR", Vec3(kTrackHalf, 0.0f, -kAxleZ), false, options.visuals);

  core::GameObject& engine = core::GameObject::Create("Engine", &root.transform());
  engine.AddComponent<EngineMotor>().canBoost = options.canBoost;

  auto& vehicle = root.AddComponent<VehicleBody>();
  vehicle.id = options.id;
  vehicle.Cull = options.cull;
  root.AddComponent<DriveAssist>();
  root.AddComponent<DriftMonitor>();
  // Without this no controller is set here, and the caller hands control to its own.
  if (options.autoDriver) vehicle.HandControlTo(&root.AddComponent<AutoDriver>());
  return root;
}

}  // namespace platform::vehicle
