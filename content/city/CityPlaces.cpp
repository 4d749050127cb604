// The places of the city: the gun shop (six displays tagged "WPN", the
// "Ammo" and "Nade" items, the shopkeeper's spot, an interior volume tagged
// "Inter", a house light), the save point in the park, the garage volume,
// billboards, spinning props, the helicopter and the sun.
#include "content/city/CityBuild.h"
#include "content/city/CityRandom.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace content::city {

using platform::Mat4;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;
using platform::core::GameObject;
using platform::core::RefTo;
using platform::core::Transform;
using platform::render::Mesh;
using platform::render::MeshBuilder;
using platform::render::MeshPtr;
using platform::render::MeshRenderer;

namespace {

// A solid box from lo to hi: renderer, collider, navigation obstacle.
GameObject& Slab(CityBuild& b, Transform& parent, const std::string& name, const Vec3& lo, const Vec3& hi,
                 const platform::render::MaterialPtr& mat, bool carve = true) {
  // lo and hi are opposite corners in world space, with lo the smaller on each axis. The mesh is
  // built around its own centre, hence the midpoint: a slab from x -42 to -35 is 7 wide and stands
  // at -38.5.
  GameObject& o = GameObject::Create(name, &parent);
  o.SetLayer(kLayerBuildings);
  o.transform().SetPosition(0.5f * (lo + hi));
  o.AddComponent<MeshRenderer>(MeshBuilder::Box(hi - lo), mat);
  o.AddComponent<platform::physics::BoxCollider>().SetSize(hi - lo);
  // Marks the whole box as not walkable. Pieces over or under walking space, such as the shop
  // floor, the lintel and the roofs, pass false, because an obstacle there could close the room or
  // doorway to navigation.
  if (carve) {
    auto& nav = o.AddComponent<platform::navigation::NavSurface>();
    nav.area = platform::navigation::NavArea::kNotWalkable;
    nav.SetBox(Vec3(0), hi - lo);
  }
  return o;
}

// Makes a trigger box without a renderer, so it is entered and not seen. The center is the middle
// of the box: callers add half the height to stand it on the ground.
GameObject& Volume(Transform& parent, const std::string& name, const std::string& tag, const Vec3& center,
                   const Vec3& size) {
  GameObject& o = GameObject::Create(name, &parent);
  o.SetTag(tag);
  o.SetLayer(kLayerTriggers);
  o.transform().SetPosition(center);
  auto& box = o.AddComponent<platform::physics::BoxCollider>();
  box.SetSize(size);
  box.SetIsTrigger(true);
  return o;
}

// A gun on a wall board; `kind` 0 pistol .. 5 heavy rifle. Local +z faces
// the room.
MeshPtr GunBoardMesh(int kind) {
  auto m = Mesh::Make("GunBoard" + std::to_string(kind));
  const Vec4 board(0.45f, 0.30f, 0.18f, 1), metal(0.12f, 0.12f, 0.13f, 1), wood(0.50f, 0.30f, 0.15f, 1);
  m->Append(*MeshBuilder::Box({1.3f, 0.75f, 0.06f}), At({0, 0, -0.12f}), board);
  // The body grows from 0.35 for kind 0 to 1.25 for kind 5. Grip, stock and magazine are placed by
  // fractions of this length and move along with it.
  float len = 0.35f + 0.18f * kind;
  m->Append(*MeshBuilder::Box({len, 0.09f, 0.08f}), At({0.05f, 0.08f, 0}), metal);            // barrel / body
  m->Append(*MeshBuilder::Box({0.08f, 0.22f, 0.07f}), At({-len * 0.25f, -0.06f, 0}), metal);  // grip
  // The tests add up rather than exclude each other: kind 0 is body and grip, kind 1 gains the
  // magazine, kinds 2 to 5 the stock too, and kind 4 alone the scope.
  if (kind >= 2)
    m->Append(*MeshBuilder::Box({0.28f, 0.12f, 0.07f}), At({-len * 0.5f - 0.1f, 0.03f, 0}), wood);         // stock
  if (kind >= 1) m->Append(*MeshBuilder::Box({0.07f, 0.18f, 0.06f}), At({len * 0.1f, -0.08f, 0}), metal);  // magazine
  if (kind == 4) m->Append(*MeshBuilder::Cylinder(0.05f, 0.3f, 8), At({0.0f, 0.18f, 0}), metal);           // scope
  m->MarkChanged();
  return m;
}

void GunShop(CityBuild& b, Transform& g) {
  const Rect& r = b.plan.shopRect;
  // The floor must clear the ground at all four corners, so the highest one decides. The height is
  // bilinear within a street cell, which puts the peak over a rectangle at one of its corners.
  float floorY = std::max({b.plan.Height(r.x0, r.z0), b.plan.Height(r.x1, r.z0), b.plan.Height(r.x0, r.z1),
                           b.plan.Height(r.x1, r.z1)}) +
                 kKerb + 0.05f;
  const float H = 4.5f, T = 0.3f;
  auto wall = b.Material("ShopWall", Vec4(0.62f, 0.30f, 0.22f, 1));
  auto floorMat = b.Material("ShopFloor", Vec4(0.55f, 0.45f, 0.36f, 1), b.tex.paving);
  auto counter = b.Material("Counter", Vec4(0.30f, 0.22f, 0.16f, 1));
  Transform& shop = GameObject::Create("GunShop", &g).transform();
  // Reaches 0.8 below the floor level to fill the gap where the ground is lower than at the
  // highest corner.
  Slab(b, shop, "ShopFloor", {r.x0, floorY - 0.8f, r.z0}, {r.x1, floorY, r.z1}, floorMat, false);
  Slab(b, shop, "ShopBack", {r.x0, floorY, r.z1 - T}, {r.x1, floorY + H, r.z1}, wall);
  Slab(b, shop, "ShopLeft", {r.x0, floorY, r.z0}, {r.x0 + T, floorY + H, r.z1}, wall);
  Slab(b, shop, "ShopRight", {r.x1 - T, floorY, r.z0}, {r.x1, floorY + H, r.z1}, wall);
  // Rect::center returns a Vec2 whose y is the world z, so r.center().y is used as z further down.
  float cx = r.center().x;
  // Half the opening, not its full width. With the plan's shop from x -42 to -24 the middle is
  // -33, the doorway runs from -35 to -31 and both front pieces are 7 wide.
  const float door = 2.0f;
  auto front = b.Material("ShopFront", Vec4(1.0f, 0.85f, 0.8f, 1), b.tex.storefront);
  Slab(b, shop, "ShopFrontL", {r.x0, floorY, r.z0}, {cx - door, floorY + H, r.z0 + T}, front);
  Slab(b, shop, "ShopFrontR", {cx + door, floorY, r.z0}, {r.x1, floorY + H, r.z0 + T}, front);
  Slab(b, shop, "ShopLintel", {cx - door, floorY + 3.0f, r.z0}, {cx + door, floorY + H, r.z0 + T}, wall, false);
  Slab(b, shop, "ShopRoof", {r.x0 - 0.4f, floorY + H, r.z0 - 0.4f}, {r.x1 + 0.4f, floorY + H + 0.4f, r.z1 + 0.4f},
       b.Material("Roof", Vec4(1), b.tex.roof), false);
  // The sign over the door, facing the street.
  GameObject& sign = GameObject::Create("ShopSign", &shop);
  sign.SetLayer(kLayerLargeProps);
  // The panel is 0.1 thick and centred 0.12 before the wall, which leaves 0.07 of air so that the
  // two faces do not flicker.
  sign.transform().SetPosition({cx, floorY + 3.75f, r.z0 - 0.12f});
  sign.AddComponent<MeshRenderer>(MeshBuilder::Box({3.4f, 1.3f, 0.1f}),
                                  b.Material("ShopSign", Vec4(1), b.tex.shopSign, false, Vec3(0.15f)));
  // The counter at the back, the keeper behind it, ammunition and grenades on it.
  float counterZ = r.z1 - 3.2f;
  Slab(b, shop, "ShopCounter", {cx - 4.0f, floorY, counterZ - 0.45f}, {cx + 4.0f, floorY + 1.05f, counterZ + 0.45f},
       counter);
  // The spot lies between the counter's rear edge and the back wall; yaw 180 looks to -z, over the
  // counter to the door.
  b.layout.shopkeeperSpots.push_back({{cx, floorY, r.z1 - 1.5f}, 180.0f});
  GameObject& ammo = GameObject::Create("Ammo", &shop);
  ammo.SetTag("Ammo");
  ammo.transform().SetPosition({cx - 2.0f, floorY + 1.3f, counterZ});
  ammo.AddComponent<MeshRenderer>(MeshBuilder::Box({0.7f, 0.45f, 0.45f}),
                                  b.Material("AmmoCrate", Vec4(0.35f, 0.42f, 0.22f, 1)));
  ammo.AddComponent<platform::physics::BoxCollider>().SetSize({0.7f, 0.45f, 0.45f});
  b.layout.ammoItem = RefTo(&ammo);
  GameObject& nade = GameObject::Create("Nade", &shop);
  nade.SetTag("Nade");
  nade.transform().SetPosition({cx + 2.0f, floorY + 1.3f, counterZ});
  auto nadeMesh = Mesh::Make("NadeBox");
  nadeMesh->Append(*MeshBuilder::Box({0.6f, 0.3f, 0.4f}), At({0, -0.07f, 0}), Vec4(0.45f, 0.32f, 0.2f, 1));
  for (float x : {-0.15f, 0.15f})
    nadeMesh->Append(*MeshBuilder::Sphere(0.1f, 10, 8), At({x, 0.15f, 0}), Vec4(0.25f, 0.35f, 0.2f, 1));
  nadeMesh->MarkChanged();
  nade.AddComponent<MeshRenderer>(nadeMesh, b.Material("PropPlain", Vec4(1)));
  nade.AddComponent<platform::physics::BoxCollider>().SetSize({0.6f, 0.45f, 0.4f});
  b.layout.nadeItem = RefTo(&nade);

  // Six gun displays, three on each side wall, by inventory index; index 0
  // is the starter gun (always owned).
  const int prices[6] = {0, 400, 700, 1000, 1500, 2500};
  auto plain = b.Material("PropPlain", Vec4(1));
  for (int k = 0; k < 6; ++k) {
    // Guns 0 to 2 hang on the left wall, 3 to 5 on the right, and k % 3 picks the place 3.5, 6.7
    // or 9.9 from the front. Gun 4 is thus on the right at 6.7, costs 1500 and has the scope.
    bool left = k < 3;
    float z = r.z0 + 3.5f + 3.2f * static_cast<float>(k % 3);
    float x = left ? r.x0 + T + 0.2f : r.x1 - T - 0.2f;
    // A yaw turns local +z towards (sin, cos) in x and z: 90 looks to +x from the left wall, 270
    // to -x from the right.
    float yaw = left ? 90.0f : 270.0f;
    GunDisplay d;
    d.name = "GunDisplay" + std::to_string(k);
    d.inventoryIndex = k;
    d.price = prices[k];
    GameObject& o = GameObject::Create(d.name, &shop);
    o.SetTag("WPN");
    o.transform().SetPosition({x, floorY + 1.8f, z});
    o.transform().SetEulerAngles({0, yaw, 0});
    o.AddComponent<MeshRenderer>(GunBoardMesh(k), plain);
    auto& box = o.AddComponent<platform::physics::BoxCollider>();
    box.SetSize({1.3f, 0.8f, 0.35f});
    box.SetCenter({0, 0, -0.05f});
    d.object = RefTo(&o);
    // Needs the position and rotation set above, since it turns a local point into a world one.
    // The label is 0.65 below the centre, clear of the board, which ends at 0.375.
    d.labelPosition = o.transform().TransformPoint({0, -0.65f, 0.05f});
    d.labelYaw = yaw;
    b.layout.gunDisplays.push_back(d);
  }
  // Walking in puts the player in the interior.
  const float inset = T + 0.1f;
  // The inset is 0.1 more than the wall thickness, so touching a wall from outside does not count
  // as being in the shop. The 18 by 14 plot gives a volume of 17.2 by 13.2.
  GameObject& inter = Volume(shop, "ShopInterior", "Inter", {cx, floorY + 1.5f, r.center().y},
                             {r.width() - 2 * inset, 3.0f, r.depth() - 2 * inset});
  b.layout.interior = RefTo(&inter);
  // The house light: warm, inside the shop.
  GameObject& lamp = GameObject::Create("HouseLight", &shop);
  lamp.transform().SetPosition({cx, floorY + 3.8f, r.center().y});
  auto& light = lamp.AddComponent<platform::render::Light>();
  light.type = platform::render::LightType::Point;
  light.color = {1.0f, 0.85f, 0.6f};
  light.intensity = 1.6f;
  // From the lamp to a floor corner of the plot it is about 12.0 (9, 3.8 and 7 along the axes), so
  // the light reaches the whole room.
  light.range = 14.0f;
  b.layout.houseLight = RefTo(&lamp);
}

void Garage(CityBuild& b, Transform& g) {
  const Rect& r = b.plan.garageRect;
  // Two opposite corners are enough here: the plan's height in this street cell changes with x
  // alone, so both corners at x1 are equally high. A site that also slopes along z needs all four.
  float floorY = std::max(b.plan.Height(r.x0, r.z0), b.plan.Height(r.x1, r.z1)) + kKerb + 0.02f;
  const float H = 4.2f, T = 0.3f;
  auto wall = b.Material("GarageWall", Vec4(0.62f, 0.64f, 0.66f, 1));
  Transform& garage = GameObject::Create("GarageBuilding", &g).transform();
  // The walls start 0.6 below the floor level because the ground drops from the back towards the
  // open -x side.
  Slab(b, garage, "GarageBack", {r.x1 - T, floorY - 0.6f, r.z0}, {r.x1, floorY + H, r.z1}, wall);
  Slab(b, garage, "GarageSouth", {r.x0, floorY - 0.6f, r.z0}, {r.x1, floorY + H, r.z0 + T}, wall);
  Slab(b, garage, "GarageNorth", {r.x0, floorY - 0.6f, r.z1 - T}, {r.x1, floorY + H, r.z1}, wall);
  Slab(b, garage, "GarageRoof", {r.x0 - 0.3f, floorY + H, r.z0 - 0.3f}, {r.x1 + 0.3f, floorY + H + 0.35f, r.z1 + 0.3f},
       b.Material("Roof", Vec4(1), b.tex.roof), false);
  // A striped header over the open door.
  GameObject& header = GameObject::Create("GarageHeader", &garage);
  header.SetLayer(kLayerLargeProps);
  header.transform().SetPosition({r.x0 - 0.1f, floorY + H - 0.4f, r.center().y});
  header.AddComponent<MeshRenderer>(MeshBuilder::Box({0.2f, 0.8f, r.depth()}),
                                    b.Material("GarageHeader", Vec4(0.95f, 0.75f, 0.1f, 1)));
  Vec3 c(r.center().x, floorY + 1.5f, r.center().y);
  GameObject& vol = Volume(garage, "Garage", "Untagged", c, {r.width() - 2 * T, 3.0f, r.depth() - 2 * T});
  b.layout.garage = RefTo(&vol);
  b.layout.garageSpot = {{c.x, floorY + 0.6f, c.z}, 270.0f};
}

// A turning marker: a gem over a ring, on the save point.
void SavePoint(CityBuild& b, Transform& g) {
  // Block (2, 4) is where the plan puts the park. Fountain and the last billboard use the same
  // indices, so they have to change together.
  const Block& park = b.plan.BlockAt(2, 4);
  // Moving 8.5 towards -z puts the marker on a path, 5 from the basin's edge and within the radius
  // of 12 that is kept free of park trees.
  Vec2 c = park.inner.center() + Vec2(0.0f, -8.5f);
  float y = b.plan.Height(c.x, c.y) + kKerb;
  GameObject& save = Volume(g, "SavePoint", "Save", {c.x, y + 1.25f, c.y}, {2.0f, 2.5f, 2.0f});
  b.layout.savePoint = RefTo(&save);
  auto glow = b.Material("SaveGlow", Vec4(0.3f, 1.0f, 0.5f, 1), nullptr, true);
  GameObject& ring = GameObject::Create("SaveRing", &save.transform());
  // Children are placed from the volume's centre, 1.25 above the ground, so -1.2 leaves the ring
  // at 0.05. Being 0.06 thick, it clears the ground by 0.02.
  ring.transform().SetLocalPosition({0, -1.2f, 0});
  ring.AddComponent<MeshRenderer>(MeshBuilder::Cylinder(1.0f, 0.06f, 24), glow);
  GameObject& gem = GameObject::Create("SaveGem", &save.transform());
  gem.transform().SetLocalPosition({0, 0.1f, 0});
  gem.transform().SetLocalScale({0.6f, 1.0f, 0.6f});
  gem.AddComponent<MeshRenderer>(MeshBuilder::Sphere(0.45f, 4, 2), glow);
  b.layout.spinners.push_back({RefTo(&gem.transform()), {0, 1, 0}, 90.0f});
}

void Fountain(CityBuild& b, Transform& g) {
  const Block& park = b.plan.BlockAt(2, 4);
  Vec2 c = park.inner.center();
  float y = b.plan.Height(c.x, c.y) + kKerb;
  auto stone = b.Material("Stone", Vec4(0.75f, 0.73f, 0.70f, 1), b.tex.paving);
  // Slab supplies the collider and the obstacle that sends agents round the basin; the buildings
  // layer it sets is replaced right after.
  GameObject& basin =
      Slab(b, g, "FountainBasin", {c.x - 3.5f, y - 0.3f, c.y - 3.5f}, {c.x + 3.5f, y + 0.6f, c.y + 3.5f}, stone);
  basin.SetLayer(kLayerLargeProps);
  GameObject& water = GameObject::Create("FountainWater", &g);
  water.transform().SetPosition({c.x, y + 0.62f, c.y});
  water.AddComponent<MeshRenderer>(
      MeshBuilder::Box({6.4f, 0.02f, 6.4f}),
      b.Material("Water", Vec4(0.25f, 0.55f, 0.75f, 1), nullptr, false, Vec3(0.05f, 0.1f, 0.15f)));
  GameObject& top = GameObject::Create("FountainSculpture", &g);
  top.SetLayer(kLayerLargeProps);
  top.transform().SetPosition({c.x, y + 2.2f, c.y});
  auto m = Mesh::Make("Sculpture");
  m->Append(*MeshBuilder::Cylinder(0.25f, 3.0f, 10), At({0, -0.6f, 0}), Vec4(0.8f, 0.78f, 0.72f, 1));
  for (int k = 0; k < 3; ++k) {
    float a = k * 2.094f;
    // The rotation applies first, then the offset. The angles are 0, 120 and 240 degrees, and an
    // arm 1.8 long, centred 0.8 out along its own direction, passes the pillar's axis by 0.1, so
    // the three meet there.
    m->Append(*MeshBuilder::Box({0.2f, 0.2f, 1.8f}),
              At({std::sin(a) * 0.8f, 0.9f, std::cos(a) * 0.8f}) *
                  glm::mat4_cast(platform::QuatFromEuler({0, a * platform::kRadToDeg, 0})),
              Vec4(0.85f, 0.65f, 0.25f, 1));
  }
  m->MarkChanged();
  top.AddComponent<MeshRenderer>(m, b.Material("PropPlain", Vec4(1)));
  b.layout.spinners.push_back({RefTo(&top.transform()), {0, 1, 0}, 30.0f});
}

void Billboards(CityBuild& b, Transform& g) {
  struct Spot {
    Vec2 p;
    float yaw;
  };
  const Rect stunt = b.plan.BlockAt(4, 2).inner, lot = b.plan.BlockAt(6, 5).inner;
  // The boards stand 4 inside a lot corner on both axes and look diagonally outwards: yaw 45 at
  // the x1, z1 corner points to +x and +z, towards the crossing.
  const Spot spots[] = {{{stunt.x0 + 4, stunt.z1 - 4}, 315.0f},
                        {{stunt.x1 - 4, stunt.z1 - 4}, 45.0f},
                        {{lot.x0 + 4, lot.z0 + 4}, 225.0f},
                        {{lot.x1 - 4, lot.z1 - 4}, 45.0f},
                        {{b.plan.BlockAt(2, 4).inner.x1 - 4, b.plan.BlockAt(2, 4).inner.z0 + 4}, 135.0f}};
  auto post = Mesh::Make("BillboardPost");
  for (float x : {-2.5f, 2.5f})
    post->Append(*MeshBuilder::Cylinder(0.15f, 6.0f, 8), At({x, 3.0f, 0}), Vec4(0.3f, 0.3f, 0.32f, 1));
  post->Append(*MeshBuilder::Box({7.4f, 3.8f, 0.25f}), At({0, 7.6f, -0.15f}), Vec4(0.2f, 0.2f, 0.22f, 1));
  post->MarkChanged();
  auto postMat = b.Material("PropPlain", Vec4(1));
  auto panel = MeshBuilder::Box({7.0f, 3.4f, 0.05f});
  int n = 0;
  for (const Spot& s : spots) {
    Vec3 pos(s.p.x, b.plan.Height(s.p.x, s.p.y) + kKerb, s.p.y);
    GameObject& o = b.Prop("Billboard " + std::to_string(n), g, post, postMat, pos, s.yaw, kLayerLargeProps);
    auto& box = o.AddComponent<platform::physics::BoxCollider>();
    box.SetCenter({0, 4.0f, -0.1f});
    box.SetSize({7.4f, 8.0f, 0.5f});
    GameObject& face = GameObject::Create("Poster", &o.transform());
    face.SetLayer(kLayerLargeProps);
    face.transform().SetLocalPosition({0, 7.6f, 0.0f});
    // Five boards share four posters: n runs from 0 to 4, so the last one shows poster 0 again.
    // b.tex.posters must hold at least four entries.
    face.AddComponent<MeshRenderer>(panel, b.Material("Poster" + std::to_string(n % 4), Vec4(1),
                                                      b.tex.posters[static_cast<size_t>(n % 4)], false, Vec3(0.1f)));
    b.layout.billboards.push_back(RefTo(&o));
    ++n;
  }
}

// Rooftop signs that turn on the tallest buildings.
void RoofSpinners(CityBuild& b, Transform& g) {
  // The pointers lead into b.plan.buildings and hold as long as that vector does not change while
  // this runs.
  std::vector<const Building*> tall;
  for (const Building& bld : b.plan.buildings) tall.push_back(&bld);
  // Stable: equal heights keep the plan's order with every standard library.
  std::stable_sort(tall.begin(), tall.end(), [](const Building* a, const Building* c) { return a->top > c->top; });
  auto sign = Mesh::Make("RoofSign");
  sign->Append(*MeshBuilder::Cylinder(0.2f, 3.0f, 8), At({0, 1.5f, 0}), Vec4(0.3f, 0.3f, 0.3f, 1));
  sign->Append(*MeshBuilder::Box({4.0f, 1.6f, 0.3f}), At({0, 3.6f, 0}), Vec4(0.9f, 0.2f, 0.2f, 1));
  // This panel is 0.04 thicker than the red one, so it stands out by 0.02 on both faces instead of
  // flickering inside it.
  sign->Append(*MeshBuilder::Box({3.6f, 1.2f, 0.34f}), At({0, 3.6f, 0}), Vec4(1.0f, 0.9f, 0.3f, 1));
  sign->MarkChanged();
  for (size_t k = 0; k < std::min<size_t>(4, tall.size()); ++k) {
    const Building& bld = *tall[k];
    Vec2 c = bld.foot.center();
    GameObject& o = b.Prop("RoofSign " + std::to_string(k), g, sign, b.Material("PropPlain", Vec4(1)),
                           {c.x, bld.top, c.y}, 0.0f, kLayerLargeProps);
    b.layout.spinners.push_back({RefTo(&o.transform()), {0, 1, 0}, 40.0f + 10.0f * static_cast<float>(k)});
  }
}

void Helicopter(CityBuild& b, Transform& g) {
  GameObject& heli = GameObject::Create("Helicopter", &g);
  heli.SetLayer(kLayerLargeProps);
  heli.transform().SetPosition({0, 45, 0});
  auto body = Mesh::Make("HelicopterBody");
  const Vec4 paint(0.15f, 0.25f, 0.45f, 1), dark(0.1f, 0.1f, 0.12f, 1), glass(0.5f, 0.7f, 0.85f, 1);
  // The quarter turn about x lays the upright capsule along z. The glass goes to +z and the tail
  // to -z, which makes +z the nose.
  body->Append(*MeshBuilder::Capsule(1.2f, 5.0f, 12, 6), glm::rotate(Mat4(1.0f), 1.5708f, Vec3(1, 0, 0)), paint);
  body->Append(*MeshBuilder::Sphere(1.0f, 12, 8), At({0, 0.2f, 1.6f}), glass);
  body->Append(*MeshBuilder::Box({0.4f, 0.5f, 5.0f}), At({0, 0.4f, -4.5f}), paint);
  body->Append(*MeshBuilder::Box({0.15f, 1.4f, 0.8f}), At({0, 1.0f, -6.8f}), paint);
  for (float x : {-1.0f, 1.0f}) body->Append(*MeshBuilder::Box({0.12f, 0.12f, 3.6f}), At({x, -1.5f, 0}), dark);
  body->MarkChanged();
  heli.AddComponent<MeshRenderer>(body, b.Material("PropPlain", Vec4(1)));
  GameObject& rotor = GameObject::Create("Rotor", &heli.transform());
  rotor.SetLayer(kLayerLargeProps);
  rotor.transform().SetLocalPosition({0, 1.45f, 0});
  auto blades = Mesh::Make("Rotor");
  blades->Append(*MeshBuilder::Box({10.0f, 0.06f, 0.35f}), Mat4(1.0f), dark);
  blades->Append(*MeshBuilder::Box({0.35f, 0.06f, 10.0f}), Mat4(1.0f), dark);
  blades->MarkChanged();
  rotor.AddComponent<MeshRenderer>(blades, b.Material("PropPlain", Vec4(1)));
  b.layout.spinners.push_back({RefTo(&rotor.transform()), {0, 1, 0}, 900.0f});
  heli.SetActive(false);
  b.layout.helicopter = RefTo(&heli.transform());
  // Round the centre, higher over the raised district.
  for (int k = 0; k < 16; ++k) {
    // Sixteen points lie 22.5 degrees apart on a circle of radius 220, with three height waves a
    // lap. At k = 4 the angle is 90 degrees, the sine of 270 is -1, and the point is 32 above the
    // ground. The first point is not repeated, so closing the lap takes a leg from the last one.
    float a = static_cast<float>(k) * 22.5f * platform::kDegToRad;
    Vec2 p(std::sin(a) * 220.0f, std::cos(a) * 220.0f);
    b.layout.helicopterPath.push_back({p.x, 40.0f + b.plan.Height(p.x, p.y) + 8.0f * std::sin(3.0f * a), p.y});
  }
}

void Sun(CityBuild& b, Transform& g) {
  GameObject& sun = GameObject::Create("Sun", &g);
  // A directional light depends on its rotation and not its place, so no position is set.
  sun.transform().SetEulerAngles({48.0f, 35.0f, 0.0f});
  auto& light = sun.AddComponent<platform::render::Light>();
  light.type = platform::render::LightType::Directional;
  light.color = {1.0f, 0.95f, 0.86f};
  light.intensity = 1.15f;
  light.shadows = platform::render::LightShadows::Hard;
  b.layout.sun = RefTo(&sun.transform());
}

}  // namespace

// Needs a finished plan, since BlockAt indexes the blocks without a range check. No random numbers
// are drawn here, so equal plans give equal places. The calls fill layout.spinners in this order:
// gem, sculpture, roof signs, rotor.
void BuildPlaces(CityBuild& b) {
  auto& g = b.Group("Places");
  GunShop(b, g);
  Garage(b, g);
  SavePoint(b, g);
  Fountain(b, g);
  Billboards(b, g);
  RoofSpinners(b, g);
  Helicopter(b, g);
  Sun(b, g);
}

}  // namespace content::city
