// Instanced draws through real GL: one mesh drawn in several batches in a
// frame (two looks, and again in the shadow pass) puts every instance where
// its own batch says, a still scene sends no instances again, and an
// instance that moves is drawn where it went. Skips without a display.
#include "tests/platform/render/GlWorld.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;
using namespace platform::render;

using render_test::At;
using render_test::Rgb;
using RenderGlInstances = render_test::GlWorld;

namespace {

core::ImagePtr Checker(const char* name, uint8_t level) {
  auto image = core::Image::Make(name, 2, 2);
  for (size_t i = 0; i < image->rgba.size(); ++i) image->rgba[i] = (i % 4 == 3) ? 255 : level;
  return image;
}

}  // namespace

TEST_F(RenderGlInstances, OneMeshInSeveralBatchesDrawsEachWhereItsBatchSays) {
  core::GameObject& camObj = core::GameObject::Create("Camera");
  camObj.SetTag(kMainCameraTag);
  camObj.transform().SetPosition(Vec3(0, 0, -10));
  camObj.AddComponent<Camera>().backgroundColor = Vec4(0, 0, 0, 1);
  camObj.GetComponent<Camera>()->clearFlags = CameraClear::SolidColor;
  core::GameObject& sunObj = core::GameObject::Create("Sun");
  sunObj.transform().SetEulerAngles(Vec3(30, 20, 0));
  sunObj.AddComponent<Light>().shadows = LightShadows::Hard;
  auto cube = MeshBuilder::Box(Vec3(1.0f));
  // Red boxes on the left, green on the right: the same mesh, two looks
  // (their textures differ), so two batches of it and one shadow batch.
  auto red = Material::Make("Red", Vec4(1, 0, 0, 1));
  red->SetMainTexture(Checker("light", 255));
  auto green = Material::Make("Green", Vec4(0, 1, 0, 1));
  green->SetMainTexture(Checker("also light", 254));
  std::vector<core::GameObject*> boxes;
  for (int i = 0; i < 6; ++i) {
    core::GameObject& o = core::GameObject::Create("Box");
    const bool left = i < 3;
    o.transform().SetPosition(Vec3(left ? -3.0f : 3.0f, 2.0f - 2.0f * static_cast<float>(i % 3), 0));
    o.AddComponent<MeshRenderer>(cube, left ? red : green);
    boxes.push_back(&o);
  }
  Step(3);
  const RenderStats& stats = system->stats();
  EXPECT_EQ(stats.batches, 2);
  EXPECT_EQ(stats.shadowDrawCalls, 1);
  EXPECT_EQ(stats.instanceUploads, 0) << "nothing moved since the frame before";

  auto colourAt = [&](const core::Image& img, const Vec3& world) {
    Vec3 v = camObj.GetComponent<Camera>()->WorldToViewportPoint(world);
    return At(img, static_cast<int>(v.x * 320.0f), static_cast<int>((1.0f - v.y) * 240.0f));
  };
  core::ImagePtr shot = Shoot("still.png");
  ASSERT_NE(shot, nullptr);
  for (core::GameObject* o : boxes) {
    Rgb c = colourAt(*shot, o->transform().position());
    const bool left = o->transform().position().x < 0;
    EXPECT_GT(left ? c.r : c.g, 60) << "a box at x " << o->transform().position().x;
    EXPECT_LT(left ? c.g : c.r, 20) << "a box at x " << o->transform().position().x;
  }

  // One green box moves up between the red ones' column and the green one's.
  boxes[4]->transform().SetPosition(Vec3(0, 0, 0));
  Step(1);
  EXPECT_EQ(stats.instanceUploads, 2) << "the green batch and the shadow batch";
  shot = Shoot("moved.png");
  ASSERT_NE(shot, nullptr);
  EXPECT_GT(colourAt(*shot, Vec3(0, 0, 0)).g, 60) << "drawn where it went";
  Rgb old = colourAt(*shot, Vec3(3, 0, 0));
  EXPECT_LT(old.r + old.g + old.b, 30) << "and no longer where it was";
  Step(1);
  EXPECT_EQ(stats.instanceUploads, 0);
}
