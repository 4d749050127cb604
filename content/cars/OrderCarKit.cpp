// The phone's cars' looks and outlines.
#include "content/cars/OrderCarKit.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

#include <map>

namespace content::cars::kit {

using namespace platform::core;
using platform::Vec3;
using platform::Vec4;
using platform::render::Material;
using platform::render::MaterialPtr;
using platform::render::MeshBuilder;
using platform::render::MeshRenderer;

// The name alone is the cache key: the first call for a name makes the material in its colour, and
// later calls return that one and ignore the colour passed. A different colour therefore needs a
// different name. The map is a static local, so it keeps its entries until the program ends.
MaterialPtr Look(const std::string& name, const Vec4& color) {
  static std::map<std::string, MaterialPtr> cache;
  auto& m = cache[name];
  if (!m) m = Material::Make(name, color);
  return m;
}

// The size goes into the mesh and not into the transform's scale, so anything placed under the
// returned object is not stretched. A piece gets a renderer but no collider, which leaves the
// car's physical shape alone.
GameObject& Piece(GameObject& parent, const char* name, const Vec3& at, const Vec3& size, const MaterialPtr& look,
                  const Vec3& euler) {
  GameObject& o = GameObject::Create(name, &parent.transform());
  o.transform().SetLocalPosition(at);
  o.transform().SetLocalEulerAngles(euler);
  o.AddComponent<MeshRenderer>(MeshBuilder::Box(size), look);
  return o;
}

// The template name in the key keeps each car's paint apart in Look's cache; under one common
// name, the first car built would colour the rest.
MaterialPtr Paint(const Design& d) {
  return Look(std::string("Order Paint ") + d.templateName, d.paint);
}
MaterialPtr Trim(const Design& d) {
  return Look(std::string("Order Trim ") + d.templateName, d.trim);
}
MaterialPtr Glass() {
  return Look("Order Glass", {0.14f, 0.18f, 0.24f, 1});
}
MaterialPtr Dark() {
  return Look("Order Dark", {0.08f, 0.08f, 0.09f, 1});
}
MaterialPtr Chrome() {
  return Look("Order Chrome", {0.78f, 0.8f, 0.84f, 1});
}

namespace {

// Half the box height, because the body's origin is its centre: a height of 0.55 gives 0.275, and
// -Top(d) is the underside.
float Top(const Design& d) {
  return d.body.y * 0.5f;
}
// Likewise for the length, with +z as the front: 4.3 gives 2.15, and -Nose(d) is the tail.
float Nose(const Design& d) {
  return d.body.z * 0.5f;
}

// Each lamp is centred on an end face and is 0.04 deep, so half of that depth sticks out.
void Lights(GameObject& body, const Design& d) {
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * d.body.x * 0.32f;
    Piece(body, "Headlight", {x, 0.05f, Nose(d)}, {d.body.x * 0.2f, 0.1f, 0.04f},
          Look("Order Head", {1, 0.97f, 0.85f, 1}));
    Piece(body, "Taillight", {x, 0.05f, -Nose(d)}, {d.body.x * 0.2f, 0.1f, 0.04f},
          Look("Order Tail", {0.85f, 0.05f, 0.05f, 1}));
  }
}

}  // namespace

// ---- outlines ----

void DriftOutline(GameObject& b, const Design& d) {
  Piece(b, "Cabin", {0, Top(d) + 0.22f, -0.25f}, {d.body.x * 0.82f, 0.44f, 1.9f}, Glass());
  Piece(b, "WingPlate", {0, Top(d) + 0.55f, -Nose(d) + 0.25f}, {d.body.x * 1.02f, 0.05f, 0.42f}, Trim(d), {-8, 0, 0});
  for (float x : {-0.55f, 0.55f})
    Piece(b, "WingPost", {x, Top(d) + 0.28f, -Nose(d) + 0.3f}, {0.06f, 0.5f, 0.12f}, Trim(d));
  for (float x : {-1.0f, 1.0f})
    Piece(b, "Skirt", {x * d.body.x * 0.5f, -Top(d) + 0.05f, 0}, {0.08f, 0.12f, d.body.z * 0.7f}, Trim(d));
  Lights(b, d);
}

