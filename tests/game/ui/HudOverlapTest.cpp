// No two controls of the city's display meet, and none leaves the screen, on
// every screen shape the game runs on, at every HUD scale the player can
// choose, right- and left-handed, designed and edited: the on-foot or the
// driving set (on-screen steering shown) with the pickup button in view and
// the drive button, beside the minimap, the menu buttons, the status panel
// and the health bar. The boxes are read from the real display as it is
// laid out, so a failure names the two widgets and the screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "content/Content.h"
#include "game/ui/HudArrangement.h"
#include "game/ui/MyPlayerPrefs.h"
#include "game/ui/TouchLayout.h"
#include "game/ui/TouchLayoutView.h"
#include "game/ui/UIManager.h"
#include "game/vehicles/DrivingSettings.h"
#include "game/world/ProgressManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace platform;
using namespace platform::core;
using game::ui::HudArrangement;
using game::ui::HudWidget;
using game::ui::TouchControl;
using game::ui::TouchLayout;
using game::ui::TouchSet;

// Half a pixel of slack for rounding where two boxes touch.
constexpr float kSlack = 0.5f;

struct Screen {
  int width, height;
  const char* shape;
};

// The smallest window, a 16:9 phone, a 4:3 tablet, 16:10, 20:9 and 21:9.
const Screen kScreens[] = {{960, 540, "16:9 smallest"}, {1920, 1080, "16:9"}, {1024, 768, "4:3"},
                           {1280, 800, "16:10"},        {2400, 1080, "20:9"}, {2520, 1080, "21:9"}};
const float kScales[] = {TouchLayout::kMinHudScale, 1.0f, 1.15f, 1.3f, 1.4f, TouchLayout::kMaxHudScale};

// A player's edits: some clear of everything on every screen, some that
// meet another control on a narrow or short one.
TouchLayout Edited(bool leftHanded, float scale) {
  TouchLayout layout;
  layout.hudScale = scale;
  layout.leftHanded = leftHanded;
  layout.placed["FootFire"] = {{0.45f, 0.55f}, 1.2f};
  layout.placed["FootJoystick"] = {{0.2f, 0.45f}, 0.8f};
  layout.placed["FootWeapons"] = {{0.75f, 0.5f}, 1.0f};
  layout.placed["CarPedal"] = {{0.65f, 0.3f}, 1.3f};
  layout.placed["CarBoost"] = {{0.5f, 0.6f}, 1.0f};
  layout.placed["CarSteerLeft"] = {{0.1f, 0.5f}, 2.0f};
  return layout;
}

class HudOverlap : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    game::vehicles::DrivingSettings driving;
    driving.tiltSteering = false;  // the steer buttons show
    driving.Store();
    Prefs::SetInt(game::ui::MyPlayerPrefs::SessionCount, 1);  // not the first entry
    content::RegisterContent(engine());
    auto& boot = GameObject::Create("Boot");
    boot.AddComponent<game::world::ProgressManager>();
    engine().KeepAcrossLoads(boot);
    engine().LoadScene(3);
    Step(5);
    view = engine().FindObjectOfType<game::ui::TouchLayoutView>(true);
    hud = game::ui::UIManager::Instance();
  }

  using Piece = std::pair<std::string, ui::Rect>;

  // The controls shown for `set` with the pickup button `pickup`, and the
  // fixed widgets, in screen pixels.
  std::vector<Piece> Pieces(TouchSet set, const std::string& pickup) {
    std::vector<Piece> pieces;
    for (const TouchControl& c : TouchLayout::Controls()) {
      if (c.set != set) continue;
      GameObject* o = view->ControlObject(c);
      auto* rt = o ? o->GetComponent<ui::RectTransform>() : nullptr;
      if (!rt || !o->activeSelf()) {
        ADD_FAILURE() << c.key << " is not on the display";
        continue;
      }
      pieces.emplace_back(c.key, rt->screenRect());
    }
    for (const HudWidget& w : HudArrangement::Widgets()) {
      const std::string name = w.object;
      const bool pickupButton = name == "CollectMoneyButton" || name == "BuyGunButton" || name == "BuyAmmoButton";
      if (pickupButton && name != pickup) continue;  // the one thing in view picks one of them
      Transform* t = view->canvas->transform().Find(name);
      auto* rt = t ? t->gameObject().GetComponent<ui::RectTransform>() : nullptr;
      if (!rt) {
        ADD_FAILURE() << name << " is not on the display";
        continue;
      }
      if (rt->sizeDelta != w.size) ADD_FAILURE() << name << " is built at another size than its place is kept for";
      pieces.emplace_back(name, rt->screenRect());
    }
    return pieces;
  }

  // Every pair that meets and every piece off the screen, named.
  std::vector<std::string> Faults(const std::vector<Piece>& pieces) {
    std::vector<std::string> faults;
    const float w = static_cast<float>(engine().device().screenWidth);
    const float h = static_cast<float>(engine().device().screenHeight);
    for (size_t i = 0; i < pieces.size(); ++i) {
      const ui::Rect& a = pieces[i].second;
      if (a.xMin() < -kSlack || a.yMin() < -kSlack || a.xMax() > w + kSlack || a.yMax() > h + kSlack)
        faults.push_back(pieces[i].first + " leaves the screen");
      for (size_t j = i + 1; j < pieces.size(); ++j) {
        const ui::Rect& b = pieces[j].second;
        const float across = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
        const float down = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
        if (across > kSlack && down > kSlack) {
          char size[64];
          std::snprintf(size, sizeof size, " (%.0f x %.0f px)", across, down);
          faults.push_back(pieces[i].first + " meets " + pieces[j].first + size);
        }
      }
    }
    return faults;
  }

  game::ui::TouchLayoutView* view = nullptr;
  game::ui::UIManager* hud = nullptr;
};

