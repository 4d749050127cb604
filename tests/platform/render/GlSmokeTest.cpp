// Draws a lit box under the sun with a UI quad on top through real GL (Mesa
// under a virtual X server), saves the frame and checks pixels of the PNG.
// Skips when no display can be opened.
#include "tests/platform/render/GlWorld.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

using namespace platform;
using namespace platform::render;

using render_test::At;
using render_test::Rgb;
using RenderGlSmoke = render_test::GlWorld;

TEST_F(RenderGlSmoke, LitBoxUnderSkyWithUiQuad) {
  core::GameObject& camObj = core::GameObject::Create("Camera");
  camObj.SetTag(kMainCameraTag);
  camObj.transform().SetPosition(Vec3(0, 1.0f, -4.0f));
  camObj.transform().LookAt(Vec3(0, 0, 0));
  camObj.AddComponent<Camera>();
  core::GameObject& sunObj = core::GameObject::Create("Sun");
  sunObj.transform().SetEulerAngles(Vec3(40, 90, 0));  // from the left: the shadow falls to the right
  Light& sun = sunObj.AddComponent<Light>();
  sun.intensity = 1.2f;
  sun.shadows = LightShadows::Hard;
  core::GameObject& boxObj = core::GameObject::Create("Box");
  boxObj.transform().SetEulerAngles(Vec3(0, 30, 0));
  boxObj.AddComponent<MeshRenderer>(MeshBuilder::Box(Vec3(1.5f)), Material::Make("Red", Vec4(0.9f, 0.1f, 0.1f, 1)));
  core::GameObject& ground = core::GameObject::Create("Ground");
  ground.transform().SetPosition(Vec3(0, -0.75f, 0));
  ground.AddComponent<MeshRenderer>(MeshBuilder::Plane(40, 40), Material::Make("Grass", Vec4(0.3f, 0.6f, 0.3f, 1)));
  core::GameObject& sparks = core::GameObject::Create("Sparks");
  auto& ps = sparks.AddComponent<ParticleSystem>();
  ps.bursts = {{0.0f, 20}};
  ps.Play();

  ui::DrawList overlay;
  overlay.screenWidth = 320;
  overlay.screenHeight = 240;
  render_test::AddQuad(overlay, 10, 10, 50, 40, ui::PackRgba(0, 1, 0, 1));
  render_test::AddQuad(overlay, 260, 200, 50, 30, ui::PackRgba(0, 0, 1, 0.5f));
  system->SetOverlay(overlay);
  Step(3);

  EXPECT_EQ(engine().device().screenWidth, 320);
  const RenderStats& stats = system->stats();
  EXPECT_GT(stats.drawCalls, 3);
  EXPECT_LT(stats.drawCalls, 20);
  EXPECT_GT(stats.triangles, 12);
  core::ImagePtr shot = Shoot("frame.png");
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->width, 320);
  ASSERT_EQ(shot->height, 240);

  Rgb quad = At(*shot, 35, 30);  // the opaque green UI quad, top left
  EXPECT_LE(quad.r, 2);
  EXPECT_GE(quad.g, 253);
  EXPECT_LE(quad.b, 2);
  Rgb box = At(*shot, 160, 120);  // the lit box in the middle
  EXPECT_GT(box.r, 90);
  EXPECT_LT(box.g, box.r / 2);
  EXPECT_LT(box.b, box.r / 2);
  Rgb sky = At(*shot, 160, 3);
  EXPECT_GT(sky.b, sky.r);
  EXPECT_GT(sky.b, 120);
  Rgb grass = At(*shot, 160, 230);
  EXPECT_GT(grass.g, grass.r);
  EXPECT_GT(grass.g, grass.b);
  Rgb blend = At(*shot, 285, 215);  // half-transparent blue over the grass
  EXPECT_GT(blend.b, grass.b + 60);

  // The faces turned to the sun and away from it differ in brightness.
  Rgb left = At(*shot, 120, 125), right = At(*shot, 200, 125);
  EXPECT_GT(std::abs(left.r - right.r), 10);

  // Soft shadows filter wider; the frame is the same but for the shadow edges.
  sun.shadows = LightShadows::Soft;
  system->settings().shadows = ShadowQuality::All;
  Step();
  core::ImagePtr soft = Shoot("soft.png");
  ASSERT_NE(soft, nullptr);
  EXPECT_GT(At(*soft, 160, 120).r, 90);
  EXPECT_FALSE(log.Contains("GL error"));

  // Shadows off still draws the same scene, with fewer draw calls.
  int withShadows = stats.drawCalls;
  system->settings().shadows = ShadowQuality::Disable;
  Step();
  EXPECT_LT(system->stats().drawCalls, withShadows);
  core::ImagePtr noShadow = Shoot("noshadow.png");
  ASSERT_NE(noShadow, nullptr);
  EXPECT_GT(At(*noShadow, 160, 120).r, 90);
  // The box's shadow on the grass: darker with shadows than without.
  int darker = 0;
  for (int y = 0; y < shot->height; ++y)
    for (int x = 0; x < shot->width; ++x)
      if (At(*noShadow, x, y).g - At(*shot, x, y).g > 25) ++darker;
  EXPECT_GT(darker, 300);
}

