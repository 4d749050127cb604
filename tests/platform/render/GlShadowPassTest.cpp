// The sun's shadow pass through real GL: a surface casts from the side it
// turns to the sun, as the camera's pass draws only the side turned to the
// camera, so a one-sided sheet whose back faces the sun casts nothing and a
// closed box casts the whole of its shadow. Skips without a display.
#include "tests/platform/render/GlWorld.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;
using namespace platform::render;

using render_test::At;
using RenderGlShadowPass = render_test::GlWorld;

namespace {

// Screen pixel of a point on the ground seen by the camera straight above
// the origin at height 12 (60° field of view, 320×240): +x to the right, +z up.
std::pair<int, int> GroundPixel(float x, float z) {
  const float halfHeight = 12.0f * std::tan(30.0f * kDegToRad);
  const float halfWidth = halfHeight * 320.0f / 240.0f;
  return {static_cast<int>(160.0f + x / halfWidth * 160.0f), static_cast<int>(120.0f - z / halfHeight * 120.0f)};
}

}  // namespace

TEST_F(RenderGlShadowPass, SheetsCastFromTheSideTurnedToTheSun) {
  core::GameObject& camObj = core::GameObject::Create("Camera");
  camObj.SetTag(kMainCameraTag);
  camObj.transform().SetPosition(Vec3(0, 12, 0));
  camObj.transform().SetEulerAngles(Vec3(90, 0, 0));  // straight down, +z at the top of the picture
  camObj.AddComponent<Camera>();
  core::GameObject& sunObj = core::GameObject::Create("Sun");
  sunObj.transform().SetEulerAngles(Vec3(60, 90, 0));  // down and towards +x: shadows fall 0.58 m along +x per metre up
  Light& sun = sunObj.AddComponent<Light>();
  sun.shadows = LightShadows::Hard;
  core::GameObject& ground = core::GameObject::Create("Ground");
  ground.AddComponent<MeshRenderer>(MeshBuilder::Plane(40, 40), Material::Make("Ground", Vec4(0.8f, 0.8f, 0.8f, 1)));
  auto sheet = MeshBuilder::Plane(1.5f, 1.5f);
  auto grey = Material::Make("Sheet", Vec4(0.5f, 0.5f, 0.5f, 1));
  // Three metres up: one sheet faces the sun, one (turned over) shows it
  // its back, and a closed box.
  core::GameObject& facing = core::GameObject::Create("Facing");
  facing.transform().SetPosition(Vec3(-5, 3, 2));
  facing.AddComponent<MeshRenderer>(sheet, grey);
  core::GameObject& turned = core::GameObject::Create("Turned");
  turned.transform().SetPosition(Vec3(-5, 3, -3));
  turned.transform().SetEulerAngles(Vec3(180, 0, 0));
  turned.AddComponent<MeshRenderer>(sheet, grey);
  core::GameObject& box = core::GameObject::Create("Box");
  box.transform().SetPosition(Vec3(3, 3, 0));
  box.AddComponent<MeshRenderer>(MeshBuilder::Box(Vec3(1.5f)), grey);
  Step(3);
  EXPECT_EQ(system->stats().shadowDrawCalls, 3);  // the ground's, the sheets' and the box's mesh
  core::ImagePtr shot = Shoot("shadows.png");
  ASSERT_NE(shot, nullptr);

  const float fall = 3.0f * std::tan(30.0f * kDegToRad);  // how far along +x a shadow lands from 3 m up
  auto ground_at = [&](float x, float z) {
    auto [px, py] = GroundPixel(x, z);
    return At(*shot, px, py).r;
  };
  const int lit = ground_at(0, 4);  // open ground
  EXPECT_GT(lit, 100);
  EXPECT_LT(ground_at(-5 + fall, 2), lit - 30) << "the sheet facing the sun casts";
  EXPECT_NEAR(ground_at(-5 + fall, -3), lit, 3) << "the sheet showing the sun its back casts nothing";
  // The box's shadow starts under its top and runs 1.5 m past it.
  EXPECT_LT(ground_at(3 + fall + 0.6f, 0), lit - 30) << "the box casts";
  EXPECT_NEAR(ground_at(3 + fall + 2.0f, 0), lit, 3) << "and not beyond its shadow";
}
