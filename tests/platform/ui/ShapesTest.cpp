/*
 * Reads the alpha of generated icons and rounded panels at chosen pixels, and checks how much of
 * its square an icon fills. The pictures are examined in memory, with no engine or screen.
 */
#include "platform/ui/IconFactory.h"
#include "platform/ui/Shapes.h"

#include <gtest/gtest.h>

namespace {

namespace ui = platform::ui;

// Pixels are stored row by row in four bytes with alpha last. Coordinates aren't range checked, so
// callers must stay inside the picture.
uint8_t AlphaAt(const platform::core::Image& img, int x, int y) {
  return img.rgba[(static_cast<size_t>(y) * img.width + x) * 4 + 3];
}

TEST(UiIcons, EveryIconIsASolidShapeWithinItsSquare) {
  for (int i = 0; i < ui::IconFactory::kIconCount; ++i) {
    auto icon = static_cast<ui::Icon>(i);
    auto img = ui::IconFactory::Get(icon, 64);
    ASSERT_EQ(img->width, 64);
    // The limits catch an icon that came out nearly blank or as an almost solid square.
    float coverage = ui::Shapes::Coverage(*img);
    EXPECT_GT(coverage, 0.08f) << ui::IconFactory::Name(icon);
    EXPECT_LT(coverage, 0.8f) << ui::IconFactory::Name(icon);
    // Nothing touches the corners.
    EXPECT_EQ(AlphaAt(*img, 0, 0), 0) << ui::IconFactory::Name(icon);
    EXPECT_EQ(AlphaAt(*img, 63, 63), 0) << ui::IconFactory::Name(icon);
    EXPECT_EQ(ui::IconFactory::FromName(ui::IconFactory::Name(icon)), icon);
    // Compares pointers, not pixels: a second request has to return the same image.
    EXPECT_EQ(ui::IconFactory::Get(icon, 64), img);  // made once
  }
  EXPECT_FALSE(ui::IconFactory::FromName("nope").has_value());
}

TEST(UiIcons, HolesAreWhereTheShapesSayTheyAre) {
  auto ring = ui::IconFactory::Get(ui::Icon::Ring, 64);
  EXPECT_EQ(AlphaAt(*ring, 32, 32), 0);
  EXPECT_EQ(AlphaAt(*ring, 32, 6), 255);
  auto pause = ui::IconFactory::Get(ui::Icon::Pause, 64);
  EXPECT_EQ(AlphaAt(*pause, 32, 32), 0);  // between the bars
  EXPECT_EQ(AlphaAt(*pause, 21, 32), 255);
  auto circle = ui::IconFactory::Get(ui::Icon::Circle, 64);
  EXPECT_EQ(AlphaAt(*circle, 32, 32), 255);
}

TEST(UiShapes, ARoundedPanelIsOpaqueInsideAndClearInItsCorners) {
  auto panel = ui::Shapes::RoundedPanel(12);
  // Radius 12 gives 28 pixels, twice the border of 14 checked below, so pixel 14 lies at the
  // middle.
  ASSERT_EQ(panel->width, 28);
  EXPECT_EQ(AlphaAt(*panel, 0, 0), 0);
  EXPECT_EQ(AlphaAt(*panel, 2, 2), 0);
  EXPECT_EQ(AlphaAt(*panel, 14, 14), 255);
  EXPECT_EQ(AlphaAt(*panel, 14, 1), 255);  // straight edges reach the border
  EXPECT_EQ(ui::Shapes::RoundedPanelBorder(12), 14.0f);
}

}  // namespace
