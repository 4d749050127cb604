// A lost GL context (the browser's tab in the background, a GPU reset): the
// renderer is dropped and the game keeps stepping without drawing; once the
// context is back, a new renderer draws the same picture from what the
// engine kept on the CPU side (meshes, textures, the UI's images). Skips
// when no display can be opened.
#include "tests/platform/render/GlWorld.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;
using namespace platform::render;

using render_test::At;
using render_test::Rgb;
using RenderContextLoss = render_test::GlWorld;

TEST_F(RenderContextLoss, TheSamePictureIsDrawnAgainAfterTheContextComesBack) {
  core::GameObject& camObj = core::GameObject::Create("Camera");
  camObj.transform().SetPosition(Vec3(0, 0, -3));
  Camera& cam = camObj.AddComponent<Camera>();
  cam.clearFlags = CameraClear::SolidColor;
  cam.backgroundColor = Vec4(0, 0, 0, 1);
  auto tex = core::Image::Make("halves", 2, 1);
  tex->filterNearest = true;
  const uint8_t left[3] = {255, 200, 0}, right[3] = {0, 120, 255};
  std::copy(left, left + 3, tex->pixel(0, 0));
  std::copy(right, right + 3, tex->pixel(1, 0));
  auto mat = Material::Make("Sign");
  mat->unlit = true;
  mat->SetTexture(kMainTex, tex);
  core::GameObject& quad = core::GameObject::Create("Sign");
  quad.transform().SetEulerAngles(Vec3(-90, 0, 0));
  quad.AddComponent<MeshRenderer>(MeshBuilder::Plane(2, 2), mat);
  auto badge = core::Image::Make("Badge", 1, 1);
  badge->rgba = {40, 255, 90, 255};
  ui::DrawList overlay;
  overlay.screenWidth = kWidth;
  overlay.screenHeight = kHeight;
  render_test::AddQuad(overlay, 10, 10, 40, 30, ui::PackRgba(1, 1, 1, 1));
  overlay.commands.back().image = badge;
  system->SetOverlay(overlay);
  Step(2);
  core::ImagePtr before = Shoot("before.png");
  ASSERT_NE(before, nullptr);

  system->GraphicsLost();
  EXPECT_TRUE(system->graphicsLost());
  EXPECT_FALSE(system->hasGraphics());
  EXPECT_FALSE(system->SaveScreenshot((std::filesystem::path(dataDir.path()) / "lost.png").string()))
      << "nothing is drawn while the context is away";
  Step(3);  // the game goes on meanwhile

  ASSERT_TRUE(system->GraphicsRestored());
  EXPECT_FALSE(system->graphicsLost());
  Step(2);
  core::ImagePtr after = Shoot("after.png");
  ASSERT_NE(after, nullptr);
  ASSERT_EQ(after->width, before->width);
  ASSERT_EQ(after->height, before->height);
  const int spots[][2] = {{5, 5}, {30, 25}, {125, 120}, {195, 120}, {300, 230}};
  for (const auto& s : spots) {
    const Rgb a = At(*before, s[0], s[1]), b = At(*after, s[0], s[1]);
    EXPECT_EQ(a.r, b.r) << s[0] << "," << s[1];
    EXPECT_EQ(a.g, b.g) << s[0] << "," << s[1];
    EXPECT_EQ(a.b, b.b) << s[0] << "," << s[1];
  }
  const Rgb sign = At(*after, 125, 120), badgeNow = At(*after, 30, 25);
  EXPECT_EQ(sign.r, 255) << "the texture is uploaded again";
  EXPECT_EQ(badgeNow.g, 255) << "the UI's image is uploaded again";
}

TEST_F(RenderContextLoss, ARestoreWithoutALossChangesNothing) {
  core::GameObject::Create("Camera").AddComponent<Camera>();
  Step();
  ASSERT_TRUE(system->hasGraphics());
  EXPECT_TRUE(system->GraphicsRestored());
  EXPECT_TRUE(system->hasGraphics());
  system->GraphicsLost();
  system->GraphicsLost();  // a second report of the same loss
  EXPECT_TRUE(system->GraphicsRestored());
  EXPECT_TRUE(system->GraphicsRestored());
  Step();
  EXPECT_TRUE(system->hasGraphics());
}
