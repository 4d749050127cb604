/*
 * Builds the static ground first, then the car, then the driver and camera that refer to it, and
 * the pad last. The static solids are tagged "Ground", and the road and ramps use one mesh for
 * both collision and drawing, so wheels meet the surface that is seen. At run time controls flow
 * from the pad through PadDriver to the VehicleBody, which LotCamera follows.
 */
#include "platform/vehicle/testlot/VehicleTestLot.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicle/DrivePad.h"
#include "platform/vehicle/DrivePadBuilder.h"
#include "platform/vehicle/VehicleBody.h"
#include "platform/vehicle/testlot/LotCamera.h"
#include "platform/vehicle/testlot/PadDriver.h"
#include "platform/vehicle/testlot/TestCar.h"

namespace platform::vehicle {

namespace {

// A solid wedge rising along +z from height 0 to `height` over `length`.
render::MeshPtr Wedge(float width, float length, float height) {
  // Each face gets its own vertices, 18 in all for three quads and two triangles, so faces share
  // no normals and the edges stay hard. The origin is the middle of the low edge.
  auto m = render::Mesh::Make("Ramp");
  float w = width * 0.5f;
  Vec3 a(-w, 0, 0), b(w, 0, 0), c(-w, 0, length), d(w, 0, length), e(-w, height, length), f(w, height, length);
  auto quad = [&](Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {  // p0 p1 p2 p3 around, front face out
    auto base = static_cast<uint32_t>(m->positions.size());
    for (const Vec3& p : {p0, p1, p2, p3}) m->positions.push_back(p);
    // Two triangles split along p0-p2; for the second quad base is 4, giving 4 5 6 and 4 6 7.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m->indices.push_back(base + i);
  };
  auto tri = [&](Vec3 p0, Vec3 p1, Vec3 p2) {
    auto base = static_cast<uint32_t>(m->positions.size());
    for (const Vec3& p : {p0, p1, p2}) m->positions.push_back(p);
    for (uint32_t i : {0u, 1u, 2u}) m->indices.push_back(base + i);
  };
  quad(a, e, f, b);  // slope
  quad(c, d, f, e);  // back wall
  quad(a, b, d, c);  // bottom
  tri(a, c, e);      // left side
  tri(b, f, d);      // right side
  m->uvs.assign(m->positions.size(), Vec2(0.0f));
  m->RecalculateNormals();
  m->MarkChanged();
  return m;
}

void AddMeshSolid(const char* name, const render::MeshPtr& mesh, const Vec3& at, const Vec4& color) {
  core::GameObject& o = core::GameObject::Create(name);
  o.SetTag("Ground");
  o.transform().SetPosition(at);
  o.AddComponent<physics::MeshCollider>().SetMesh(mesh->positions, mesh->indices);
  o.AddComponent<render::MeshRenderer>(mesh, render::Material::Make(name, color));
}

}  // namespace

core::GameObject& BuildVehicleTestLot() {
  core::GameObject& ground = core::GameObject::Create("Ground");
  ground.SetTag("Ground");
  ground.AddComponent<physics::PlaneCollider>();
  ground.AddComponent<render::MeshRenderer>(render::MeshBuilder::Plane(400.0f, 400.0f, 40, 40),
                                            render::Material::Make("Lot", Vec4(0.42f, 0.45f, 0.40f, 1.0f)));

  // Raised 0.03 so it does not coincide with the ground plane and flicker. It has its own
  // collider, so wheels roll on it at that height.
  AddMeshSolid("Road", render::MeshBuilder::Plane(12.0f, 300.0f, 1, 30), Vec3(0.0f, 0.03f, 0.0f),
               Vec4(0.22f, 0.22f, 0.24f, 1.0f));
  // The slopes are about 6.8, 11.8 and 15.9 degrees (1.2 over 10, 2.5 over 12, 4 over 14), all
  // clear of the road, whose edges are at x = ±6.
  AddMeshSolid("Ramp Low", Wedge(6.0f, 10.0f, 1.2f), Vec3(25.0f, 0.0f, -20.0f), Vec4(0.8f, 0.6f, 0.2f, 1.0f));
  AddMeshSolid("Ramp Mid", Wedge(6.0f, 12.0f, 2.5f), Vec3(25.0f, 0.0f, 20.0f), Vec4(0.8f, 0.5f, 0.2f, 1.0f));
  AddMeshSolid("Ramp High", Wedge(8.0f, 14.0f, 4.0f), Vec3(-25.0f, 0.0f, 40.0f), Vec4(0.8f, 0.4f, 0.2f, 1.0f));

  core::GameObject& sun = core::GameObject::Create("Sun");
  sun.transform().SetEulerAngles(Vec3(50.0f, -30.0f, 0.0f));
  sun.AddComponent<render::Light>().type = render::LightType::Directional;

  TestCarOptions car;
  car.name = "Lot Car";
  car.canBoost = true;
  core::GameObject& carObject = BuildTestCar(car);
  carObject.GetComponent<VehicleBody>()->HandControlTo(&carObject.AddComponent<PadDriver>());

  core::GameObject& cam = core::GameObject::Create("Lot Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<render::Camera>();
  cam.AddComponent<LotCamera>().target = core::RefTo(carObject.GetComponent<VehicleBody>());

  core::GameObject& canvas = core::GameObject::Create("Pad Canvas");
  canvas.AddComponent<ui::Canvas>();
  // This can come after the car because PadDriver looks the pad up on every step and writes
  // nothing until one exists.
  BuildDrivePad(canvas.transform());
  return carObject;
}

}  // namespace platform::vehicle
