/*
 * Checks the way from anchors, pivot, position and size to pixels on the screen, through the scale
 * of the canvas and the transforms of the parents. Two tables of cases cover the scale factor and
 * single rectangles, and the other tests cover nesting, rotation, the link to the Transform and
 * the way back from screen points. Canvas and local coordinates have y up, screen rectangles have
 * y down. Rectangles can be read before a layout, but some values are passed on between rectangle
 * and Transform only at the next Step, so the order of writes, reads and steps matters.
 */
#include "tests/platform/ui/UiTestKit.h"

#include <cmath>

namespace ui_test {
namespace {

struct ScaleCase {
  int width, height;
  // 0 follows the width alone, 1 the height alone, and values between blend the two.
  float match;
  float scale;
};

class UiCanvasScale : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(UiCanvasScale, BlendsWidthAndHeightInLogSpace) {
  const auto& c = GetParam();
  SetScreen(c.width, c.height);
  auto& canvas = MakeCanvas();
  canvas.matchWidthOrHeight = c.match;
  EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f);
  // The canvas size is in canvas units, so size times scale must give back the screen in pixels.
  EXPECT_NEAR(canvas.size().x * canvas.scaleFactor(), static_cast<float>(c.width), 1e-2f);
  EXPECT_NEAR(canvas.size().y * canvas.scaleFactor(), static_cast<float>(c.height), 1e-2f);
}

// The blend is geometric. A 2400 x 1080 screen is 1.25 times the 1920 width and 1 times the 1080
// height, so a match of 0.5 gives the square root of 1.25, or 1.118034, where a plain average
// would give 1.125.
INSTANTIATE_TEST_SUITE_P(Screens, UiCanvasScale,
                         ::testing::Values(ScaleCase{1920, 1080, 0.0f, 1.0f}, ScaleCase{1920, 1080, 1.0f, 1.0f},
                                           ScaleCase{3840, 2160, 0.5f, 2.0f}, ScaleCase{1280, 720, 1.0f, 2.0f / 3.0f},
                                           ScaleCase{2400, 1080, 1.0f, 1.0f}, ScaleCase{2400, 1080, 0.0f, 1.25f},
                                           ScaleCase{2400, 1080, 0.5f, 1.118034f}));

struct AnchorCase {
  const char* what;
  int screenWidth, screenHeight;
  Vec2 anchorMin, anchorMax, pivot, position, size;
  ui::Rect screen;  // expected, pixels with y down
};

class UiAnchoredRect : public UiTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(UiAnchoredRect, LandsOnTheExpectedPixels) {
  const auto& c = GetParam();
  SetScreen(c.screenWidth, c.screenHeight);
  auto& canvas = MakeCanvas();
  auto& rt = MakeRect("R", &canvas.transform(), c.anchorMin, c.anchorMax, c.position, c.size, c.pivot);
  for (int pass = 0; pass < 2; ++pass) {  // before the first layout and after it
    ui::Rect r = rt.screenRect();
    EXPECT_NEAR(r.x, c.screen.x, 1e-3f) << c.what;
    EXPECT_NEAR(r.y, c.screen.y, 1e-3f) << c.what;
    EXPECT_NEAR(r.width, c.screen.width, 1e-3f) << c.what;
    EXPECT_NEAR(r.height, c.screen.height, 1e-3f) << c.what;
    Step();
  }
}

// For "top right" the anchor is the screen corner (1920, 0) in pixels. The position (-20, -30)
// puts the pivot at (1900, 30), and as the pivot is the top right corner, the left edge is at
// 1800. Where the anchors are apart, the size is added to the span between them: "stretched inset"
// is 1920 - 40 = 1880 wide. On the half-size screen the scale of 0.5 halves the 200 x 100
// rectangle.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiAnchoredRect,
    ::testing::Values(
        AnchorCase{
            "centre", 1920, 1080, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490, 200, 100}},
        AnchorCase{"top right", 1920, 1080, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50}, {1800, 30, 100, 50}},
        AnchorCase{
            "stretched inset", 1920, 1080, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1880, 1040}},
        AnchorCase{"bottom left", 1920, 1080, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 100}, {10, 970, 100, 100}},
        AnchorCase{"bottom bar", 1920, 1080, {0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {-100, 80}, {50, 950, 1820, 80}},
        AnchorCase{"half-size screen",
                   960,
                   540,
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {200, 100},
                   {430, 245, 100, 50}},
        AnchorCase{"wide phone keeps height",
                   2400,
                   1080,
                   {1, 0},
                   {1, 0},
                   {1, 0},
                   {-10, 10},
                   {100, 100},
                   {2290, 970, 100, 100}}));

TEST_F(UiTest, ChildrenAreLaidOutInsideTheirParent) {
  auto& canvas = MakeCanvas();
  auto& parent = MakeRect("Parent", &canvas.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 400});
  // The parent is centred on x 1060, so its left edge is at 860 and its bottom edge at 740. The
  // child starts 10 in from that corner, at x 870 with its bottom at 730, and its height of 50
  // puts the top at 680.
  auto& child = MakeRect("Child", &parent.transform(), {0, 0}, {0, 0}, {10, 10}, {50, 50}, {0, 0});
  ui::Rect r = child.screenRect();
  EXPECT_NEAR(r.x, 870.0f, 1e-3f);
  EXPECT_NEAR(r.y, 680.0f, 1e-3f);
  auto& stretched = MakeRect("Stretched", &parent.transform(), {0, 0}, {1, 1}, {0, 0}, {-20, -20});
  EXPECT_NEAR(stretched.rect().width, 380.0f, 1e-3f);
  EXPECT_NEAR(stretched.screenRect().x, 870.0f, 1e-3f);
}

