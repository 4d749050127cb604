/*
 * Builds the menu's 3D scene from boxes, planes, cylinders and humanoid parts, with textures drawn
 * in code. BuildMenuBackdrop makes three backgrounds and three character groups under one parent
 * and returns handles to their roots. Solid is the common step: it creates an object, places it
 * relative to its parent and gives it a mesh and material. Figure chains such objects into jointed
 * limbs, so a Pose is just a set of local angles. Nothing is random, so the scene comes out the
 * same each time.
 */
#include "content/menu/MenuBackdrop.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/menu/MenuCameraSway.h"
#include "platform/core/Image.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace content::menu {

using namespace platform;
using namespace platform::core;
using namespace platform::render;

namespace {

// The horizon colour serves twice: as the bottom of the sky picture and as the camera's clear
// colour, so anything the picture does not cover blends with it.
struct Sky {
  Vec3 top, horizon, sun;
  float sunIntensity;
  Vec3 sunAngles;  // Euler degrees of the sun
  Vec4 wall[3];    // building tints
  bool night;
};

// Indexed by background number; the order must match kNames in BuildBackground: day, dusk, night.
const Sky kSkies[] = {
    {{0.25f, 0.48f, 0.86f},
     {0.78f, 0.86f, 0.95f},
     {1.0f, 0.96f, 0.9f},
     1.05f,
     {48, -30, 0},
     {{0.78f, 0.74f, 0.68f, 1}, {0.55f, 0.62f, 0.70f, 1}, {0.82f, 0.56f, 0.42f, 1}},
     false},
    {{0.20f, 0.16f, 0.38f},
     {0.98f, 0.55f, 0.30f},
     {1.0f, 0.62f, 0.38f},
     0.95f,
     {14, -55, 0},
     {{0.60f, 0.48f, 0.50f, 1}, {0.42f, 0.40f, 0.52f, 1}, {0.70f, 0.50f, 0.40f, 1}},
     false},
    {{0.02f, 0.03f, 0.09f},
     {0.10f, 0.12f, 0.26f},
     {0.55f, 0.62f, 1.0f},
     0.45f,
     {35, 30, 0},
     {{0.16f, 0.17f, 0.24f, 1}, {0.12f, 0.14f, 0.20f, 1}, {0.20f, 0.16f, 0.22f, 1}},
     true},
};

uint8_t Byte(float v) {
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// A vertical gradient four pixels wide, as the colour changes only from row to row.
ImagePtr SkyPicture(const Sky& sky, int index) {
  auto img = Image::Make("MenuSky" + std::to_string(index), 4, 128);
  for (int y = 0; y < img->height; ++y) {
    // The exponent holds the top colour longer: at row 64 of 128 the ratio is 0.504, but t is only
    // about 0.38.
    float t = std::pow(static_cast<float>(y) / (img->height - 1), 1.4f);  // 0 at the top row
    Vec3 c = sky.top + (sky.horizon - sky.top) * t;
    for (int x = 0; x < img->width; ++x) {
      uint8_t* p = img->pixel(x, y);
      p[0] = Byte(c.r), p[1] = Byte(c.g), p[2] = Byte(c.b), p[3] = 255;
    }
  }
  return img;
}

// A facade tile: one storey of two windows; lit windows at night.
ImagePtr WindowPicture(bool night, int index) {
  auto img = Image::Make(std::string("MenuWindows") + (night ? "Night" : "Day") + std::to_string(index), 32, 32);
  // Needed because the facades tile this picture through a texture scale above 1.
  img->repeat = true;
  uint32_t seed = 2166136261u + static_cast<uint32_t>(index) * 16777619u;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Each half of the tile is 16 pixels wide and holds a window of 10 by 18 pixels, with wall
      // around it.
      bool window = (x % 16 >= 3 && x % 16 <= 12) && (y >= 8 && y <= 25);
      uint8_t* p = img->pixel(x, y);
      if (!window && night) {
        p[0] = 36, p[1] = 38, p[2] = 52;  // dark walls: the material is not tinted at night
      } else if (!window) {
        // Near white, so that the material's wall tint sets the colour by day.
        p[0] = p[1] = p[2] = 235;
      } else if (night) {
        seed = seed * 1103515245u + 12345u;
        // Decided per window, not per pixel, so a pane has one colour. Index 0 leaves the left
        // window dark, index 1 lights both, and index 2 leaves the right one dark.
        bool lit = ((x / 16) + index) % 3 != 0;
        p[0] = lit ? 255 : 40, p[1] = lit ? 214 : 44, p[2] = lit ? 140 : 60;
      } else {
        p[0] = 70, p[1] = 96, p[2] = 128;
      }
      p[3] = 255;
    }
  return img;
}

// Position and angles are local to the parent. The renderer is returned so that a caller can turn
// its shadow off or reach its object.
MeshRenderer& Solid(const std::string& name, Transform* parent, MeshPtr mesh, MaterialPtr material, Vec3 position,
                    Vec3 euler = Vec3(0.0f)) {
  auto& o = GameObject::Create(name, parent);
  o.transform().SetLocalPosition(position);
  o.transform().SetLocalEulerAngles(euler);
  return o.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
}

// The index picks both the sky and the name and is not checked, so it must be 0 to 2.
GameObject& BuildBackground(int index, Transform* parent) {
  const Sky& sky = kSkies[index];
  static const char* kNames[] = {"Day", "Dusk", "Night"};
  auto& root = GameObject::Create(std::string("Background") + kNames[index], parent);

  auto& camObject = GameObject::Create("MenuCamera", &root.transform());
  // Each background has a camera with the main camera tag, so no two backgrounds should be active
  // together.
  camObject.SetTag(kMainCameraTag);
  // MenuCameraSway takes this pose as its rest pose on its first frame, so it has to be set by
  // then.
  camObject.transform().SetLocalPosition({0.2f, 1.2f, -6.0f});
  camObject.transform().SetLocalEulerAngles({-7.0f, -13.0f, 0.0f});
  auto& cam = camObject.AddComponent<Camera>();
  cam.fieldOfView = 46.0f;
  cam.farClipPlane = 200.0f;
  cam.clearFlags = CameraClear::SolidColor;
  cam.backgroundColor = Vec4(sky.horizon, 1.0f);
  camObject.AddComponent<MenuCameraSway>();

  auto& sunObject = GameObject::Create("MenuSun", &root.transform());
  sunObject.transform().SetLocalEulerAngles(sky.sunAngles);
  auto& sun = sunObject.AddComponent<Light>();
  sun.color = sky.sun;
  sun.intensity = sky.sunIntensity;
  sun.shadows = LightShadows::Soft;

  // The sky: a tall unlit picture far behind the street.
  auto skyMat = Material::Make("MenuSky", Vec4(1.0f));
  skyMat->unlit = true;
  skyMat->SetMainTexture(SkyPicture(sky, index));
  // Turned by -90 degrees about x to stand upright. At z = 52 it is behind the second row of
  // buildings, which ends at z = 39.
  Solid("Sky", &root.transform(), MeshBuilder::Plane(150.0f, 70.0f), skyMat, {0, 20, 52}, {-90, 0, 0}).castShadows =
      false;

  // Street, sidewalk and kerb.
  auto asphalt = Material::Make("MenuAsphalt", sky.night ? Vec4(0.10f, 0.10f, 0.12f, 1) : Vec4(0.24f, 0.24f, 0.26f, 1));
  Solid("Road", &root.transform(), MeshBuilder::Plane(160.0f, 80.0f), asphalt, {0, 0, 20});
  auto paving = Material::Make("MenuPaving", sky.night ? Vec4(0.22f, 0.22f, 0.26f, 1) : Vec4(0.62f, 0.60f, 0.56f, 1));
  // The box is centred at half its height, so it rests on the road with its top at 0.16. It runs
  // from z = 10, the kerb, to z = 17.
  Solid("Sidewalk", &root.transform(), MeshBuilder::Box({160.0f, 0.16f, 7.0f}), paving, {0, 0.08f, 13.5f});
  auto paint = Material::Make("MenuLines", Vec4(0.95f, 0.85f, 0.35f, 1));
  // Thirteen dashes of 2.2 units, one every 4.5, which leaves gaps of 2.3.
  for (int i = -6; i <= 6; ++i)
    Solid("Line", &root.transform(), MeshBuilder::Box({2.2f, 0.02f, 0.16f}), paint, {i * 4.5f, 0.01f, 5.2f})
        .castShadows = false;

  // A row of buildings of varying height along the far sidewalk, then a
  // taller second row behind.
  for (int row = 0; row < 2; ++row) {
    float z = row == 0 ? 19.0f : 31.0f;
    float x = -34.0f + row * 3.0f;
    int n = 0;
    // Tests the left edge only, so the last building may reach past x = 34.
    while (x < 34.0f) {
      // A fixed pattern in place of random sizes. Since 7 and 11 share no factor, k takes all 11
      // values before it repeats. By day the front row starts with k = 0, 7, 3, giving widths 6,
      // 10.8, 10.8 and heights 6, 13.7, 9.3.
      int k = (n * 7 + index * 3 + row * 5) % 11;
      float width = 6.0f + static_cast<float>(k % 4) * 1.6f;
      float height = (row == 0 ? 6.0f : 13.0f) + static_cast<float>(k) * (row == 0 ? 1.1f : 2.0f);
      auto mat = Material::Make("MenuFacade", sky.wall[(n + row) % 3]);
      mat->SetMainTexture(WindowPicture(sky.night, n % 3));
      // One tile covers 4 units of width and 3.2 of height, which keeps windows the same size on
      // every building. A width of 6 gives 1.5 tiles, or three windows.
      mat->mainTextureScale = Vec2(width / 4.0f, height / 3.2f);
      // Unlit, the windows keep their brightness under the weak night sun. The colour becomes a
      // near-white shade that varies a little from building to building.
      if (sky.night) {
        mat->unlit = true;
        mat->color = Vec4(0.8f + 0.1f * static_cast<float>(n % 3), 0.85f, 0.9f + 0.05f * static_cast<float>(n % 2), 1);
      }
      // x is the left edge and z the front face, while the box is placed by its centre, hence the
      // half sizes.
      Solid("Building", &root.transform(), MeshBuilder::Box({width, height, 8.0f}), mat,
            {x + width * 0.5f, height * 0.5f, z + 4.0f});
      x += width + 0.6f;
      ++n;
    }
  }

  // Street lamps along the near kerb.
  auto pole = Material::Make("MenuPole", Vec4(0.16f, 0.17f, 0.2f, 1));
  auto glow = Material::Make("MenuLamp", Vec4(1.0f, 0.92f, 0.7f, 1));
  glow->unlit = true;
  // Five lamps at x = -15, -6, 3, 12 and 21. The arm reaches from the pole at z = 11 towards the
  // road, and the lamp hangs under its end, above the kerb.
  for (int i = -2; i <= 2; ++i) {
    float x = i * 9.0f + 3.0f;
    Solid("LampPole", &root.transform(), MeshBuilder::Cylinder(0.09f, 5.0f, 10), pole, {x, 2.5f, 11.0f});
    Solid("LampArm", &root.transform(), MeshBuilder::Box({0.1f, 0.1f, 1.2f}), pole, {x, 4.95f, 10.5f});
    Solid("Lamp", &root.transform(), MeshBuilder::Box({0.4f, 0.12f, 0.5f}), glow, {x, 4.86f, 10.0f}).castShadows =
        false;
  }
  // Hidden only after the whole tree is built; the caller activates the root it wants.
  root.SetActive(false);
  return root;
}

// ---- characters ----

struct Outfit {
  Vec4 skin, shirt, pants, shoes;
};

// Euler degrees at each joint, relative to the parent limb, so a forearm's angles add to those of
// its upper arm. At zero the limbs hang straight down, and a pose sets just the joints that
// differ.
struct Pose {
  Vec3 armL{0.0f}, armR{0.0f};    // upper arms
  Vec3 foreL{0.0f}, foreR{0.0f};  // lower arms
  Vec3 legL{0.0f}, legR{0.0f};    // upper legs
  Vec3 kneeL{0.0f}, kneeR{0.0f};  // lower legs
  Vec3 head{0.0f};
  bool rifle = false, pistol = false;
};

MaterialPtr Paint(const char* name, Vec4 c) {
  return Material::Make(name, c);
}

Transform& Part(const std::string& name, Transform* parent, HumanoidPart part, const MaterialPtr& mat, Vec3 at,
                Vec3 euler) {
  auto& r = Solid(name, parent, MeshBuilder::Humanoid(part), mat, at, euler);
  return r.gameObject().transform();
}

// Position is the point on the ground between the feet. A yaw near 180 turns the figure towards
// the menu camera, which stands at negative z.
void Figure(Transform* parent, Vec3 position, float yaw, const Outfit& o, const Pose& p) {
  auto& root = GameObject::Create("Character", parent);
  root.transform().SetLocalPosition(position);
  root.transform().SetLocalEulerAngles({0, yaw, 0});
  Transform* t = &root.transform();
  auto skin = Paint("MenuSkin", o.skin), shirt = Paint("MenuShirt", o.shirt), pants = Paint("MenuPants", o.pants),
       shoes = Paint("MenuShoes", o.shoes), metal = Paint("MenuGun", {0.08f, 0.08f, 0.09f, 1});
  Part("Torso", t, HumanoidPart::Torso, shirt, {0, 0.92f, 0}, {0, 0, 0});
  Part("Head", t, HumanoidPart::Head, skin, {0, 1.53f, 0}, p.head);
  // Side 0 is the left, at negative x, and side 1 the right. Each lower part is a child of the one
  // above, so turning the hip or shoulder carries the rest along. The offsets put the knee at 0.92
  // - 0.45 = 0.47 and the ankle at 0.08.
  for (int side = 0; side < 2; ++side) {
    float sx = side == 0 ? -1.0f : 1.0f;
    auto& leg = Part("UpperLeg", t, HumanoidPart::UpperLeg, pants, {0.1f * sx, 0.92f, 0}, side ? p.legR : p.legL);
    auto& shin = Part("LowerLeg", &leg, HumanoidPart::LowerLeg, pants, {0, -0.45f, 0}, side ? p.kneeR : p.kneeL);
    Part("Foot", &shin, HumanoidPart::Foot, shoes, {0, -0.39f, 0.05f}, {0, 0, 0});
    auto& arm = Part("UpperArm", t, HumanoidPart::UpperArm, shirt, {0.26f * sx, 1.48f, 0}, side ? p.armR : p.armL);
    auto& fore = Part("LowerArm", &arm, HumanoidPart::LowerArm, skin, {0, -0.32f, 0}, side ? p.foreR : p.foreL);
    auto& hand = Part("Hand", &fore, HumanoidPart::Hand, skin, {0, -0.30f, 0}, {0, 0, 0});
    // A weapon is a child of the right hand with its long side on the limb's axis, so it points
    // where the forearm points.
    if (side == 1 && p.rifle)
      Solid("Rifle", &hand, MeshBuilder::Box({0.07f, 0.9f, 0.12f}), metal, {0, -0.12f, 0.05f}, {0, 0, 0});
    if (side == 1 && p.pistol)
      Solid("Pistol", &hand, MeshBuilder::Box({0.05f, 0.22f, 0.1f}), metal, {0, -0.12f, 0.03f}, {0, 0, 0});
  }
}

// The parts stack without gaps: the body spans y 0.31 to 0.93, the cabin goes on to 1.43, and the
// roof starts at 1.41, slightly sunk into it.
void Car(Transform* parent, Vec3 position, float yaw, Vec4 paint) {
  auto& root = GameObject::Create("MenuCar", parent);
  root.transform().SetLocalPosition(position);
  root.transform().SetLocalEulerAngles({0, yaw, 0});
  Transform* t = &root.transform();
  auto body = Paint("MenuCarPaint", paint);
  auto glass = Paint("MenuCarGlass", {0.10f, 0.14f, 0.2f, 1});
  auto tyre = Paint("MenuTyre", {0.05f, 0.05f, 0.05f, 1});
  auto light = Paint("MenuHeadlight", {1, 0.95f, 0.8f, 1});
  light->unlit = true;
  Solid("Body", t, MeshBuilder::Box({1.9f, 0.62f, 4.4f}), body, {0, 0.62f, 0});
  Solid("Cabin", t, MeshBuilder::Box({1.64f, 0.5f, 2.2f}), glass, {0, 1.18f, -0.25f});
  Solid("Roof", t, MeshBuilder::Box({1.6f, 0.08f, 1.9f}), body, {0, 1.45f, -0.3f});
  for (int i = 0; i < 4; ++i) {
    // Bit 0 of i picks the side and i < 2 the front pair. The centre height equals the radius, so
    // the wheels touch the ground, and the 90 degree roll lays the cylinder's axis across the car.
    float x = i % 2 ? 0.92f : -0.92f, z = i < 2 ? 1.4f : -1.4f;
    Solid("Wheel", t, MeshBuilder::Cylinder(0.36f, 0.28f, 18), tyre, {x, 0.36f, z}, {0, 0, 90});
  }
  Solid("HeadlightL", t, MeshBuilder::Box({0.4f, 0.14f, 0.05f}), light, {-0.6f, 0.74f, 2.2f});
  Solid("HeadlightR", t, MeshBuilder::Box({0.4f, 0.14f, 0.05f}), light, {0.6f, 0.74f, 2.2f});
}

// The index must be 0 to 2, because it selects the name before the switch runs; the default branch
// is group 2.
GameObject& BuildCharacters(int index, Transform* parent) {
  static const char* kNames[] = {"Crew", "Driver", "Standoff"};
  auto& root = GameObject::Create(std::string("Characters") + kNames[index], parent);
  Transform* t = &root.transform();
  const Outfit hero{
      {0.86f, 0.66f, 0.52f, 1}, {0.12f, 0.13f, 0.15f, 1}, {0.20f, 0.26f, 0.40f, 1}, {0.1f, 0.1f, 0.1f, 1}};
  const Outfit red{{0.62f, 0.44f, 0.32f, 1}, {0.78f, 0.16f, 0.14f, 1}, {0.14f, 0.14f, 0.16f, 1}, {0.9f, 0.9f, 0.9f, 1}};
  const Outfit yellow{
      {0.94f, 0.78f, 0.64f, 1}, {0.95f, 0.72f, 0.16f, 1}, {0.30f, 0.24f, 0.20f, 1}, {0.2f, 0.12f, 0.08f, 1}};
  const Outfit police{
      {0.78f, 0.6f, 0.46f, 1}, {0.12f, 0.2f, 0.42f, 1}, {0.08f, 0.1f, 0.2f, 1}, {0.05f, 0.05f, 0.05f, 1}};
  Pose rifle;  // rifle held across the chest
  rifle.armR = {-50, 0, -10};
  rifle.foreR = {-60, 0, 0};
  rifle.armL = {-70, 0, 25};
  rifle.foreL = {-30, 0, 0};
  rifle.rifle = true;
  rifle.legL = {0, 0, -6};
  rifle.legR = {0, 0, 6};
  Pose relaxed;  // weight on one leg, looking aside
  relaxed.armL = {4, 0, -9};
  relaxed.armR = {4, 0, 9};
  relaxed.foreL = {-12, 0, 0};
  relaxed.foreR = {-12, 0, 0};
  relaxed.legL = {-4, 0, -4};
  relaxed.kneeL = {8, 0, 0};
  relaxed.head = {0, 14, 0};
  Pose aiming;  // pistol pointed at the viewer
  // Lifts the hanging arm by 86 degrees, almost level, and the straight elbow keeps the pistol in
  // line with it.
  aiming.armR = {-86, 0, 4};
  aiming.pistol = true;
  aiming.armL = {-8, 0, -8};
  aiming.foreL = {-20, 0, 0};
  aiming.legL = {-12, 0, -2};
  aiming.legR = {10, 0, 2};
  Pose hips;  // hands on the hips
  hips.armL = {0, 0, -38};
  hips.foreL = {-10, 0, 78};
  hips.armR = {0, 0, 38};
  hips.foreR = {-10, 0, -78};
  hips.legL = {0, 0, -5};
  hips.legR = {0, 0, 5};
  switch (index) {
    case 0:
      Figure(t, {1.6f, 0, 0}, 168, hero, rifle);
      Figure(t, {0.35f, 0, 1.7f}, 200, red, hips);
      Figure(t, {2.85f, 0, 1.4f}, 150, yellow, relaxed);
      break;
    case 1:
      Car(t, {3.2f, 0, 4.6f}, 38, {0.85f, 0.12f, 0.1f, 1});
      Figure(t, {1.3f, 0, 0.6f}, 192, hero, aiming);
      Figure(t, {2.5f, 0, 1.8f}, 170, yellow, hips);
      break;
    default:
      Figure(t, {1.1f, 0, 0.3f}, 200, red, aiming);
      Figure(t, {2.4f, 0, 0.8f}, 160, police, rifle);
      Car(t, {4.6f, 0, 5.0f}, 100, {0.95f, 0.95f, 0.97f, 1});
      break;
  }
  root.SetActive(false);
  return root;
}

}  // namespace

// Places in each list equal the build index. The lists are independent, so any background can be
// paired with any group. They hold handles, while the objects hang under parent.
MenuBackdrop BuildMenuBackdrop(Transform* parent) {
  MenuBackdrop out;
  for (int i = 0; i < 3; ++i) out.backgrounds.push_back(RefTo(&BuildBackground(i, parent)));
  for (int i = 0; i < 3; ++i) out.characters.push_back(RefTo(&BuildCharacters(i, parent)));
  return out;
}

}  // namespace content::menu