TEST_F(RenderGlSmoke, TexturedMaterialAndResize) {
  core::GameObject& camObj = core::GameObject::Create("Camera");
  camObj.transform().SetPosition(Vec3(0, 0, -3));
  Camera& cam = camObj.AddComponent<Camera>();
  cam.clearFlags = CameraClear::SolidColor;
  cam.backgroundColor = Vec4(0, 0, 0, 1);
  // Image rows run top to bottom: yellow, cyan over magenta, white.
  auto tex = core::Image::Make("quadrants", 2, 2);
  tex->filterNearest = true;
  const uint8_t colors[4][3] = {{255, 255, 0}, {0, 255, 255}, {255, 0, 255}, {255, 255, 255}};
  for (int i = 0; i < 4; ++i) std::copy(colors[i], colors[i] + 3, tex->pixel(i % 2, i / 2));
  auto mat = Material::Make("Sign");
  mat->unlit = true;
  mat->SetTexture(kMainTex, tex);
  core::GameObject& quad = core::GameObject::Create("Sign");
  quad.transform().SetEulerAngles(Vec3(-90, 0, 0));  // the plane's +y faces the camera, its +z points up
  quad.AddComponent<MeshRenderer>(MeshBuilder::Plane(2, 2), mat);
  Step();
  core::ImagePtr shot = Shoot("sign.png");
  ASSERT_NE(shot, nullptr);
  Rgb outside = At(*shot, 5, 5);
  EXPECT_EQ(outside.r + outside.g + outside.b, 0);
  // The image appears upright and unmirrored.
  const int spots[4][2] = {{125, 85}, {195, 85}, {125, 155}, {195, 155}};
  for (int i = 0; i < 4; ++i) {
    Rgb c = At(*shot, spots[i][0], spots[i][1]);
    EXPECT_EQ(c.r, colors[i][0]) << "quadrant " << i;
    EXPECT_EQ(c.g, colors[i][1]) << "quadrant " << i;
    EXPECT_EQ(c.b, colors[i][2]) << "quadrant " << i;
  }

  // A second camera drawn later into the top right corner (a rear view).
  core::GameObject& rearObj = core::GameObject::Create("Rear");
  rearObj.transform().SetPosition(Vec3(0, 0, -3));
  rearObj.transform().SetEulerAngles(Vec3(0, 180, 0));
  Camera& rear = rearObj.AddComponent<Camera>();
  rear.depth = 1.0f;
  rear.rect = {0.75f, 0.75f, 0.25f, 0.25f};
  rear.clearFlags = CameraClear::SolidColor;
  rear.backgroundColor = Vec4(1, 0, 0, 1);
  Step();
  core::ImagePtr withRear = Shoot("rear.png");
  ASSERT_NE(withRear, nullptr);
  Rgb corner = At(*withRear, 300, 20), below = At(*withRear, 300, 80);
  EXPECT_EQ(corner.r, 255);
  EXPECT_EQ(corner.g + corner.b, 0);
  EXPECT_EQ(below.r + below.g + below.b, 0);
  EXPECT_EQ(At(*withRear, 125, 85).g, 255);  // the main view is still there
  EXPECT_FALSE(log.Contains("GL error"));

  // Multisampled anti-aliasing keeps flat colours exact and softens edges.
  system->settings().antiAliasing = 4;
  Step();
  core::ImagePtr smooth = Shoot("smooth.png");
  ASSERT_NE(smooth, nullptr);
  EXPECT_EQ(At(*smooth, 125, 85).g, 255);
  EXPECT_EQ(At(*smooth, 300, 20).r, 255);
  EXPECT_FALSE(log.Contains("GL error"));
  system->settings().antiAliasing = 0;

  // A resolution request from the game resizes the drawable and the saved frame.
  core::Screen::SetResolution(200, 150, false);
  Step(2);
  core::ImagePtr small = Shoot("small.png");
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->width, 200);
  EXPECT_EQ(small->height, 150);
}