TEST_F(UiTest, LocalScaleAndRotationTurnTheRectangleAboutItsPivot) {
  auto& canvas = MakeCanvas();
  auto& rt = MakeRect("R", &canvas.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  rt.transform().SetLocalEulerAngles({0, 0, 90});
  // The screen rectangle is the upright box around the turned corners, so width and height change
  // places.
  ui::Rect r = rt.screenRect();
  EXPECT_NEAR(r.width, 100.0f, 1e-2f);
  EXPECT_NEAR(r.height, 200.0f, 1e-2f);
  EXPECT_NEAR(r.center().x, 960.0f, 1e-2f);
  // A 90 degree turn sends the local bottom-left corner to the bottom right on screen.
  auto corners = rt.GetScreenCorners();
  // The corner (-100, -50) from the centre turns to (50, -100). From the screen centre (960, 540)
  // with y down, that is (1010, 640).
  EXPECT_NEAR(corners[0].x, 1010.0f, 1e-2f);
  EXPECT_NEAR(corners[0].y, 640.0f, 1e-2f);
  rt.transform().SetLocalEulerAngles({0, 0, 0});
  rt.transform().SetLocalScale({2, 2, 1});
  EXPECT_NEAR(rt.screenRect().width, 400.0f, 1e-2f);
  EXPECT_NEAR(rt.rect().width, 200.0f, 1e-2f);  // the rectangle itself is unscaled
}

TEST_F(UiTest, TransformPositionAndAnchoredPositionFollowEachOther) {
  auto& canvas = MakeCanvas();
  // Inside this bracket a position written after the component was added reaches the Transform
  // when construction ends. Outside it, as further down, the Transform follows at the next layout.
  engine().BeginConstruction();
  auto& rt = MakeRect("Figure", &canvas.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50});
  rt.anchoredPosition = {-100, -60};  // set by the builder after adding the component
  engine().EndConstruction();
  EXPECT_FLOAT_EQ(rt.transform().localPosition().x, -100.0f);  // in line before any layout
  Step();
  EXPECT_FLOAT_EQ(rt.transform().localPosition().x, -100.0f);
  EXPECT_FLOAT_EQ(rt.transform().localPosition().y, -60.0f);
  // Game code moves the Transform: the rectangle follows.
  auto p = rt.transform().localPosition();
  rt.transform().SetLocalPosition({-265.0f, p.y, p.z});
  // The screen rectangle follows the moved Transform at once. The anchoredPosition field is
  // checked after the Step.
  EXPECT_NEAR(rt.screenRect().center().x, 960.0f - 265.0f, 1e-3f);
  Step();
  EXPECT_FLOAT_EQ(rt.anchoredPosition.x, -265.0f);
  // Writing the anchored position moves the Transform at the next layout.
  rt.anchoredPosition = {40, 0};
  Step();
  EXPECT_FLOAT_EQ(rt.transform().localPosition().x, 40.0f);
  EXPECT_NEAR(rt.canvasPosition().x, 40.0f, 1e-4f);
}

TEST_F(UiTest, ScreenPointsMapBackToLocalPoints) {
  // A screen smaller than 1920 x 1080 brings in a scale other than 1, so the round trip has to
  // undo scale, offset and rotation together.
  SetScreen(1280, 720);
  auto& canvas = MakeCanvas();
  auto& rt = MakeRect("R", &canvas.transform(), {0, 1}, {0, 1}, {300, -200}, {200, 100});
  rt.transform().SetLocalEulerAngles({0, 0, 30});
  // The points are the pivot and two inside the half extents of 100 x 50. The last lies one unit
  // from both edges, so it also tests the containment near a corner.
  for (Vec2 local : {Vec2(0, 0), Vec2(-90, 40), Vec2(99, -49)}) {
    Vec2 canvasPoint = ui::Apply(rt.localToCanvas(), local);
    auto back = rt.ScreenToLocalPoint(canvas.CanvasToScreen(canvasPoint));
    ASSERT_TRUE(back.has_value());
    EXPECT_NEAR(back->x, local.x, 1e-2f);
    EXPECT_NEAR(back->y, local.y, 1e-2f);
    EXPECT_TRUE(rt.ContainsScreenPoint(canvas.CanvasToScreen(canvasPoint)));
  }
  EXPECT_FALSE(rt.ContainsScreenPoint({1279, 719}));
}

TEST_F(UiTest, SetSizeWithCurrentAnchorsGivesTheExactSize) {
  auto& canvas = MakeCanvas();
  auto& rt = MakeRect("Bar", &canvas.transform(), {0.25f, 0.5f}, {0.75f, 0.5f}, {0, 0}, {0, 40});
  EXPECT_NEAR(rt.rect().width, 960.0f, 1e-3f);
  // Axis 0 is the width. The anchors already span half of 1920, that is 960, so the stored size
  // has to become 500 - 960 = -460 to give exactly 500.
  rt.SetSizeWithCurrentAnchors(0, 500.0f);
  EXPECT_NEAR(rt.rect().width, 500.0f, 1e-3f);
}

}  // namespace
}  // namespace ui_test
