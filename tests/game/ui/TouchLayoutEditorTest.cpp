// The touch layout editor of the settings panel, in the real menu scene with
// fingers fed through the UI system: reached from the controls page, a
// stand-in dragged by a finger lands where it was put and is stored when the
// finger lifts, stops at the screen's edge, is refused over another
// control and under the tool bar, and the size, HUD scale, hand and reset are stored at once.
#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "game/ui/MenuUI.h"
#include "game/ui/TouchLayout.h"
#include "game/ui/TouchLayoutEditor.h"
#include "game/ui/TouchLayoutRules.h"
#include "game/ui/TouchLayoutView.h"
#include "game/world/SceneIndices.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/Host.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace platform;
using namespace platform::core;
using game::ui::TouchLayout;
using game::ui::TouchLayoutEditor;
using game::ui::TouchLayoutRules;
using game::ui::TouchSet;

constexpr int kWidth = 1280, kHeight = 720;  // the window before the menu applies the stored size
constexpr int kFinger = 3;

class TouchLayoutEditing : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    engine().device().screenWidth = kWidth;
    engine().device().screenHeight = kHeight;
    host::Host::Current().Install(std::make_unique<host::DesktopHost>(engine(), host::DesktopHostSettings{}));
    content::RegisterContent(engine());
    engine().LoadScene(0);
    double start = Time::unscaledTime();
    while (engine().activeSceneIndex() != game::world::kMenuScene && Time::unscaledTime() - start < 10.0) Step();
    ASSERT_EQ(engine().activeSceneIndex(), game::world::kMenuScene);
    Step(3);
    Press("SettingsButton");
    StepSeconds(0.5);
    Press("ControlsTab");
    Press("TouchLayoutButton");
    editor = engine().FindObjectOfType<TouchLayoutEditor>(true);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isOpen());
  }
  void Press(const char* name) {
    GameObject* o = engine().Find(name);
    ASSERT_NE(o, nullptr) << name;
    auto* b = o->GetComponent<ui::Button>();
    ASSERT_NE(b, nullptr) << name;
    b->Press();
    Step(2);
  }
  ui::RectTransform* StandIn(const char* key) {
    GameObject* o = editor->view->ControlObject(*TouchLayout::Find(key));
    return o ? o->GetComponent<ui::RectTransform>() : nullptr;
  }
  Vec2 Centre(const char* key) { return StandIn(key)->screenRect().center(); }
  Vec2 Screen() {
    return {static_cast<float>(engine().device().screenWidth), static_cast<float>(engine().device().screenHeight)};
  }
  // A finger pressed on the stand-in's centre, moved to `to` in steps, lifted.
  void DragTo(const char* key, Vec2 to) {
    auto& ui = engine().System<ui::UiSystem>();
    const Vec2 from = Centre(key);
    ui.PointerDown(kFinger, from);
    Step();
    for (int i = 1; i <= 8; ++i) {
      ui.PointerMove(kFinger, from + (to - from) * (static_cast<float>(i) / 8.0f));
      Step();
    }
    ui.PointerUp(kFinger, to);
    Step();
  }
  TouchLayoutEditor* editor = nullptr;
};

TEST_F(TouchLayoutEditing, AStandInDraggedByAFingerIsStoredWhereItWasPut) {
  EXPECT_EQ(editor->shownSet(), TouchSet::Foot);
  const Vec2 target = Screen() * Vec2(0.5f, 0.55f);
  DragTo("FootFire", target);
  EXPECT_NEAR(Centre("FootFire").x, target.x, 1.0f);
  EXPECT_NEAR(Centre("FootFire").y, target.y, 1.0f);
  ASSERT_EQ(TouchLayout::Stored().placed.count("FootFire"), 1u) << "stored when the finger lifts";
  const auto placed = TouchLayout::Stored().placed.at("FootFire");
  EXPECT_NEAR(placed.centre.x, 0.5f, 0.002f);
  EXPECT_NEAR(placed.centre.y, 0.45f, 0.002f) << "a share of the screen from the bottom";
}