void SportsOutline(GameObject& b, const Design& d) {
  Piece(b, "Canopy", {0, Top(d) + 0.16f, -0.35f}, {d.body.x * 0.7f, 0.34f, 1.6f}, Glass(), {-6, 0, 0});
  Piece(b, "Wedge", {0, Top(d) - 0.08f, Nose(d) - 0.55f}, {d.body.x * 0.96f, 0.16f, 1.2f}, Paint(d), {10, 0, 0});
  Piece(b, "Splitter", {0, -Top(d) + 0.03f, Nose(d) + 0.05f}, {d.body.x, 0.05f, 0.25f}, Dark());
  for (float x : {-1.0f, 1.0f}) Piece(b, "Intake", {x * d.body.x * 0.5f, 0.0f, -0.4f}, {0.06f, 0.22f, 0.8f}, Dark());
  Lights(b, d);
}

void RampTruckOutline(GameObject& b, const Design& d) {
  Piece(b, "Cab", {0, Top(d) + 0.55f, Nose(d) - 0.9f}, {d.body.x, 1.1f, 1.7f}, Paint(d));
  // The cab's front face is at Nose(d) - 0.05 and the glass's at Nose(d) - 0.02, so the glass
  // stands 0.03 proud of the paint instead of vanishing inside the cab.
  Piece(b, "Windscreen", {0, Top(d) + 0.75f, Nose(d) - 0.04f}, {d.body.x * 0.85f, 0.5f, 0.04f}, Glass());
  // Tilted by 16 degrees, the 3.4 long plate has its ends about 0.47 (1.7 * sin 16) above and
  // below its centre. With the centre 0.55 over the body top, the low end just clears the body; a
  // steeper angle needs a higher centre.
  Piece(b, "Ramp", {0, Top(d) + 0.55f, -0.9f}, {d.body.x * 0.95f, 0.08f, 3.4f}, Trim(d), {-16, 0, 0});
  Piece(b, "RampProp", {0, Top(d) + 0.3f, 0.3f}, {d.body.x * 0.6f, 0.6f, 0.15f}, Dark());
  Lights(b, d);
}

void HyperOutline(GameObject& b, const Design& d) {
  Piece(b, "Spine", {0, Top(d) + 0.04f, 0}, {0.5f, 0.1f, d.body.z * 0.9f}, Trim(d));
  // Made by hand because Piece only builds boxes. A sphere of radius 0.5 is 1 across, so the scale
  // reads directly as the size: for a body 2.0 wide, 1.5 by 0.75 by 2.4. The centre is just above
  // the body top, which hides most of the lower half.
  GameObject& dome = GameObject::Create("Canopy", &b.transform());
  dome.transform().SetLocalPosition({0, Top(d) + 0.05f, -0.2f});
  dome.transform().SetLocalScale({d.body.x * 0.75f, 0.75f, 2.4f});
  dome.AddComponent<MeshRenderer>(MeshBuilder::Sphere(0.5f, 14, 8), Glass());
  Piece(b, "Fin", {0, Top(d) + 0.3f, -Nose(d) + 0.5f}, {0.05f, 0.45f, 0.8f}, Trim(d));
  for (float x : {-1.0f, 1.0f})
    Piece(b, "Flank", {x * d.body.x * 0.5f, 0.02f, 0.1f}, {0.06f, 0.3f, d.body.z * 0.55f}, Trim(d));
  Lights(b, d);
}

void KartOutline(GameObject& b, const Design& d) {
  Piece(b, "Seat", {0, Top(d) + 0.18f, -0.2f}, {0.42f, 0.36f, 0.2f}, Dark());
  Piece(b, "Column", {0, Top(d) + 0.15f, 0.35f}, {0.04f, 0.3f, 0.04f}, Chrome(), {-30, 0, 0});
  Piece(b, "SteeringWheel", {0, Top(d) + 0.3f, 0.28f}, {0.3f, 0.04f, 0.04f}, Dark());
  Piece(b, "FrontBumper", {0, 0, Nose(d) + 0.06f}, {d.body.x * 1.1f, 0.08f, 0.08f}, Trim(d));
  Piece(b, "Engine", {0.15f, Top(d) + 0.1f, -Nose(d) + 0.15f}, {0.25f, 0.2f, 0.25f}, Chrome());
  for (float x : {-1.0f, 1.0f}) Piece(b, "SidePod", {x * d.body.x * 0.45f, 0.05f, 0}, {0.18f, 0.12f, 0.6f}, Trim(d));
}

