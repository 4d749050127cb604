// A canvas with a Chinese label and a half-filled image, laid out by the UI
// system and drawn over a lit box by the real renderer; the saved frame is
// checked pixel by pixel.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "tests/platform/render/GlWorld.h"

using namespace platform;
using namespace platform::render;
using render_test::At;

namespace {

class UiGlSmoke : public render_test::GlWorld {
 protected:
  // Draws the UI system's list over the 3D view, as the app does.
  struct OverlayFeed : core::EngineSystem {
    explicit OverlayFeed(core::Engine& e) : engine(e) {}
    int priority() const override { return 999; }
    void Draw() override {
      engine.FindSystem<RenderSystem>()->SetOverlay(engine.System<ui::UiSystem>().drawList());
    }
    core::Engine& engine;
  };

  core::GameObject& Widget(const char* name, core::Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    auto& o = core::GameObject::Create(name, parent);
    auto& rt = o.AddComponent<ui::RectTransform>();
    rt.SetAnchors(anchor, anchor);
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return o;
  }
};

TEST_F(UiGlSmoke, ChineseLabelAndHalfFilledImageOverALitBox) {
  if (!ui::Fonts::HasGlyph(U'城')) GTEST_SKIP() << "no CJK font installed";
  engine().System<OverlayFeed>();

  auto& cam = core::GameObject::Create("Camera");
  cam.SetTag("MainCamera");
  cam.transform().SetPosition(Vec3(0, 1, -4));
  cam.transform().LookAt(Vec3(0, 0, 0));
  cam.AddComponent<Camera>();
  core::GameObject::Create("Sun").AddComponent<Light>().intensity = 1.2f;
  core::GameObject::Create("Box").AddComponent<MeshRenderer>(MeshBuilder::Box(Vec3(1.5f)),
                                                              Material::Make("Red", Vec4(0.9f, 0.1f, 0.1f, 1)));

  // The reference canvas is 1920x1080; the 320x240 window scales it by 240/1080.
  auto& canvas = core::GameObject::Create("Canvas");
  canvas.AddComponent<ui::Canvas>();
  auto& root = canvas.AddComponent<ui::RectTransform>();
  root.SetAnchors({0, 0}, {1, 1});
  auto& bar = Widget("Bar", &canvas.transform(), {0, 1}, {450, -120}, {720, 180})
                  .AddComponent<ui::Image>();
  bar.color = {1.0f, 0.0f, 1.0f, 1};  // magenta: found nowhere else in the frame
  bar.type = ui::Image::Type::Filled;
  bar.fillMethod = ui::Image::FillMethod::Horizontal;
  bar.fillAmount = 0.5f;
  auto& label = Widget("Label", &canvas.transform(), {0.5f, 0}, {0, 220}, {1600, 300})
                    .AddComponent<ui::Label>();
  label.SetText("城市 City");
  label.fontSize = 200;
  label.color = {1, 1, 1, 1};
  label.alignment = ui::TextAnchor::MiddleCenter;
  Step(3);

  auto shot = Shoot("ui.png");
  ASSERT_NE(shot, nullptr);
  // The bar spans x 18..178 and y 7..47 in the window; its left half is filled.
  auto left = At(*shot, 60, 27), right = At(*shot, 140, 27);
  auto magenta = [](render_test::Rgb p) { return p.r > 200 && p.b > 200 && p.g < 60; };
  EXPECT_TRUE(magenta(left)) << left.r << "," << left.g << "," << left.b;
  EXPECT_FALSE(magenta(right)) << "the unfilled half shows the sky, not the bar";
  // The label sits in the lower band: white glyph pixels there, none in the
  // same band of a frame without it.
  auto countWhite = [](const core::Image& img) {
    int n = 0;
    for (int y = 170; y < 235; ++y)
      for (int x = 0; x < img.width; ++x) {
        auto p = At(img, x, y);
        n += p.r > 235 && p.g > 235 && p.b > 235;
      }
    return n;
  };
  int withLabel = countWhite(*shot);
  label.gameObject().SetActive(false);
  Step(2);
  auto without = Shoot("nolabel.png");
  ASSERT_NE(without, nullptr);
  EXPECT_GT(withLabel, 150);
  EXPECT_LT(countWhite(*without), withLabel / 10);
  // The lit box still shows through between the widgets.
  EXPECT_GT(At(*shot, 160, 120).r, 90);
}

}  // namespace
