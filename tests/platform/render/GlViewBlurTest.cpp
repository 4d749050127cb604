// The dim-and-blur pass of a camera (paused and ended games) through real
// GL, on the desktop context and on GLES 3.0: a fine checkerboard loses most
// of its high-frequency energy and darkens, the UI drawn over it stays sharp,
// and a camera without blur draws exactly as before. Skips without a display.
#include "tests/platform/render/GlWorld.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;
using namespace platform::render;

namespace {

class ViewBlurGl : public render_test::GlWorld, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    gles = GetParam();
    GlWorld::SetUp();
  }

  // A camera looking straight down at a plane of small black and white checks.
  Camera& CheckerView() {
    auto checks = core::Image::Make("Checks", 2, 2);
    for (int i = 0; i < 4; ++i) {
      uint8_t v = ((i % 2) ^ (i / 2)) ? 255 : 0;
      uint8_t* p = checks->pixel(i % 2, i / 2);
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
    checks->repeat = true;
    checks->filterNearest = true;
    MaterialPtr look = Material::Make("Board");
    look->unlit = true;
    look->SetMainTexture(checks);
    look->mainTextureScale = Vec2(40.0f);
    core::GameObject& board = core::GameObject::Create("Board");
    board.AddComponent<MeshRenderer>(MeshBuilder::Plane(40, 40), look);
    core::GameObject& eye = core::GameObject::Create("Eye");
    eye.transform().SetPosition(Vec3(0, 10, 0));
    eye.transform().SetEulerAngles(Vec3(90, 0, 0));
    return eye.AddComponent<Camera>();
  }

  // Mean squared luminance step between neighbouring pixels (what a blur
  // takes away) and the mean luminance, over the rows below `top`.
  struct Measure {
    double energy = 0, mean = 0;
  };
  static Measure Measured(const core::Image& img, int top) {
    auto luma = [&](int x, int y) {
      const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    };
    Measure m;
    int n = 0;
    for (int y = top; y + 1 < img.height; ++y)
      for (int x = 0; x + 1 < img.width; ++x) {
        double l = luma(x, y), dx = luma(x + 1, y) - l, dy = luma(x, y + 1) - l;
        m.energy += dx * dx + dy * dy;
        m.mean += l;
        ++n;
      }
    m.energy /= n;
    m.mean /= n;
    return m;
  }
};

TEST_P(ViewBlurGl, BlurredViewLosesItsFineDetailButNotItsUi) {
  Camera& cam = CheckerView();
  ui::DrawList overlay;
  overlay.screenWidth = kWidth;
  overlay.screenHeight = kHeight;
  render_test::AddQuad(overlay, 10, 10, 50, 40, ui::PackRgba(0, 1, 0, 1));
  system->SetOverlay(overlay);
  Step(2);
  const int sharpCalls = system->stats().drawCalls;
  core::ImagePtr sharp = Shoot("sharp.png");
  cam.blur = 1.0f;
  Step(2);
  const int blurredCalls = system->stats().drawCalls;
  core::ImagePtr blurred = Shoot("blurred.png");
  cam.blur = 0.0f;
  Step(2);
  core::ImagePtr again = Shoot("again.png");
  ASSERT_TRUE(sharp && blurred && again);

  Measure s = Measured(*sharp, 60), b = Measured(*blurred, 60), a = Measured(*again, 60);
  EXPECT_GT(s.energy, 500.0) << "the checks are fine and sharp";
  EXPECT_LT(b.energy, s.energy * 0.2) << "most fine detail gone";
  EXPECT_LT(b.mean, s.mean * 0.8) << "dimmed";
  EXPECT_GT(b.mean, s.mean * 0.3) << "not black";
  EXPECT_DOUBLE_EQ(a.energy, s.energy) << "sharp again once the blur is off";
  EXPECT_GT(blurredCalls, sharpCalls);
  for (const core::ImagePtr& shot : {sharp, blurred}) {  // the UI quad is drawn over the blur, sharp
    render_test::Rgb quad = render_test::At(*shot, 35, 30);
    EXPECT_EQ(quad.r, 0);
    EXPECT_EQ(quad.g, 255);
    EXPECT_EQ(quad.b, 0);
  }
  EXPECT_FALSE(log.Contains("GL error"));
}

INSTANTIATE_TEST_SUITE_P(Contexts, ViewBlurGl, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Gles3" : "Desktop"; });

}  // namespace
