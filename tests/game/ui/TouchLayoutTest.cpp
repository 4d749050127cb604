// The touch layout's stored values and its placement rules: bad stored
// values are clamped or dropped with a log line, the designed layout keeps
// every control on the screen and clear of the others at every HUD scale
// and screen shape, the left-handed mirror swaps the sides, and placements
// stay on the screen and off each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/HudArrangement.h"
#include "game/ui/TouchLayout.h"
#include "game/ui/TouchLayoutRules.h"
#include "platform/core/Prefs.h"
#include "tests/support/TestWorld.h"

namespace {

using game::ui::ControlBox;
using game::ui::TouchControl;
using game::ui::TouchLayout;
using game::ui::TouchLayoutRules;
using game::ui::TouchPlacement;
using game::ui::TouchSet;
using platform::Vec2;
using platform::core::Prefs;

// The store tests need only what TestWorld gives them: preferences that can be written, an engine
// that can be restarted and a captured log. The placement rule tests further down are plain
// functions of a layout and a screen size, so they run without the fixture and open their own log
// capture where they read messages.
class TouchLayoutStore : public testing_support::TestWorld {};

TEST_F(TouchLayoutStore, AFreshStoreGivesTheDesignedLayout) {
  const TouchLayout layout = TouchLayout::Stored();
  EXPECT_FLOAT_EQ(layout.hudScale, 1.0f);
  EXPECT_FALSE(layout.leftHanded);
  EXPECT_TRUE(layout.placed.empty());
  // Missing keys are the normal state of a first run, so reading them must give the defaults
  // silently; only values that are present and bad earn a log line.
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(TouchLayoutStore, StoredValuesComeBackAfterARestart) {
  TouchLayout layout;
  layout.hudScale = 1.25f;
  layout.leftHanded = true;
  layout.placed["FootFire"] = TouchPlacement{{0.3f, 0.4f}, 1.5f};
  layout.placed["CarPedal"] = TouchPlacement{{0.9f, 0.2f}, 0.75f};
  layout.Store();
  // Restarting between Store and Stored makes the values come back through the preferences rather
  // than from anything the running engine still holds.
  RestartEngine();
  const TouchLayout back = TouchLayout::Stored();
  EXPECT_FLOAT_EQ(back.hudScale, 1.25f);
  EXPECT_TRUE(back.leftHanded);
  ASSERT_EQ(back.placed.size(), 2u);
  EXPECT_FLOAT_EQ(back.placed.at("FootFire").centre.x, 0.3f);
  EXPECT_FLOAT_EQ(back.placed.at("FootFire").centre.y, 0.4f);
  EXPECT_FLOAT_EQ(back.placed.at("FootFire").scale, 1.5f);
  EXPECT_FLOAT_EQ(back.placed.at("CarPedal").scale, 0.75f);

  // A control put back at its designed place loses its stored values.
  layout.placed.erase("FootFire");
  // Store has to deal with controls that are absent from the map as well. If it wrote just the
  // entries it finds, the old keys of the fire button would survive and the next Stored would put
  // it back at 0.3, 0.4.
  layout.Store();
  EXPECT_FALSE(Prefs::HasKey(TouchLayout::PlacementKey(*TouchLayout::Find("FootFire"), 'X')));
  EXPECT_EQ(TouchLayout::Stored().placed.count("FootFire"), 0u);
}

TEST_F(TouchLayoutStore, BadStoredValuesAreClampedOrDroppedWithALogLine) {
  const TouchControl& fire = *TouchLayout::Find("FootFire");
  const TouchControl& aim = *TouchLayout::Find("FootAim");
  const TouchControl& stick = *TouchLayout::Find("FootJoystick");
  // Each bad value goes under a different key, so one read covers them all and the log checks can
  // still tell which value was refused.
  Prefs::SetFloat(TouchLayout::HudScaleKey, -2.0f);
  // Only 0 and 1 make sense for the flag. A 7 is not taken as true merely because it is nonzero:
  // it reads as right-handed and is logged.
  Prefs::SetInt(TouchLayout::LeftHandedKey, 7);
  Prefs::SetFloat(TouchLayout::PlacementKey(fire, 'X'), -5000.0f);  // far off the screen
  // This half of the placement is good, yet the fire button is still dropped: one coordinate off
  // the screen discards the whole entry.
  Prefs::SetFloat(TouchLayout::PlacementKey(fire, 'Y'), 0.5f);
  Prefs::SetFloat(TouchLayout::PlacementKey(aim, 'X'), 0.5f);
  Prefs::SetFloat(TouchLayout::PlacementKey(aim, 'Y'), 0.5f);
  Prefs::SetFloat(TouchLayout::PlacementKey(aim, 'S'), -3.0f);   // a negative size
  // With no X beside it, the Y cannot place the joystick, so the entry is dropped with the same
  // message as a position off the screen.
  Prefs::SetFloat(TouchLayout::PlacementKey(stick, 'Y'), 0.5f);  // half a placement
  const TouchLayout layout = TouchLayout::Stored();
  // A scale of -2 falls back to the designed 1.0, not to the nearest allowed value, kMinHudScale.
  EXPECT_FLOAT_EQ(layout.hudScale, 1.0f);
  EXPECT_FALSE(layout.leftHanded);
  EXPECT_EQ(layout.placed.count("FootFire"), 0u);
  EXPECT_EQ(layout.placed.count("FootJoystick"), 0u);
  ASSERT_EQ(layout.placed.count("FootAim"), 1u);
  // A bad size costs only the size. The position 0.5, 0.5 was good, so the aim button stays placed
  // there at scale 1.
  EXPECT_FLOAT_EQ(layout.placed.at("FootAim").scale, 1.0f);
  EXPECT_TRUE(log.Contains("\"HUDS\""));
  EXPECT_TRUE(log.Contains("\"LEFTY\""));
  EXPECT_TRUE(log.Contains("\"FootFire\" is not on the screen"));
  EXPECT_TRUE(log.Contains("\"FootJoystick\" is not on the screen"));
  EXPECT_TRUE(log.Contains(TouchLayout::PlacementKey(aim, 'S')));
}

// Screens in reference units at the HUD scales and shapes the game runs at:
// 16:9, a tall 4:3 tablet and a wide 21:9 phone, each from 75 % to 150 %
// (both arrangements), as wide as the scale a narrow screen is allowed.
std::vector<Vec2> Screens() {
  std::vector<Vec2> screens;
  // Three shapes at five scales give fifteen canvases. A larger HUD scale leaves fewer reference
  // units across the same pixels, so the largest scale is where controls come closest to each
  // other.
  for (Vec2 pixels : {Vec2(1920, 1080), Vec2(1024, 768), Vec2(2520, 1080)})
    for (float scale : {TouchLayout::kMinHudScale, 1.0f, 1.2f, 1.3f, TouchLayout::kMaxHudScale})
      screens.push_back(game::ui::HudArrangement::CanvasSize(scale, pixels));
  return screens;
}

TEST(TouchLayoutRulesTest, TheDesignedLayoutKeepsEveryControlOnTheScreenAndClearOfTheOthers) {
  for (const Vec2 screen : Screens())
    for (bool mirrored : {false, true})
      for (TouchSet set : {TouchSet::Foot, TouchSet::Car}) {
        TouchLayout layout;
        layout.leftHanded = mirrored;
        // Nothing is in layout.placed, so Resolve has to return the designed boxes. Any fallback
        // or shift here would mean that the table itself does not fit this screen.
        const auto placed = TouchLayoutRules::Resolve(layout, set, screen);
        for (size_t i = 0; i < placed.size(); ++i) {
          const ControlBox& a = placed[i].box;
          SCOPED_TRACE(std::string(placed[i].control->key) + " on " + std::to_string(screen.x) + " x " +
                       std::to_string(screen.y) + (mirrored ? " mirrored" : ""));
          EXPECT_FALSE(placed[i].placed);
          EXPECT_GE(a.min().x, 0.0f);
          EXPECT_GE(a.min().y, 0.0f);
          EXPECT_LE(a.max().x, screen.x);
          EXPECT_LE(a.max().y, screen.y);
          // Starting at i + 1 visits each pair once, which is enough because OverlapShare gives
          // the same result in either order.
          for (size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_EQ(TouchLayoutRules::OverlapShare(a, placed[j].box), 0.0f) << placed[j].control->key;
          // The fixed widgets are not part of what Resolve returns, so they are compared
          // separately, with the same mirrored flag, so that both sides belong to the same hand.
          for (const game::ui::HudWidget& w : game::ui::HudArrangement::Widgets())
            EXPECT_EQ(TouchLayoutRules::OverlapShare(a, game::ui::HudArrangement::Box(w, screen, mirrored)), 0.0f)
                << w.object;
        }
      }
}

TEST(TouchLayoutRulesTest, TheLeftHandedMirrorSwapsTheSidesAndKeepsLeftSteeringOnTheLeft) {
  const Vec2 screen{1920, 1080};
  struct Case {
    const char* key;
    bool rightHandedOnTheLeft;
  };
  for (const Case& c : {Case{"FootJoystick", true}, Case{"FootFire", false}, Case{"CarPedal", false},
                        Case{"CarBrake", false}, Case{"CarSteerLeft", true}, Case{"CarSteerRight", true}}) {
    const TouchControl& control = *TouchLayout::Find(c.key);
    const ControlBox right = TouchLayoutRules::DesignedBox(control, screen, false);
    const ControlBox left = TouchLayoutRules::DesignedBox(control, screen, true);
    // The joystick's centre, for example, lies 260 units from the left edge, below the middle at
    // 960, so its mirrored centre must lie beyond 960.
    EXPECT_EQ(right.centre.x < screen.x / 2, c.rightHandedOnTheLeft) << c.key;
    EXPECT_EQ(left.centre.x < screen.x / 2, !c.rightHandedOnTheLeft) << c.key;
    EXPECT_FLOAT_EQ(left.centre.y, right.centre.y) << c.key;
  }
  const auto steerLeft = TouchLayoutRules::DesignedBox(*TouchLayout::Find("CarSteerLeft"), screen, true);
  const auto steerRight = TouchLayoutRules::DesignedBox(*TouchLayout::Find("CarSteerRight"), screen, true);
  // Flipping each steer button on its own would also swap their order and leave the left one on
  // the right. The pair has to change sides together and keep its order, unlike the pedal and
  // brake below, whose order does reverse.
  EXPECT_LT(steerLeft.centre.x, steerRight.centre.x);
  const auto pedal = TouchLayoutRules::DesignedBox(*TouchLayout::Find("CarPedal"), screen, true);
  const auto brake = TouchLayoutRules::DesignedBox(*TouchLayout::Find("CarBrake"), screen, true);
  EXPECT_LT(pedal.centre.x, brake.centre.x) << "the pedal is at the outer edge on both hands";
}

TEST(TouchLayoutRulesTest, APlacementIsAShareOfTheScreenWrittenRightHanded) {
  const TouchControl& fire = *TouchLayout::Find("FootFire");
  const TouchPlacement p{{0.25f, 0.5f}, 1.2f};
  for (const Vec2 screen : {Vec2(1920, 1080), Vec2(1440, 1080), Vec2(1280, 720)})
    for (bool mirrored : {false, true}) {
      const ControlBox box = TouchLayoutRules::PlacedBox(fire, p, screen, mirrored);
      // On the 1920 wide screen a share of 0.25 is 480 units, and mirrored it is 1440. The
      // position follows the screen while the size stays 250 * 1.2 = 300 units on each of them.
      EXPECT_FLOAT_EQ(box.centre.x, (mirrored ? 0.75f : 0.25f) * screen.x);
      EXPECT_FLOAT_EQ(box.centre.y, 0.5f * screen.y);
      EXPECT_FLOAT_EQ(box.size.x, 250.0f * 1.2f);
      // PlacementOf undoes the mirror too: the box at 1440 comes back as 0.25, not 0.75. A
      // placement therefore reads the same for both hands, and switching hands needs no rewriting
      // of it.
      const TouchPlacement back = TouchLayoutRules::PlacementOf(fire, box, screen, mirrored);
      EXPECT_NEAR(back.centre.x, 0.25f, 1e-5f);
      EXPECT_NEAR(back.centre.y, 0.5f, 1e-5f);
      EXPECT_NEAR(back.scale, 1.2f, 1e-5f);
    }
}

TEST(TouchLayoutRulesTest, PlacementsStayOnTheScreenAndOffEachOther) {
  const Vec2 screen{1920, 1080};
  TouchLayout layout;
  // At the very edge: kept whole on the screen.
  layout.placed["FootFire"] = TouchPlacement{{0.5f, 1.0f}, 1.5f};
  // Right over the joystick's designed place: back to its own.
  const ControlBox stick = TouchLayoutRules::DesignedBox(*TouchLayout::Find("FootJoystick"), screen, false);
  // Dividing the centre by the screen turns units into the share a placement holds. The box was
  // taken right-handed, so no flip is needed.
  layout.placed["FootAim"] = TouchPlacement{stick.centre / screen, 1.0f};
  testing_support::TempDir unused;
  // The capture has to exist before Resolve runs, because that is when a refused placement is
  // logged.
  platform::core::LogCapture log;
  const auto placed = TouchLayoutRules::Resolve(layout, TouchSet::Foot, screen);
  // Resolve returns the whole foot set, including the controls that have no entry in the layout.
  ASSERT_EQ(placed.size(), 5u);
  for (const auto& p : placed) {
    if (std::string(p.control->key) == "FootFire") {
      EXPECT_TRUE(p.placed);
      EXPECT_FLOAT_EQ(p.box.centre.x, screen.x * 0.5f);
      // A centre at share 1.0 would leave the upper half of the button off the screen, so the box
      // is pushed down until its top edge meets the screen's. The x share of 0.5 already fits and
      // stays at 960.
      EXPECT_FLOAT_EQ(p.box.max().y, screen.y);
      EXPECT_FLOAT_EQ(p.box.size.x, 375.0f);
    }
    if (std::string(p.control->key) == "FootAim") {
      EXPECT_FALSE(p.placed);
      const ControlBox designed = TouchLayoutRules::DesignedBox(*p.control, screen, false);
      EXPECT_EQ(p.box.centre, designed.centre);
    }
  }
  EXPECT_TRUE(log.Contains("\"FootAim\" covers another control"));
}

TEST(TouchLayoutRulesTest, APlacementOverAFixedWidgetGoesBackAndTakesWhatItsDesignedPlaceMeetsWithIt) {
  const Vec2 screen{1920, 1080};
  const ControlBox map = game::ui::HudArrangement::Box(*game::ui::HudArrangement::Find("MapButton"), screen, false);
  const ControlBox aim = TouchLayoutRules::DesignedBox(*TouchLayout::Find("FootAim"), screen, false);
  TouchLayout layout;
  layout.placed["FootAim"] = TouchPlacement{map.centre / screen, 1.0f};   // over the map button
  // At half size this button fits where the aim button was designed, and that spot looks free
  // while the aim button is placed elsewhere. Once the aim button is sent back there the two meet,
  // so one pass over the placements as stored would not be enough.
  layout.placed["FootFire"] = TouchPlacement{aim.centre / screen, 0.5f};  // where the aim button was
  layout.placed["FootJoystick"] = TouchPlacement{{0.3f, 0.5f}, 1.0f};     // somewhere free
  testing_support::TempDir unused;
  platform::core::LogCapture log;
  const auto placed = TouchLayoutRules::Resolve(layout, TouchSet::Foot, screen);
  ASSERT_EQ(placed.size(), 5u);
  for (const auto& p : placed) {
    SCOPED_TRACE(p.control->key);
    // Only the joystick keeps its placement, centred at 576, 540; the other two end at their
    // designed places, and the untouched controls were never placed.
    EXPECT_EQ(p.placed, std::string(p.control->key) == "FootJoystick");
    for (const auto& q : placed)
      if (&p != &q) {
        EXPECT_EQ(TouchLayoutRules::OverlapShare(p.box, q.box), 0.0f) << q.control->key;
      }
  }
  EXPECT_TRUE(log.Contains("\"FootAim\" covers another control"));
  EXPECT_TRUE(log.Contains("\"FootFire\" covers another control"));
  // The quoted key must not appear at all, so a placement that is kept causes no message.
  EXPECT_FALSE(log.Contains("\"FootJoystick\""));
}

TEST(TouchLayoutRulesTest, OverlapIsSharedAreaOverTheSmallerBox) {
  struct Case {
    ControlBox a, b;
    float share;
  };
  // Boxes are given as centre and size, so the first spans -50 to 50. In the half case 50 x 100 of
  // 10000 is shared; in the corner case 75 x 75 = 5625 of 10000. The inner box of the fourth case
  // gives 1 because the smaller area divides; the larger would give 0.0625.
  const Case cases[] = {
      {{{0, 0}, {100, 100}}, {{200, 0}, {100, 100}}, 0.0f},     // apart
      {{{0, 0}, {100, 100}}, {{100, 0}, {100, 100}}, 0.0f},     // touching edges
      {{{0, 0}, {100, 100}}, {{50, 0}, {100, 100}}, 0.5f},      // half
      {{{0, 0}, {400, 400}}, {{10, 10}, {100, 100}}, 1.0f},     // one inside the other
      {{{0, 0}, {100, 100}}, {{25, 25}, {100, 100}}, 0.5625f},  // a corner each way
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(TouchLayoutRules::OverlapShare(c.a, c.b), c.share);
    EXPECT_FLOAT_EQ(TouchLayoutRules::OverlapShare(c.b, c.a), c.share);
  }
  // These checks pick rows by index, so a row added to the table belongs at its end. They cover
  // shares of 0, 0.5 and 1, and do not fix where between 0 and 0.5 crowding begins.
  EXPECT_FALSE(TouchLayoutRules::Crowds(cases[0].a, {cases[0].b}));
  EXPECT_FALSE(TouchLayoutRules::Crowds(cases[1].a, {cases[1].b})) << "touching is not covering";
  EXPECT_TRUE(TouchLayoutRules::Crowds(cases[2].a, {cases[2].b}));
  EXPECT_TRUE(TouchLayoutRules::Crowds(cases[3].a, {cases[3].b}));
}

}  // namespace