TEST_F(RenderGlSmoke, UiCommandsOfUpToEightImagesAndAnyClipsAreOneDraw) {
  core::GameObject& camObj = core::GameObject::Create("Camera");
  camObj.AddComponent<Camera>().clearFlags = CameraClear::SolidColor;
  auto solid = [](const char* name, uint8_t r, uint8_t g, uint8_t b) {
    auto image = core::Image::Make(name, 1, 1);
    image->rgba = {r, g, b, 255};
    return image;
  };
  auto red = solid("Red", 255, 0, 0);
  ui::DrawList overlay;
  overlay.screenWidth = kWidth;
  overlay.screenHeight = kHeight;
  render_test::AddQuad(overlay, 10, 10, 40, 40, ui::PackRgba(0, 1, 0, 1));
  render_test::AddQuad(overlay, 60, 10, 40, 40, ui::PackRgba(0, 0, 1, 1));
  render_test::AddQuad(overlay, 110, 10, 40, 40, ui::PackRgba(1, 1, 1, 1));
  overlay.commands.back().image = red;  // another image
  render_test::AddQuad(overlay, 160, 10, 40, 40, ui::PackRgba(0, 1, 0, 1));
  overlay.commands.back().clip = {150, 0, 30, 100};  // clipped at x 180: green up to there only
  render_test::AddQuad(overlay, 210, 10, 40, 40, ui::PackRgba(0, 1, 0, 1));
  render_test::AddQuad(overlay, 230, 10, 40, 40, ui::PackRgba(1, 1, 1, 1));  // over the last, red: painted later
  overlay.commands.back().image = red;
  render_test::AddQuad(overlay, 280, 10, 30, 40, ui::PackRgba(1, 1, 1, 1));
  overlay.commands.back().firstIndex = static_cast<uint32_t>(overlay.indices.size());  // indices past the end: skipped
  system->SetOverlay(overlay);
  Step(2);
  EXPECT_EQ(system->stats().overlayDrawCalls, 1);
  EXPECT_FALSE(log.Contains("GL error"));
  core::ImagePtr shot = Shoot("ui_runs.png");
  ASSERT_NE(shot, nullptr);
  struct Expect {
    int x;
    Rgb rgb;
  };
  const Rgb clear = At(*shot, 300, 200);
  for (const Expect& e : {Expect{30, {0, 255, 0}}, Expect{80, {0, 0, 255}}, Expect{130, {255, 0, 0}},
                          Expect{175, {0, 255, 0}}, Expect{190, clear}, Expect{220, {0, 255, 0}},
                          Expect{240, {255, 0, 0}}, Expect{295, clear}}) {
    Rgb p = At(*shot, e.x, 30);
    EXPECT_EQ(p.r, e.rgb.r) << e.x;
    EXPECT_EQ(p.g, e.rgb.g) << e.x;
    EXPECT_EQ(p.b, e.rgb.b) << e.x;
  }

  // Nine images: the ninth starts a second draw, and the order holds across it.
  ui::DrawList many;
  many.screenWidth = kWidth;
  many.screenHeight = kHeight;
  for (int i = 0; i < 9; ++i) {
    render_test::AddQuad(many, 10.0f + 30.0f * i, 100, 40, 40, ui::PackRgba(1, 1, 1, 1));
    const uint8_t level = static_cast<uint8_t>(40 + 25 * i);
    many.commands.back().image = solid("Grey", level, level, level);
  }
  system->SetOverlay(many);
  Step(2);
  EXPECT_EQ(system->stats().overlayDrawCalls, 2);
  core::ImagePtr greys = Shoot("ui_nine.png");
  ASSERT_NE(greys, nullptr);
  for (int i = 0; i < 9; ++i) {
    // Each quad's right part lies under the next one but for the last.
    const int x = i < 8 ? 25 + 30 * i : 10 + 30 * i + 35;
    EXPECT_EQ(At(*greys, x, 120).r, 40 + 25 * i) << i;
  }
}

