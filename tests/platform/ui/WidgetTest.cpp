/*
 * Drives buttons, sliders, toggles and canvas groups through pointer events and direct calls, then
 * checks their values, callbacks and tints. Pointer positions are written in canvas units from the
 * centre and converted to pixels by Screen. Events go to the UI system, and Step runs a frame
 * before the tests read click counts, tints or the draw list. Callbacks are recorded in counters
 * or lists, which shows both that a change was reported and that nothing extra was.
 */
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "tests/platform/ui/UiTestKit.h"

#include <cmath>

namespace ui_test {
namespace {

class UiWidgetTest : public UiTest {
 protected:
  // The base constructor has already set the screen size, and the member initialisers below run
  // before this body, so the canvas assigned here is kept.
  UiWidgetTest() { canvas = &MakeCanvas(); }
  // The button is 300 x 120 around its position. At the default position it reaches 150 units
  // sideways and 60 up and down, so (100, 40) is inside and (400, 0) is outside.
  ui::Button& MakeButton(Vec2 position = {0, 0}) {
    auto& img = MakeImage("Button", &canvas->transform(), position, {300, 120});
    auto& button = img.gameObject().AddComponent<ui::Button>();
    button.targetGraphic = core::RefTo<ui::Graphic>(&img);
    button.onClick.AddListener([this] { ++clicks; });
    return button;
  }
  ui::Canvas* canvas = nullptr;
  int clicks = 0;
};

TEST_F(UiWidgetTest, AButtonClicksOnPressAndReleaseInside) {
  MakeButton();
  system().PointerDown(0, Screen({0, 0}));
  system().PointerUp(0, Screen({100, 40}));
  Step();
  EXPECT_EQ(clicks, 1);
  system().PointerDown(0, Screen({0, 0}));
  system().PointerMove(0, Screen({400, 0}));
  system().PointerUp(0, Screen({400, 0}));
  Step();
  EXPECT_EQ(clicks, 1);  // released outside
  system().PointerDown(0, Screen({400, 0}));
  system().PointerMove(0, Screen({0, 0}));
  system().PointerUp(0, Screen({0, 0}));
  Step();
  EXPECT_EQ(clicks, 1);  // pressed outside
}

// The button's own switch and the group above it are tested in turn: either one blocks the click,
// and the last tap succeeds with both on.
TEST_F(UiWidgetTest, AButtonThatIsNotInteractableDoesNotClick) {
  auto& button = MakeButton();
  button.interactable = false;
  Tap(Screen({0, 0}));
  EXPECT_EQ(clicks, 0);
  button.interactable = true;
  auto& group = canvas->gameObject().AddComponent<ui::CanvasGroup>();
  group.interactable = false;
  Tap(Screen({0, 0}));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button.state(), ui::Selectable::State::Disabled);
  group.interactable = true;
  Tap(Screen({0, 0}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiWidgetTest, AButtonLooksPressedWhileHeldAndKeepsItsOwnColour) {
  auto& button = MakeButton();
  // The target is held as a Graphic; the cast is valid because MakeButton stored an Image there.
  auto& img = static_cast<ui::Image&>(*button.targetGraphic);
  img.color = {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
  system().PointerDown(0, Screen({0, 0}));
  Step();
  EXPECT_TRUE(button.isPressed());
  EXPECT_EQ(img.transitionColor(), button.colors.pressedColor);
  const auto& list = system().drawList();
  ASSERT_FALSE(list.vertices.empty());
  uint32_t drawn = list.vertices.front().rgba;
  // The tint is multiplied in when drawing and kept apart from img.color, so releasing the button
  // restores the look without having to remember the old colour.
  EXPECT_EQ(drawn, ui::PackColor(img.color * button.colors.pressedColor));
  system().PointerUp(0, Screen({0, 0}));
  Step();
  EXPECT_EQ(img.transitionColor(), button.colors.normalColor);
  EXPECT_EQ(img.color, ui::Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f));
}

TEST_F(UiWidgetTest, WithoutATargetTheButtonTintsItsOwnImage) {
  auto& button = MakeButton();
  // With no target set, the tint has to reach the Image on the button's own object.
  button.targetGraphic.reset();
  button.interactable = false;
  Step();
  EXPECT_EQ(button.GetComponent<ui::Image>()->transitionColor(), button.colors.disabledColor);
}

// Two presses but one click: the second comes after the button was switched off. No frame is
// needed between the call and the callback.
TEST_F(UiWidgetTest, PressFromCodeHonoursInteractable) {
  auto& button = MakeButton();
  button.Press();
  button.interactable = false;
  button.Press();
  EXPECT_EQ(clicks, 1);
}

struct WholeCase {
  float set;
  float expected;
};

class UiSliderWholeNumbers : public UiTest, public ::testing::WithParamInterface<WholeCase> {};

TEST_P(UiSliderWholeNumbers, RoundAndClampIntoTheRange) {
  auto& canvas = MakeCanvas();
  auto& rt = MakeRect("Slider", &canvas.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40});
  auto& slider = rt.gameObject().AddComponent<ui::Slider>();
  slider.minValue = 0;
  slider.maxValue = 2;
  slider.wholeNumbers = true;
  std::vector<float> seen;
  slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  slider.SetValue(GetParam().set);
  EXPECT_EQ(slider.value(), GetParam().expected);
  // The slider starts at 0, so a result of 0 is no change and must not be reported.
  EXPECT_EQ(seen.size(), GetParam().expected != 0.0f ? 1u : 0u);
}

// Halves go to the even neighbour: 0.5 becomes 0 and 1.5 becomes 2. Values outside 0 to 2 stop at
// the nearer end, and NaN leaves the slider at 0.
INSTANTIATE_TEST_SUITE_P(Values, UiSliderWholeNumbers,
                         ::testing::Values(WholeCase{1.7f, 2.0f}, WholeCase{1.2f, 1.0f}, WholeCase{0.4f, 0.0f},
                                           WholeCase{0.5f, 0.0f}, WholeCase{1.5f, 2.0f}, WholeCase{-3.0f, 0.0f},
                                           WholeCase{9.0f, 2.0f}, WholeCase{NAN, 0.0f}));

TEST_F(UiWidgetTest, ASliderFollowsTheDragAndMovesItsFill) {
  auto& track = MakeRect("Slider", &canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40});
  track.gameObject().AddComponent<ui::Image>();
  auto& slider = track.gameObject().AddComponent<ui::Slider>();
  // Anchored to both ends of the track with no size of its own, so moving anchorMax.x alone sets
  // the width of the fill.
  auto& fill = MakeRect("Fill", &track.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  slider.fillRect = core::RefTo(&fill);
  slider.minValue = 0;
  slider.maxValue = 10;
  slider.wholeNumbers = true;
  std::vector<float> seen;
  slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  // The track runs from -200 to 200, so adding 0.31 of its 400 units lands at 3.1 on the 0 to 10
  // range.
  system().PointerDown(0, Screen({-200 + 0.31f * 400, 0}));   // 3.1 -> 3
  // At y 30 the pointer is above the track, which reaches only 20 units up; a drag that began
  // inside still moves the slider.
  system().PointerMove(0, Screen({-200 + 0.68f * 400, 30}));  // 6.8 -> 7
  system().PointerMove(0, Screen({900, 0}));                  // past the end -> 10
  system().PointerUp(0, Screen({900, 0}));
  Step();
  EXPECT_EQ(seen, (std::vector<float>{3, 7, 10}));
  EXPECT_FLOAT_EQ(fill.anchorMax.x, 1.0f);
  // Sets 5 of 10, so the fill moves to half of the 400-unit track, 200 pixels, while the list of
  // reports stays at three.
  slider.SetValueWithoutNotify(5);
  EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.5f);
  EXPECT_NEAR(fill.screenRect().width, 200.0f, 1e-3f);
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(UiWidgetTest, AToggleFlipsOnClickAndReportsOnlyChanges) {
  auto& img = MakeImage("Toggle", &canvas->transform(), {0, 0}, {80, 80});
  auto& toggle = img.gameObject().AddComponent<ui::Toggle>();
  auto& check = MakeImage("Check", &img.transform(), {0, 0}, {60, 60});
  toggle.graphic = core::RefTo<ui::Graphic>(&check);
  std::vector<bool> seen;
  toggle.onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  Tap(Screen({0, 0}));
  EXPECT_TRUE(toggle.isOn());
  EXPECT_FLOAT_EQ(check.transitionColor().a, 1.0f);
  toggle.SetIsOn(true);  // no change, no report
  toggle.SetIsOnWithoutNotify(false);
  EXPECT_FLOAT_EQ(check.transitionColor().a, 0.0f);
  toggle.SetIsOn(true);
  Tap(Screen({0, 0}));
  // The first tap reports true. Setting true again and the silent reset add nothing, the later
  // SetIsOn adds true, and the last tap adds false.
  EXPECT_EQ(seen, (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(toggle.isOn());
}

TEST_F(UiWidgetTest, ACanvasGroupMultipliesAlphaIntoEverythingBelow) {
  auto& panel = MakeImage("Panel", &canvas->transform(), {0, 0}, {100, 100});
  panel.color = {1, 1, 1, 0.8f};
  canvas->gameObject().AddComponent<ui::CanvasGroup>().alpha = 0.5f;
  panel.gameObject().AddComponent<ui::CanvasGroup>().alpha = 0.5f;
  Step();
  const auto& list = system().drawList();
  ASSERT_EQ(list.vertices.size(), 4u);
  // Alpha is in the top byte. Both groups apply to the panel's own 0.8: 0.8 x 0.5 x 0.5 = 0.2, and
  // 0.2 x 255 + 0.5 = 51.5 is cut to 51.
  EXPECT_EQ(list.vertices[0].rgba >> 24, static_cast<uint32_t>(0.8f * 0.25f * 255.0f + 0.5f));
}

}  // namespace
}  // namespace ui_test
