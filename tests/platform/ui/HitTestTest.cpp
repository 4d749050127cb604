/*
 * Sends presses, moves and releases to overlapping widgets and checks which of them receives the
 * events and in what order. The fixture places two images on a canvas, each with a recorder that
 * appends entries such as "A:Click" to one shared list, and Clicked searches that list. Tap makes
 * a whole press. The tests that call the pointer functions directly give each pointer an id and
 * run a Step before they read the list. Tests that tap more than once clear the list where old
 * entries would blur the result.
 */
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "tests/platform/ui/UiTestKit.h"

namespace ui_test {
namespace {

// Two overlapping buttons: A at x -100..100, B above it at x 0..200.
class UiHitTest : public UiTest {
 protected:
  UiHitTest() {
    canvas = &MakeCanvas();
    a = &Recorded("A", {0, 0});
    b = &Recorded("B", {100, 0});
  }
  ui::Image& Recorded(const std::string& name, Vec2 position, core::Transform* parent = nullptr) {
    auto& img = MakeImage(name, parent ? parent : &canvas->transform(), position, {200, 200});
    // The recorder keeps a pointer to the fixture's list, so tests empty that list between taps
    // and do not replace it.
    img.gameObject().AddComponent<PointerRecorder>().log = &events;
    return img;
  }
  bool Clicked(const std::string& name) const {
    for (auto& e : events)
      if (e == name + ":Click") return true;
    return false;
  }
  ui::Canvas* canvas = nullptr;
  ui::Image* a = nullptr;
  ui::Image* b = nullptr;
  std::vector<std::string> events;
  // x 50 lies in both buttons and x -50 in A alone. These initialisers run before the constructor
  // body, so Screen is called here before the canvas exists.
  const Vec2 kOverlap = Screen({50, 0});
  const Vec2 kOnlyA = Screen({-50, 0});
};

TEST_F(UiHitTest, TheLastDrawnWidgetUnderThePointerGetsThePress) {
  Tap(kOverlap);
  EXPECT_TRUE(Clicked("B"));
  EXPECT_FALSE(Clicked("A"));
  events.clear();
  Tap(kOnlyA);
  EXPECT_TRUE(Clicked("A"));
  EXPECT_FALSE(Clicked("B"));
}

TEST_F(UiHitTest, ATouchSeesEnterDownUpClickExitInOrder) {
  Tap(kOverlap, 3);
  std::vector<std::string> expected{"B:Enter", "B:Down", "B:Up", "B:Click", "B:Exit"};
  EXPECT_EQ(events, expected);
}

TEST_F(UiHitTest, TheMouseHoversAndLeaves) {
  system().PointerMove(ui::UiSystem::kMousePointer, kOnlyA);
  system().PointerMove(ui::UiSystem::kMousePointer, kOverlap);
  // Three moves come before a single Step, and the enter and exit of each widget must still be
  // reported. The last point is past B's right edge at 200.
  system().PointerMove(ui::UiSystem::kMousePointer, Screen({500, 300}));
  Step();
  std::vector<std::string> expected{"A:Enter", "A:Exit", "B:Enter", "B:Exit"};
  EXPECT_EQ(events, expected);
}

TEST_F(UiHitTest, AGroupThatDoesNotBlockLetsThePointerThrough) {
  b->gameObject().AddComponent<ui::CanvasGroup>().blocksRaycasts = false;
  Tap(kOverlap);
  EXPECT_TRUE(Clicked("A"));
  EXPECT_FALSE(Clicked("B"));
}

TEST_F(UiHitTest, AGroupFadedOutIsNotHit) {
  b->gameObject().AddComponent<ui::CanvasGroup>().alpha = 0.0f;
  Tap(kOverlap);
  EXPECT_TRUE(Clicked("A"));
}

TEST_F(UiHitTest, APanelWithoutHandlersSwallowsThePointerUnlessItIsNoTarget) {
  // Made last, the panel lies on top of both buttons. It has no handler, yet A below it gets
  // nothing.
  auto& panel = MakeImage("Panel", &canvas->transform(), {0, 0}, {1000, 1000});
  Tap(kOnlyA);
  EXPECT_TRUE(events.empty());
  system().PointerDown(7, kOnlyA);
  EXPECT_TRUE(system().IsPointerOverUi(7));
  system().PointerUp(7, kOnlyA);
  Step();
  panel.raycastTarget = false;
  Tap(kOnlyA);
  EXPECT_TRUE(Clicked("A"));
}

TEST_F(UiHitTest, ALaterSortOrderIsOnTopWhateverTheCreationOrder) {
  // This canvas is made after the fixture's, so creation order alone would put it on top. Its
  // image covers x -100 to 0, which includes the tapped point.
  auto& low = MakeCanvas("Low", -5);
  auto& img = MakeImage("Under", &low.transform(), {-50, 0}, {100, 100});
  img.gameObject().AddComponent<PointerRecorder>().log = &events;
  Tap(kOnlyA);
  EXPECT_TRUE(Clicked("A"));
  EXPECT_FALSE(Clicked("Under"));
  low.sortOrder = 5;
  events.clear();
  Tap(kOnlyA);
  EXPECT_TRUE(Clicked("Under"));
}

TEST_F(UiHitTest, PressesBubbleUpToTheNearestHandlerAndReleasingElsewhereDoesNotClick) {
  // The icon has no recorder of its own, so a press on it goes up to its parent A.
  auto& icon = MakeImage("Icon", &a->transform(), {-50, 0}, {40, 40});
  system().PointerDown(0, Screen({-50, 0}));
  system().PointerUp(0, Screen({-50, 0}));
  // The second press leaves A before its release. A still gets the drag and the release, after its
  // exit, but no click.
  system().PointerDown(1, kOnlyA);
  system().PointerMove(1, Screen({800, 400}));
  system().PointerUp(1, Screen({800, 400}));
  Step();
  EXPECT_TRUE(icon.raycastTarget);
  std::vector<std::string> expected{"A:Enter", "A:Down", "A:Up",   "A:Click", "A:Exit",
                                    "A:Enter", "A:Down", "A:Exit", "A:Drag",  "A:Up"};
  EXPECT_EQ(events, expected);
}

TEST_F(UiHitTest, ACancelledPressReleasesWithoutAClick) {
  system().PointerDown(5, kOnlyA);
  // The press still ends with an Up, so a widget that reacted to the Down can let go.
  system().PointerCancel(5);
  Step();
  std::vector<std::string> expected{"A:Enter", "A:Down", "A:Up", "A:Exit"};
  EXPECT_EQ(events, expected);
  EXPECT_FALSE(system().IsPointerOverUi(5));
}

TEST_F(UiHitTest, AMaskClipsWhatLiesOutsideIt) {
  // The window covers x -650 to -550, while the child is 200 wide and reaches from -700 to -500. A
  // tap at -680 is therefore on the child but clipped.
  auto& window = MakeRect("Window", &canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {-600, 0}, {100, 100});
  window.gameObject().AddComponent<ui::RectMask>();
  auto& inside = Recorded("Inside", {0, 0}, &window.transform());
  (void)inside;
  Tap(Screen({-600, 0}));
  EXPECT_TRUE(Clicked("Inside"));
  events.clear();
  Tap(Screen({-680, 0}));  // on the child's picture but outside the window
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(system().IsScreenPointOverUi(Screen({-680, 0})));
}

TEST_F(UiHitTest, InactiveAndDisabledWidgetsAreNotHit) {
  b->gameObject().SetActive(false);
  Tap(kOverlap);
  EXPECT_TRUE(Clicked("A"));
  events.clear();
  // Only the image is disabled here. Its object and the recorder stay active, but without the
  // image there is nothing to hit.
  a->SetEnabled(false);
  Tap(kOverlap);
  EXPECT_TRUE(events.empty());
}

TEST_F(UiHitTest, IsPointerOverUiFollowsAPressThatBeganOnAWidget) {
  // x 700 is outside both buttons, so this press begins on no widget. The later press is moved to
  // the same spot and still counts as over the UI until its release.
  system().PointerDown(2, Screen({700, 0}));
  EXPECT_FALSE(system().IsPointerOverUi(2));
  system().PointerUp(2, Screen({700, 0}));
  Step();
  system().PointerDown(4, kOnlyA);
  Step();
  system().PointerMove(4, Screen({700, 0}));
  Step();
  EXPECT_TRUE(system().IsPointerOverUi(4));  // the drag began on a widget
  system().PointerUp(4, Screen({700, 0}));
  Step();
  EXPECT_FALSE(system().IsPointerOverUi(4));
}

}  // namespace
}  // namespace ui_test