TEST_F(RenderGlSmoke, WindowClosedWhileAttachedDetachesTheRenderer) {
  core::GameObject& camObj = core::GameObject::Create("Camera");
  camObj.AddComponent<Camera>();
  Step();
  EXPECT_TRUE(system->hasGraphics());
  window.reset();  // the app lets its window go before the engine
  EXPECT_FALSE(system->hasGraphics());
  Step(2);  // keeps running headless
  EXPECT_FALSE(system->SaveScreenshot((std::filesystem::path(dataDir.path()) / "none.png").string()));
  EXPECT_TRUE(log.Contains("nothing is drawn without a window"));
}

// The same shader sources built for GLES 3.0, as on phones.
class RenderGlesSmoke : public render_test::GlWorld {
 protected:
  void SetUp() override {
    gles = true;
    GlWorld::SetUp();
  }
};

TEST_F(RenderGlesSmoke, SameShadersDrawUnderGles3) {
  core::GameObject& camObj = core::GameObject::Create("Camera");
  camObj.transform().SetPosition(Vec3(0, 1.0f, -4.0f));
  camObj.transform().LookAt(Vec3(0, 0, 0));
  camObj.AddComponent<Camera>();
  core::GameObject& sunObj = core::GameObject::Create("Sun");
  sunObj.transform().SetEulerAngles(Vec3(40, 90, 0));
  sunObj.AddComponent<Light>().shadows = LightShadows::Soft;
  system->settings().shadows = ShadowQuality::All;
  system->settings().antiAliasing = 4;
  core::GameObject& boxObj = core::GameObject::Create("Box");
  boxObj.transform().SetEulerAngles(Vec3(0, 30, 0));
  boxObj.AddComponent<MeshRenderer>(MeshBuilder::Box(Vec3(1.5f)), Material::Make("Red", Vec4(0.9f, 0.1f, 0.1f, 1)));
  core::GameObject& sparks = core::GameObject::Create("Sparks");
  sparks.transform().SetPosition(Vec3(-1.5f, 1.0f, -1.0f));
  auto& ps = sparks.AddComponent<ParticleSystem>();
  ps.bursts = {{0.0f, 20}};
  ps.Play();
  ui::DrawList overlay;
  overlay.screenWidth = kWidth;
  overlay.screenHeight = kHeight;
  render_test::AddQuad(overlay, 10, 10, 50, 40, ui::PackRgba(0, 1, 0, 1));
  system->SetOverlay(overlay);
  Step(2);
  EXPECT_TRUE(log.Contains("(GLES)"));
  EXPECT_FALSE(log.Contains("does not compile"));
  EXPECT_FALSE(log.Contains("GL error"));
  core::ImagePtr shot = Shoot("gles.png");
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(At(*shot, 35, 30).g, 255);
  Rgb box = At(*shot, 160, 120);
  EXPECT_GT(box.r, 90);
  EXPECT_LT(box.g, box.r / 2);
}