void QuadOutline(GameObject& b, const Design& d) {
  Piece(b, "Tank", {0, Top(d) + 0.12f, 0.25f}, {0.45f, 0.24f, 0.5f}, Paint(d));
  Piece(b, "Seat", {0, Top(d) + 0.1f, -0.3f}, {0.38f, 0.14f, 0.6f}, Dark());
  Piece(b, "Handlebar", {0, Top(d) + 0.42f, 0.45f}, {0.8f, 0.05f, 0.05f}, Chrome());
  Piece(b, "Stem", {0, Top(d) + 0.25f, 0.45f}, {0.05f, 0.35f, 0.05f}, Chrome());
  Piece(b, "FrontRack", {0, Top(d) + 0.05f, Nose(d) - 0.05f}, {d.body.x * 0.9f, 0.05f, 0.3f}, Dark());
  Piece(b, "RearRack", {0, Top(d) + 0.05f, -Nose(d) + 0.1f}, {d.body.x * 0.9f, 0.05f, 0.35f}, Dark());
  for (float z : {-1.0f, 1.0f})
    Piece(b, "Fender", {0, Top(d) - 0.02f, z * (Nose(d) - 0.3f)}, {d.body.x * 1.25f, 0.05f, 0.45f}, Paint(d));
}

void SkateboardOutline(GameObject& b, const Design& d) {
  // Raised by half its own thickness, so its underside lies on the deck and its top stays clear of
  // it; two faces at the same height would flicker.
  Piece(b, "Grip", {0, Top(d) + 0.005f, 0}, {d.body.x * 0.95f, 0.01f, d.body.z * 0.9f}, Dark());
  for (float z : {-1.0f, 1.0f})
    Piece(b, "Kick", {0, Top(d) + 0.03f, z * (Nose(d) + 0.06f)}, {d.body.x, 0.03f, 0.16f}, Paint(d),
          {z * -20.0f, 0, 0});
  // Spans the wheel centres, 0.32 for a trackHalf of 0.16, at the same axleZ that Wheels uses, so
  // the bars follow when the axles move.
  for (float z : {-1.0f, 1.0f})
    Piece(b, "Truck", {0, -Top(d) - 0.03f, z * d.axleZ}, {d.trackHalf * 2.0f, 0.04f, 0.05f}, Chrome());
}

void MuscleOutline(GameObject& b, const Design& d) {
  Piece(b, "Cabin", {0, Top(d) + 0.24f, -0.55f}, {d.body.x * 0.8f, 0.48f, 1.7f}, Glass());
  Piece(b, "Scoop", {0, Top(d) + 0.08f, Nose(d) - 1.0f}, {0.5f, 0.16f, 0.8f}, Dark());
  for (float x : {-0.2f, 0.2f}) Piece(b, "Stripe", {x, Top(d) + 0.005f, 0}, {0.16f, 0.01f, d.body.z * 0.98f}, Trim(d));
  Piece(b, "Grille", {0, 0, Nose(d) + 0.01f}, {d.body.x * 0.6f, 0.25f, 0.03f}, Chrome());
  Piece(b, "Spoiler", {0, Top(d) + 0.06f, -Nose(d) + 0.15f}, {d.body.x * 0.9f, 0.1f, 0.2f}, Dark());
  Lights(b, d);
}

void TimeCoupeOutline(GameObject& b, const Design& d) {
  Piece(b, "Cabin", {0, Top(d) + 0.22f, -0.2f}, {d.body.x * 0.86f, 0.44f, 1.8f}, Glass());
  Piece(b, "RoofPanel", {0, Top(d) + 0.45f, -0.2f}, {d.body.x * 0.8f, 0.03f, 1.5f}, Paint(d));
  // The slats step down by 0.08 and narrow by 0.15 of the body width each: heights 0.15 to -0.09,
  // widths 0.9 to 0.45 of the body.
  for (int i = 0; i < 4; ++i)
    Piece(b, "Vent", {0, 0.15f - 0.08f * static_cast<float>(i), -Nose(d) - 0.01f},
          {d.body.x * (0.9f - 0.15f * static_cast<float>(i)), 0.04f, 0.03f}, Dark());
  for (float x : {-1.0f, 1.0f})
    Piece(b, "Glow", {x * d.body.x * 0.5f, -0.1f, 0}, {0.04f, 0.06f, d.body.z * 0.8f}, Trim(d));
  Piece(b, "Coil", {0, Top(d) + 0.1f, -Nose(d) + 0.45f}, {0.8f, 0.2f, 0.4f}, Chrome());
  Lights(b, d);
}

}  // namespace content::cars::kit
