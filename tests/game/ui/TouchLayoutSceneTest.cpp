// The city's display laid out by the stored touch layout, headless: every
// control is found and put where the layout's table says, the left-handed
// mirror moves the joystick right and fire left (and the look area with
// them), moved controls sit at their share of the screen through window size
// changes, a control stored off the screen keeps its designed place, the HUD
// scale grows the display and the weapon canvas together, and the weapon
// icon stays beside the weapon switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "game/player/Look.h"
#include "game/ui/MyPlayerPrefs.h"
#include "game/ui/TouchLayout.h"
#include "game/ui/TouchLayoutRules.h"
#include "game/ui/TouchLayoutView.h"
#include "game/ui/UIManager.h"
#include "game/vehicles/DrivingSettings.h"
#include "game/world/ProgressManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace platform;
using namespace platform::core;
using game::ui::TouchControl;
using game::ui::TouchLayout;
using game::ui::TouchLayoutRules;
using game::ui::TouchLayoutView;

constexpr int kWidth = 1280, kHeight = 720;

class TouchLayoutScene : public testing_support::TestWorld {
 protected:
  void Enter(const TouchLayout& layout) {
    layout.Store();
    EnterWithStoredLayout();
  }
  // Enters the city with whatever layout the store holds.
  void EnterWithStoredLayout() {
    Prefs::SetInt(game::ui::MyPlayerPrefs::SessionCount, 1);  // not the first entry
    engine().device().screenWidth = kWidth;
    engine().device().screenHeight = kHeight;
    content::RegisterContent(engine());
    auto& boot = GameObject::Create("Boot");
    boot.AddComponent<game::world::ProgressManager>();
    engine().KeepAcrossLoads(boot);
    engine().LoadScene(3);
    Step(5);
    view = engine().FindObjectOfType<TouchLayoutView>(true);
  }
  ui::RectTransform* Rect(const char* key) {
    const TouchControl* control = TouchLayout::Find(key);
    GameObject* o = view && control ? view->ControlObject(*control) : nullptr;
    return o ? o->GetComponent<ui::RectTransform>() : nullptr;
  }
  // A control's centre as a share of the screen (x right, y up).
  Vec2 Share(const char* key) {
    auto* rt = Rect(key);
    if (!rt) return Vec2(-1.0f);
    const ui::Rect r = rt->screenRect();
    const Vec2 screen(static_cast<float>(engine().device().screenWidth),
                      static_cast<float>(engine().device().screenHeight));
    return {r.center().x / screen.x, 1.0f - r.center().y / screen.y};
  }

  TouchLayoutView* view = nullptr;
};

TEST_F(TouchLayoutScene, EveryControlIsFoundAndSitsWhereTheLayoutTableSays) {
  game::vehicles::DrivingSettings driving;
  driving.tiltSteering = false;  // the steer buttons show
  driving.Store();
  Enter(TouchLayout{});
  ASSERT_NE(view, nullptr);
  for (const TouchControl& c : TouchLayout::Controls()) {
    SCOPED_TRACE(c.key);
    GameObject* o = view->ControlObject(c);
    ASSERT_NE(o, nullptr);
    auto* rt = o->GetComponent<ui::RectTransform>();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->anchorMin, c.anchor);
    EXPECT_EQ(rt->pivot, c.pivot);
    EXPECT_EQ(rt->anchoredPosition, c.position);
    EXPECT_EQ(rt->sizeDelta, c.size);
  }
  for (const char* steer : {"CarSteerLeft", "CarSteerRight"})
    EXPECT_TRUE(view->ControlObject(*TouchLayout::Find(steer))->activeSelf()) << steer;
}

TEST_F(TouchLayoutScene, LeftHandedPutsTheJoystickRightAndFireLeftAndLooksOnTheLeft) {
  TouchLayout layout;
  layout.leftHanded = true;
  Enter(layout);
  ASSERT_NE(view, nullptr);
  EXPECT_GT(Share("FootJoystick").x, 0.75f);
  EXPECT_LT(Share("FootFire").x, 0.25f);
  EXPECT_LT(Share("FootWeapons").x, 0.5f);
  EXPECT_LT(Share("CarPedal").x, 0.1f);
  EXPECT_GT(Share("CarSteerLeft").x, 0.5f);
  EXPECT_LT(Share("CarSteerLeft").x, Share("CarSteerRight").x);
  auto* look = engine().FindObjectOfType<game::player::Look>(true);
  ASSERT_NE(look, nullptr);
  EXPECT_TRUE(look->leftHanded);
}