TEST_F(HudOverlap, NoTwoControlsMeetOnAnyScreenAtAnyHudScaleInEitherHandDesignedOrEdited) {
  ASSERT_NE(view, nullptr);
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(hud->FPSControls && hud->CarControls && hud->driveButton);
  hud->ShowDriveButton(true);
  int cases = 0;
  for (const Screen& screen : kScreens)
    for (float scale : kScales)
      for (bool leftHanded : {false, true})
        for (bool edited : {false, true}) {
          engine().device().screenWidth = screen.width;
          engine().device().screenHeight = screen.height;
          TouchLayout layout = edited ? Edited(leftHanded, scale) : TouchLayout{};
          layout.hudScale = scale;
          layout.leftHanded = leftHanded;
          view->Apply(layout);
          for (TouchSet set : {TouchSet::Foot, TouchSet::Car}) {
            hud->FPSControls->SetActive(set == TouchSet::Foot);
            hud->CarControls->SetActive(set == TouchSet::Car);
            for (const char* pickup : {"CollectMoneyButton", "BuyGunButton", "BuyAmmoButton"}) {
              hud->ShowMoneyButton(std::string(pickup) == "CollectMoneyButton");
              hud->ShowWeaponBuyButton(std::string(pickup) == "BuyGunButton");
              hud->ShowAmmoBuyButton(std::string(pickup) == "BuyAmmoButton");
              ++cases;
              for (const std::string& fault : Faults(Pieces(set, pickup)))
                ADD_FAILURE() << screen.width << " x " << screen.height << " (" << screen.shape << ") at "
                              << static_cast<int>(scale * 100.0f + 0.5f) << " %" << (leftHanded ? ", left-handed" : "")
                              << (edited ? ", edited" : "") << (set == TouchSet::Foot ? ", on foot: " : ", driving: ")
                              << fault;
            }
          }
        }
  EXPECT_EQ(cases, 6 * 6 * 2 * 2 * 2 * 3);
}

// A narrow screen takes the largest HUD scale that leaves room for both
// thumbs' controls and the pickup button between them; a wide one the
// player's choice.
TEST(HudArrangementTest, ANarrowScreenTakesAtMostTheScaleItHasRoomFor) {
  struct Case {
    Vec2 pixels;
    float chosen, applied;
  };
  const Case cases[] = {
      {{1920, 1080}, 1.5f, 1.5f}, {{960, 540}, 1.5f, 1.5f},
      {{2520, 1080}, 1.5f, 1.5f}, {{1024, 768}, 1.5f, 1440.0f / 1280},
      {{1024, 768}, 1.0f, 1.0f},  {{1280, 800}, 1.5f, 1728.0f / 1280},
      {{0, 0}, 1.3f, 1.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pixels.x) + " x " + std::to_string(c.pixels.y));
    EXPECT_NEAR(HudArrangement::EffectiveHudScale(c.chosen, c.pixels), c.applied, 1e-5f);
    if (c.pixels.y > 0) {
      EXPECT_GE(HudArrangement::CanvasSize(c.chosen, c.pixels).x, HudArrangement::kMinCanvasWidth - 0.01f);
    }
  }
  EXPECT_FALSE(HudArrangement::Compact(HudArrangement::CanvasSize(1.15f, {1920, 1080})));
  EXPECT_TRUE(HudArrangement::Compact(HudArrangement::CanvasSize(1.25f, {1920, 1080})));
  EXPECT_FALSE(HudArrangement::Compact(HudArrangement::CanvasSize(1.5f, {1024, 768}))) << "held to 112.5 %";
}

}  // namespace