TEST_F(TouchLayoutEditing, ADragStopsAtTheScreenEdgeAndIsRefusedOverAnotherControl) {
  DragTo("FootAim", {-3000.0f, Screen().y * 0.5f});  // far past the left edge
  const ui::Rect aim = StandIn("FootAim")->screenRect();
  EXPECT_NEAR(aim.xMin(), 0.0f, 1.0f);
  EXPECT_NEAR(aim.center().y, Screen().y * 0.5f, 1.0f);

  const Vec2 fireBefore = Centre("FootFire");
  DragTo("FootFire", Centre("FootJoystick"));
  const ui::Rect fire = StandIn("FootFire")->screenRect();
  const ui::Rect stick = StandIn("FootJoystick")->screenRect();
  const game::ui::ControlBox a{fire.center(), fire.size()}, b{stick.center(), stick.size()};
  EXPECT_EQ(TouchLayoutRules::OverlapShare(a, b), 0.0f);
  EXPECT_NE(Centre("FootFire"), fireBefore) << "it went as far as it was allowed";

  // Never under the tool bar, where it could not be taken again.
  DragTo("FootLookBack", {Screen().x * 0.5f, 0.0f});
  const ui::Rect bar = engine().Find("TouchLayoutTools")->GetComponent<ui::RectTransform>()->screenRect();
  EXPECT_GE(StandIn("FootLookBack")->screenRect().yMin(), bar.yMax() - 0.5f);
}

// Two fingers: the first holds a stand-in, the second goes down anywhere
// (here on the backdrop) and spreads; the size follows the fingers'
// distance, the control stays put, and the size is stored when they lift.
TEST_F(TouchLayoutEditing, APinchSizesTheHeldStandIn) {
  auto& ui = engine().System<ui::UiSystem>();
  const Vec2 centre = Centre("FootJoystick");
  const float designedWidth = StandIn("FootJoystick")->screenRect().width;
  constexpr int kSecond = kFinger + 1;
  ui.PointerDown(kFinger, centre);
  Step();
  const Vec2 second = centre + Vec2(0.0f, -200.0f);  // above it, on the backdrop
  ui.PointerDown(kSecond, second);
  Step();
  for (int i = 1; i <= 4; ++i) {
    ui.PointerMove(kSecond, second + Vec2(0.0f, -25.0f * static_cast<float>(i)));  // to 300 px apart
    Step();
  }
  EXPECT_NEAR(StandIn("FootJoystick")->screenRect().width, designedWidth * 1.5f, 1.0f) << "spread by half";
  EXPECT_NEAR(Centre("FootJoystick").x, centre.x, 1.0f) << "it stays where it is";
  EXPECT_NEAR(Centre("FootJoystick").y, centre.y, 1.0f);
  EXPECT_EQ(TouchLayout::Stored().placed.count("FootJoystick"), 0u) << "stored when the fingers lift";
  ui.PointerUp(kSecond, second + Vec2(0.0f, -100.0f));
  Step();
  ui.PointerUp(kFinger, centre);
  Step();
  ASSERT_EQ(TouchLayout::Stored().placed.count("FootJoystick"), 1u);
  EXPECT_NEAR(TouchLayout::Stored().placed.at("FootJoystick").scale, 1.5f, 0.01f);

  // Pinched together past the smallest size: held to it.
  ui.PointerDown(kFinger, centre);
  Step();
  ui.PointerDown(kSecond, centre + Vec2(0.0f, -300.0f));
  Step();
  ui.PointerMove(kSecond, centre + Vec2(0.0f, -20.0f));
  Step();
  ui.PointerUp(kSecond, centre + Vec2(0.0f, -20.0f));
  ui.PointerUp(kFinger, centre);
  Step();
  EXPECT_NEAR(TouchLayout::Stored().placed.at("FootJoystick").scale, TouchLayout::kMinControlScale, 0.01f);
}