TEST_F(TouchLayoutScene, MovedControlsKeepTheirShareOfTheScreenWhenTheWindowChanges) {
  TouchLayout layout;
  layout.placed["FootFire"] = {{0.45f, 0.55f}, 1.2f};  // clear of the others on every shape
  layout.placed["CarBoost"] = {{0.3f, 0.7f}, 0.5f};
  Enter(layout);
  ASSERT_NE(view, nullptr);
  for (Vec2 size : {Vec2(kWidth, kHeight), Vec2(1024, 768), Vec2(2400, 1080)}) {
    engine().device().screenWidth = static_cast<int>(size.x);
    engine().device().screenHeight = static_cast<int>(size.y);
    Step(2);
    SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
    EXPECT_NEAR(Share("FootFire").x, 0.45f, 0.002f);
    EXPECT_NEAR(Share("FootFire").y, 0.55f, 0.002f);
    EXPECT_NEAR(Share("CarBoost").x, 0.3f, 0.002f);
    // 1.2 times the designed 250 units, at the canvas's scale.
    const float unitsToPixels = size.y / 1080.0f;
    EXPECT_NEAR(Rect("FootFire")->screenRect().width, 300.0f * unitsToPixels, 1.0f);
    // The designed joystick keeps its distance to the bottom left corner.
    EXPECT_NEAR(Rect("FootJoystick")->screenRect().center().x, 260.0f * unitsToPixels, 1.0f);
  }
}

TEST_F(TouchLayoutScene, AControlStoredFarOffTheScreenKeepsItsDesignedPlace) {
  const TouchControl& fire = *TouchLayout::Find("FootFire");
  Prefs::SetFloat(TouchLayout::PlacementKey(fire, 'X'), -5000.0f);
  Prefs::SetFloat(TouchLayout::PlacementKey(fire, 'Y'), -5000.0f);
  Prefs::SetFloat(TouchLayout::PlacementKey(fire, 'S'), -1.0f);
  Prefs::SetFloat(TouchLayout::HudScaleKey, 9999.0f);
  Prefs::Save();
  EnterWithStoredLayout();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Rect("FootFire")->anchoredPosition, fire.position);
  const ui::Rect r = Rect("FootFire")->screenRect();
  EXPECT_GE(r.xMin(), 0.0f);
  EXPECT_LE(r.xMax(), static_cast<float>(kWidth));
  EXPECT_FLOAT_EQ(view->layout().hudScale, 1.0f);
  EXPECT_TRUE(log.Contains("\"FootFire\" is not on the screen"));
  EXPECT_TRUE(log.Contains("\"HUDS\""));
}

TEST_F(TouchLayoutScene, TheHudScaleGrowsTheDisplayAndTheWeaponIconStaysBesideTheSwitch) {
  TouchLayout layout;
  layout.hudScale = TouchLayout::kMaxHudScale;
  layout.placed["FootWeapons"] = {{0.6f, 0.5f}, 1.0f};  // above the fire button, clear of the menu row
  Enter(layout);
  ASSERT_NE(view, nullptr);
  const float pixelsPerUnit = kHeight / 1080.0f * TouchLayout::kMaxHudScale;
  EXPECT_NEAR(Rect("FootJoystick")->screenRect().width, 320.0f * pixelsPerUnit, 1.0f);
  GameObject* health = engine().Find("HealthFrame");
  ASSERT_NE(health, nullptr);
  EXPECT_NEAR(health->GetComponent<ui::RectTransform>()->screenRect().width, 420.0f * pixelsPerUnit, 1.0f);
  GameObject* weapons = engine().Find("WeaponCanvas");
  ASSERT_NE(weapons, nullptr);
  EXPECT_NEAR(weapons->GetComponent<ui::Canvas>()->scaleFactor(), pixelsPerUnit, 1e-4f);
  GameObject* icon = engine().Find("WeaponIcon0");
  ASSERT_NE(icon, nullptr);
  const ui::Rect iconRect = icon->GetComponent<ui::RectTransform>()->screenRect();
  const ui::Rect switchRect = Rect("FootWeapons")->screenRect();
  EXPECT_NEAR(iconRect.center().y, switchRect.center().y, 1.0f);
  EXPECT_NEAR(switchRect.xMin() - iconRect.center().x, 67.0f * pixelsPerUnit, 1.0f) << "on its left";
  // Moved to the left half, the icon goes to the switch's right.
  TouchLayout left = view->layout();
  left.placed["FootWeapons"] = {{0.47f, 0.5f}, 1.0f};
  view->Apply(left);
  const ui::Rect movedIcon = icon->GetComponent<ui::RectTransform>()->screenRect();
  const ui::Rect movedSwitch = Rect("FootWeapons")->screenRect();
  EXPECT_NEAR(movedIcon.center().x - movedSwitch.xMax(), 67.0f * pixelsPerUnit, 1.0f) << "on its right";
}

