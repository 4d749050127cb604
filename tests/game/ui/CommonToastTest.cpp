// CommonToast: the rise along its curve in game time, standing still at a
// time scale of 0, expiry at the curve's last key, independent toasts, and
// the game's own "Toast" template.
#include <gtest/gtest.h>

#include "content/menu/MenuContent.h"
#include "game/ui/CommonToast.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace platform;
using namespace platform::core;
using game::ui::CommonToast;

constexpr float kStep = 0.25f;  // exact in binary: ages add up without rounding

class CommonToastTest : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    if (!withTestTemplate) return;
    // A parent high above the origin: the toast's height is a world height.
    parent = &engine().CreateObject("Hud");
    parent->transform().SetPosition({5.0f, 100.0f, 0.0f});
    UseCurve(animation::AnimationCurve::Linear(0.0f, 0.0f, 1.5f, 1.0f));
  }
  // Registers a "Toast" template rising along `curve`, with its label on a child.
  void UseCurve(animation::AnimationCurve curve) {
    engine().AddTemplate("Toast", [curve]() -> GameObject& {
      auto& root = GameObject::Create("Toast");
      root.transform().SetLocalPosition({0.0f, -20.0f, 0.0f});
      root.AddComponent<CommonToast>().graph = curve;
      GameObject::Create("Text", &root.transform()).AddComponent<ui::Label>();
      return root;
    });
  }
  float Rise(const Ref<CommonToast>& t) { return t->transform().position().y - 80.0f; }

  GameObject* parent = nullptr;
  bool withTestTemplate = true;
};

// The same world without any template: only what the game's content registers.
class GameToastTemplate : public CommonToastTest {
 protected:
  GameToastTemplate() { withTestTemplate = false; }
};

TEST_F(CommonToastTest, RisesAlongItsCurveAndExpiresAtTheLastKey) {
  Ref<CommonToast> toast = RefTo(CommonToast::Toast("Game Saved", &parent->transform()));
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->label()->text(), "Game Saved");          // set at once, before any frame
  EXPECT_FLOAT_EQ(toast->transform().position().y, 80.0f);  // placed by its own layout
  Step(3, kStep);
  EXPECT_FLOAT_EQ(toast->elapsed(), 0.75f);
  EXPECT_NEAR(Rise(toast), 300.0f, 1e-3f);
  EXPECT_FLOAT_EQ(toast->transform().position().x, 5.0f);
  Step(2, kStep);
  ASSERT_TRUE(toast);
  EXPECT_NEAR(Rise(toast), 500.0f, 1e-3f);
  Step(1, kStep);  // age reaches 1.5 s
  EXPECT_FALSE(toast);
}

TEST_F(CommonToastTest, StandsStillWhileTimeIsStopped) {
  Ref<CommonToast> toast = RefTo(CommonToast::Toast("Paused", &parent->transform()));
  Step(2, kStep);
  float height = toast->transform().position().y;
  Time::SetTimeScale(0.0f);
  Step(40, kStep);
  ASSERT_TRUE(toast);
  EXPECT_FLOAT_EQ(toast->transform().position().y, height);
  EXPECT_FLOAT_EQ(toast->elapsed(), 0.5f);
  Time::SetTimeScale(0.5f);  // slow motion: half the rise per frame
  Step(1, kStep);
  EXPECT_NEAR(Rise(toast), 600.0f * 0.625f / 1.5f, 1e-3f);
}

TEST_F(CommonToastTest, TwoToastsOfOneFrameRiseTogether) {
  Ref<CommonToast> a = RefTo(CommonToast::Toast("A", &parent->transform()));
  Ref<CommonToast> b = RefTo(CommonToast::Toast("B", &parent->transform()));
  Step(2, kStep);
  EXPECT_NE(a.get(), b.get());
  EXPECT_FLOAT_EQ(a->transform().position().y, b->transform().position().y);
  EXPECT_EQ(a->label()->text(), "A");
  EXPECT_EQ(b->label()->text(), "B");
}

TEST_F(CommonToastTest, CurveValuesOutsideZeroToOneHoldTheEnds) {
  UseCurve(animation::AnimationCurve({{0.0f, -0.5f}, {1.0f, -0.5f}, {1.01f, 1.6f}, {2.0f, 1.6f}},
                                     animation::CurveInterpolation::Linear));
  Ref<CommonToast> toast = RefTo(CommonToast::Toast("Clamp", &parent->transform()));
  Step(2, kStep);
  EXPECT_NEAR(Rise(toast), 0.0f, 1e-3f);
  Step(3, kStep);  // 1.25 s
  EXPECT_NEAR(Rise(toast), 600.0f, 1e-3f);
}

TEST_F(CommonToastTest, ACurveWithoutKeysEndsOnTheFirstFrame) {
  UseCurve(animation::AnimationCurve());
  Ref<CommonToast> toast = RefTo(CommonToast::Toast("Gone", &parent->transform()));
  ASSERT_TRUE(toast);
  Step(1, kStep);
  EXPECT_FALSE(toast);
}

TEST_F(CommonToastTest, MissingTemplateOrLabelIsQuiet) {
  engine().AddTemplate("Toast", []() -> GameObject& {
    auto& root = GameObject::Create("Toast");
    root.AddComponent<CommonToast>().graph = animation::AnimationCurve::Linear(0, 0, 1, 1);
    return root;
  });
  CommonToast* bare = CommonToast::Toast("No label", &parent->transform());
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->label(), nullptr);
  Step(5, kStep);
  EXPECT_EQ(engine().Find("Toast"), nullptr);
}

TEST_F(GameToastTemplate, WithoutTheTemplateNothingIsShownAndALineIsLogged) {
  EXPECT_EQ(CommonToast::Toast("Hello", nullptr), nullptr);
  EXPECT_TRUE(log.Contains("No \"Toast\" template"));
}

TEST_F(GameToastTemplate, TheGamesTemplateShowsItsMessageAndLeaves) {
  content::RegisterMenuContent(engine());
  content::RegisterMenuContent(engine());  // twice: harmless
  auto& hud = engine().CreateObject("Hud");
  Ref<CommonToast> toast = RefTo(CommonToast::Toast("Game Saved", &hud.transform()));
  ASSERT_TRUE(toast);
  ASSERT_NE(toast->label(), nullptr);
  EXPECT_EQ(toast->label()->text(), "Game Saved");
  Step(1, kStep);
  EXPECT_GT(toast->lifetime(), 0.5f);
  EXPECT_FLOAT_EQ(toast->riseDistance(), 600.0f);
  float start = toast->startHeight();
  Step(2, kStep);
  EXPECT_GT(toast->transform().position().y, start);
  StepSeconds(toast->lifetime(), kStep);
  EXPECT_FALSE(toast);
}

}  // namespace