TEST_F(TouchLayoutEditing, SizeHudScaleHandAndResetAreStoredAtOnce) {
  Press("EditCarButton");
  EXPECT_EQ(editor->shownSet(), TouchSet::Car);
  EXPECT_FALSE(StandIn("FootFire")->gameObject().activeInHierarchy());
  EXPECT_TRUE(StandIn("CarPedal")->gameObject().activeInHierarchy());
  editor->Select("CarBoost");
  auto* size = engine().Find("ControlSizeSlider")->GetComponent<ui::Slider>();
  auto* scale = engine().Find("HudScaleSlider")->GetComponent<ui::Slider>();
  auto* hand = engine().Find("LeftHandedToggle")->GetComponent<ui::Toggle>();
  const float boostWidth = StandIn("CarBoost")->screenRect().width;
  size->SetValue(0.6f);
  EXPECT_NEAR(StandIn("CarBoost")->screenRect().width, boostWidth * 0.6f, 1.0f);
  EXPECT_FLOAT_EQ(TouchLayout::Stored().placed.at("CarBoost").scale, 0.6f);
  // Grown over the pedal below it: refused, the slider goes back.
  size->SetValue(2.0f);
  EXPECT_FLOAT_EQ(TouchLayout::Stored().placed.at("CarBoost").scale, 0.6f);
  EXPECT_FLOAT_EQ(size->value(), 0.6f);

  scale->SetValue(1.2f);
  EXPECT_FLOAT_EQ(TouchLayout::Stored().hudScale, 1.2f);
  hand->SetIsOn(true);
  EXPECT_TRUE(TouchLayout::Stored().leftHanded);
  EXPECT_LT(Centre("CarPedal").x, Screen().x * 0.2f) << "the pedal goes left at once";

  Press("LayoutResetButton");
  const TouchLayout reset = TouchLayout::Stored();
  EXPECT_FLOAT_EQ(reset.hudScale, 1.0f);
  EXPECT_FALSE(reset.leftHanded);
  EXPECT_TRUE(reset.placed.empty());
  EXPECT_FALSE(hand->isOn());
  EXPECT_FLOAT_EQ(scale->value(), 1.0f);

  Press("LayoutDoneButton");
  EXPECT_FALSE(editor->isOpen());
}

// The tool bar fits the narrowest screen shape (4:3) and the stand-ins
// follow a window size change.
TEST_F(TouchLayoutEditing, TheToolBarFitsA43ScreenAndTheStandInsFollowTheWindow) {
  engine().device().screenWidth = 1024;
  engine().device().screenHeight = 768;
  Step(2);
  const ui::Rect bar = engine().Find("TouchLayoutTools")->GetComponent<ui::RectTransform>()->screenRect();
  EXPECT_GE(bar.xMin(), 0.0f);
  EXPECT_LE(bar.xMax(), 1024.0f);
  const ui::Rect stick = StandIn("FootJoystick")->screenRect();
  EXPECT_NEAR(stick.center().x, 260.0f * 768.0f / 1080.0f, 1.0f) << "the designed distance to the corner";
  EXPECT_NEAR(stick.center().y, 768.0f - 260.0f * 768.0f / 1080.0f, 1.0f);
}

TEST_F(TouchLayoutEditing, EscapeClosesTheEditorBeforeTheSettings) {
  engine().System<input::InputSystem>().UseScripted().TapKey(input::KeyCode::Escape);
  Step(2);
  EXPECT_FALSE(editor->isOpen());
  auto* menu = engine().FindObjectOfType<game::ui::MenuUI>(true);
  ASSERT_TRUE(menu && menu->animator());
  EXPECT_TRUE(menu->animator()->GetBool("ShowSettings")) << "the settings stay open";
}

}  // namespace