// The display's shown pieces (its pictures and buttons, and each control of
// a set) in screen pixels: the direct children of the HUD canvas, and of the
// full-screen holders among them (the control sets, the driving pad).
void Pieces(platform::core::Transform& parent, std::vector<std::pair<std::string, ui::Rect>>& out, int depth) {
  for (platform::core::Transform* child : parent.children()) {
    GameObject& o = child->gameObject();
    if (!o.activeInHierarchy()) continue;
    auto* rt = o.GetComponent<ui::RectTransform>();
    if (!rt) continue;
    if (rt->anchorMin != rt->anchorMax) {  // a full-screen holder or overlay
      if (depth < 2 && !o.GetComponent<ui::Image>()) Pieces(*child, out, depth + 1);
      continue;
    }
    auto* image = o.GetComponent<ui::Image>();
    if (!image || o.GetComponent<ui::Label>()) continue;
    out.emplace_back(o.name(), rt->screenRect());
  }
}

// On the smallest window, in each shape a phone or tablet has, at the
// smallest, the designed and the largest HUD scale, walking and driving:
// every shown piece of the display lies on the screen and clear of the
// others (the pickup and drive buttons, shown only when they apply, are not
// shown here).
TEST_F(TouchLayoutScene, AtEveryHudScaleTheShownDisplayStaysOnTheScreenAndClearOfItself) {
  game::vehicles::DrivingSettings driving;
  driving.tiltSteering = false;  // the steer buttons show too
  driving.Store();
  Enter(TouchLayout{});
  ASSERT_NE(view, nullptr);
  auto* hud = game::ui::UIManager::Instance();
  ASSERT_NE(hud, nullptr);
  GameObject* canvas = engine().Find("HUD");
  ASSERT_NE(canvas, nullptr);
  for (float scale : {TouchLayout::kMinHudScale, 1.0f, TouchLayout::kMaxHudScale})
    for (Vec2 size : {Vec2(960, 540), Vec2(1170, 540), Vec2(720, 540)})
      for (bool walking : {true, false}) {
        engine().device().screenWidth = static_cast<int>(size.x);
        engine().device().screenHeight = static_cast<int>(size.y);
        TouchLayout layout;
        layout.hudScale = scale;
        view->Apply(layout);
        hud->FPSControls->SetActive(walking);
        hud->CarControls->SetActive(!walking);
        Step();
        std::vector<std::pair<std::string, ui::Rect>> pieces;
        Pieces(canvas->transform(), pieces, 0);
        ASSERT_GT(pieces.size(), 8u);
        for (size_t i = 0; i < pieces.size(); ++i) {
          const auto& [name, r] = pieces[i];
          SCOPED_TRACE(name + " at " + std::to_string(static_cast<int>(scale * 100)) + " % on " +
                       std::to_string(static_cast<int>(size.x)) + " x " + std::to_string(static_cast<int>(size.y)) +
                       (walking ? " walking" : " driving"));
          EXPECT_GE(r.xMin(), -0.5f);
          EXPECT_GE(r.yMin(), -0.5f);
          EXPECT_LE(r.xMax(), size.x + 0.5f);
          EXPECT_LE(r.yMax(), size.y + 0.5f);
          for (size_t j = i + 1; j < pieces.size(); ++j) {
            const ui::Rect& o = pieces[j].second;
            const float w = std::min(r.xMax(), o.xMax()) - std::max(r.xMin(), o.xMin());
            const float h = std::min(r.yMax(), o.yMax()) - std::max(r.yMin(), o.yMin());
            EXPECT_FALSE(w > 0.5f && h > 0.5f) << "meets " << pieces[j].first;
          }
        }
      }
}

}  // namespace
