/*
 * Builds image geometry and checks its area, bounds, texture coordinates and grouping into draw
 * commands. Some tests call BuildGeometry on a rectangle of their own, so no layout or screen is
 * involved and results stay in that rectangle's units. Others place images on a canvas, call Step
 * and read the system's draw list, whose positions are screen pixels. BoundsOf reduces a vertex
 * list to the rectangle the fill and aspect tests compare.
 */
#include "tests/platform/ui/UiTestKit.h"

#include <algorithm>

namespace ui_test {
namespace {

using Fill = ui::Image::FillMethod;

// The requested amount and the expected area are separate because they can differ: an amount of
// 1.5 still covers an area of 1.0.
struct FillCase {
  const char* what;
  Fill method;
  int origin;
  bool clockwise;
  float amount;
  float area;       // fraction of the rectangle
  ui::Rect bounds;  // of the drawn part, in the 100x100 rectangle at the origin
};

// UiTest already brings the gtest fixture base, so the parameter interface is added instead of
// TestWithParam, which would bring a second one.
class UiFillGeometry : public UiTest, public ::testing::WithParamInterface<FillCase> {};

// Grows a box from the first vertex over the rest. Empty geometry returns a default Rect before
// vertex 0 is read.
ui::Rect BoundsOf(const ui::UiGeometry& g) {
  if (g.vertices.empty()) return {};
  Vec2 lo = g.vertices[0].position, hi = lo;
  for (auto& v : g.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

TEST_P(UiFillGeometry, CoversTheFilledShareOfTheRectangle) {
  const auto& c = GetParam();
  auto& img = MakeCanvas().gameObject().AddComponent<ui::Image>();
  img.type = ui::Image::Type::Filled;
  img.fillMethod = c.method;
  img.fillOrigin = c.origin;
  img.fillClockwise = c.clockwise;
  img.fillAmount = c.amount;
  ui::UiGeometry g;
  img.BuildGeometry({0, 0, 100, 100}, 1.0f, g);
  // The rectangle holds 100 x 100 = 10000 square units, so a share of 0.25 means 2500, give or
  // take 1.
  EXPECT_NEAR(g.Area(), c.area * 10000.0f, 1.0f) << c.what;
  // An empty fill has no bounds to compare, so that case checks for zero triangles instead.
  if (c.area > 0) {
    ui::Rect b = BoundsOf(g);
    EXPECT_NEAR(b.x, c.bounds.x, 1e-3f) << c.what;
    EXPECT_NEAR(b.y, c.bounds.y, 1e-3f) << c.what;
    EXPECT_NEAR(b.width, c.bounds.width, 1e-3f) << c.what;
    EXPECT_NEAR(b.height, c.bounds.height, 1e-3f) << c.what;
  } else {
    EXPECT_EQ(g.triangleCount(), 0) << c.what;
  }
}

// Origin 0 is left, bottom and bottom for the horizontal, vertical and radial fills; 1 is right,
// top and right; radial 2 is the top. Clockwise from the bottom sweeps the left side first. An
// eighth clockwise from the right is the triangle (50,50), (100,50), (100,0): 1250 square units,
// or 0.125 of the whole, inside a 50 x 50 box.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiFillGeometry,
    ::testing::Values(
        FillCase{"left half", Fill::Horizontal, 0, true, 0.5f, 0.5f, {0, 0, 50, 100}},
        FillCase{"right quarter", Fill::Horizontal, 1, true, 0.25f, 0.25f, {75, 0, 25, 100}},
        FillCase{"bottom 40%", Fill::Vertical, 0, true, 0.4f, 0.4f, {0, 0, 100, 40}},
        FillCase{"top 30%", Fill::Vertical, 1, true, 0.3f, 0.3f, {0, 70, 100, 30}},
        FillCase{"empty", Fill::Horizontal, 0, true, 0.0f, 0.0f, {}},
        FillCase{"over full", Fill::Vertical, 0, true, 1.5f, 1.0f, {0, 0, 100, 100}},
        FillCase{"radial quarter from the top, clockwise", Fill::Radial360, 2, true, 0.25f, 0.25f, {50, 50, 50, 50}},
        FillCase{"radial quarter from the top, counter", Fill::Radial360, 2, false, 0.25f, 0.25f, {0, 50, 50, 50}},
        FillCase{"radial half from the bottom", Fill::Radial360, 0, true, 0.5f, 0.5f, {0, 0, 50, 100}},
        FillCase{"radial eighth from the right", Fill::Radial360, 1, true, 0.125f, 0.125f, {50, 0, 50, 50}},
        FillCase{"radial full", Fill::Radial360, 0, true, 1.0f, 1.0f, {0, 0, 100, 100}}));

// The 400-unit bar is centred at x 960, so it spans 760 to 1160. Half of it ends at 760 + 200 =
// 960.
TEST_F(UiTest, AHalfFilledBarDrawsHalfItsWidthOnScreen) {
  auto& canvas = MakeCanvas();
  auto& bar = MakeImage("Health", &canvas.transform(), {0, 0}, {400, 40});
  bar.type = ui::Image::Type::Filled;
  bar.fillAmount = 0.5f;
  Step();
  const auto& list = system().drawList();
  ASSERT_EQ(list.vertices.size(), 4u);
  float maxX = 0, maxU = 0;
  for (auto& v : list.vertices) {
    maxX = std::max(maxX, v.position.x);
    maxU = std::max(maxU, v.uv.x);
  }
  EXPECT_NEAR(maxX, 960.0f, 1e-3f);
  // The texture is cut along with the quad, not squeezed into it: half the width shows half the
  // picture.
  EXPECT_NEAR(maxU, 0.5f, 1e-5f);
  bar.fillAmount = 1.0f;
  Step();
  maxX = 0;
  for (auto& v : system().drawList().vertices) maxX = std::max(maxX, v.position.x);
  EXPECT_NEAR(maxX, 1160.0f, 1e-3f);
}

TEST_F(UiTest, NineSlicingKeepsTheBordersAndStretchesTheMiddle) {
  auto& img = MakeCanvas().gameObject().AddComponent<ui::Image>();
  // Borders of 10 cut the 40 x 40 picture into a 3 x 3 grid, and nine cells of two triangles make
  // 18.
  img.SetSliced(core::Image::Make("panel", 40, 40), 10.0f);
  ui::UiGeometry g;
  img.BuildGeometry({0, 0, 300, 100}, 1.0f, g);
  ASSERT_EQ(g.triangleCount(), 18);
  // The bottom-left cell keeps 10x10 units and samples the picture's bottom-left 10x10 pixels.
  const auto& v0 = g.vertices[0];
  const auto& v2 = g.vertices[2];
  EXPECT_EQ(v0.position, Vec2(0, 0));
  EXPECT_EQ(v2.position, Vec2(10, 10));
  EXPECT_NEAR(v0.uv.y, 1.0f, 1e-6f);
  EXPECT_NEAR(v2.uv.x, 0.25f, 1e-6f);
  EXPECT_NEAR(v2.uv.y, 0.75f, 1e-6f);
  // A rectangle smaller than the borders shrinks them evenly.
  ui::UiGeometry small;
  img.BuildGeometry({0, 0, 10, 10}, 1.0f, small);
  // Two borders of 10 need 20 units where the side has 10; the cells must still add up to 10 x 10.
  EXPECT_NEAR(small.Area(), 100.0f, 1e-3f);
}

// The 200 x 100 picture is scaled by 0.5 to fit the width, giving 100 x 50. Centred on the
// rectangle, it runs from y -25 to 25.
TEST_F(UiTest, PreserveAspectFitsThePictureInsideTheRectangle) {
  auto& img = MakeCanvas().gameObject().AddComponent<ui::Image>();
  img.sprite = core::Image::Make("wide", 200, 100);
  img.preserveAspect = true;
  ui::UiGeometry g;
  img.BuildGeometry({-50, -50, 100, 100}, 1.0f, g);
  ui::Rect b = BoundsOf(g);
  EXPECT_NEAR(b.width, 100.0f, 1e-4f);
  EXPECT_NEAR(b.height, 50.0f, 1e-4f);
  EXPECT_NEAR(b.y, -25.0f, 1e-4f);
}

TEST_F(UiTest, DrawCommandsFollowPaintingOrderAndGroupByPicture) {
  auto& canvas = MakeCanvas();
  auto picture = core::Image::Make("p", 4, 4);
  auto& back = MakeImage("Back", &canvas.transform(), {0, 0}, {500, 500});
  auto& a = MakeImage("A", &back.transform(), {-100, 0}, {50, 50});
  auto& b = MakeImage("B", &back.transform(), {100, 0}, {50, 50});
  a.sprite = picture;
  b.sprite = picture;
  auto& top = MakeCanvas("Top", 1);
  MakeImage("Over", &top.transform(), {0, 0}, {10, 10});
  Step();
  const auto& cmds = system().drawList().commands;
  ASSERT_EQ(cmds.size(), 3u);  // plain back, both pictures in one command, plain top canvas
  EXPECT_EQ(cmds[0].image, nullptr);
  EXPECT_EQ(cmds[1].image, picture);
  // Two quads of six indices each. A and B can share a command because they are neighbours in
  // painting order and hold the same picture.
  EXPECT_EQ(cmds[1].indexCount, 12u);
  EXPECT_EQ(cmds[2].image, nullptr);
  EXPECT_EQ(system().drawList().screenWidth, 1920);
}

}  // namespace
}  // namespace ui_test
