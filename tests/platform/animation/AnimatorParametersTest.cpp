#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "tests/support/TestWorld.h"

using namespace platform;
using namespace platform::animation;

namespace {

class AnimatorParametersTest : public testing_support::TestWorld {
 protected:
  Animator& MakeAnimator() {
    auto c = std::make_shared<AnimatorController>("Body");
    c->AddTrigger("Shoot").AddBool("Aim").AddInt("Walk", 2).AddFloat("walkSpeed", 0.5f);
    c->AddState("Idle");
    auto& obj = engine().CreateObject("Body");
    auto& a = obj.AddComponent<Animator>();
    a.SetController(c);
    return a;
  }
};

TEST_F(AnimatorParametersTest, EachKindKeepsItsValueAndDefaults) {
  Animator& a = MakeAnimator();
  EXPECT_FALSE(a.GetTrigger("Shoot"));
  EXPECT_FALSE(a.GetBool("Aim"));
  EXPECT_EQ(a.GetInteger("Walk"), 2);
  EXPECT_FLOAT_EQ(a.GetFloat("walkSpeed"), 0.5f);

  a.SetTrigger("Shoot");
  a.SetBool("Aim", true);
  a.SetInteger("Walk", 3);
  a.SetFloat("walkSpeed", 0.75f);
  EXPECT_TRUE(a.GetTrigger("Shoot"));
  EXPECT_TRUE(a.GetBool("Aim"));
  EXPECT_EQ(a.GetInteger("Walk"), 3);
  EXPECT_FLOAT_EQ(a.GetFloat("walkSpeed"), 0.75f);

  a.ResetTrigger("Shoot");
  EXPECT_FALSE(a.GetTrigger("Shoot"));
}

TEST_F(AnimatorParametersTest, WrongKindIsRefusedAndUnknownNamesAreLoggedOnce) {
  Animator& a = MakeAnimator();
  a.SetFloat("Walk", 9.0f);  // an int parameter
  EXPECT_EQ(a.GetInteger("Walk"), 2);
  EXPECT_TRUE(log.Contains("parameter Walk has another kind"));

  a.SetBool("Missing", true);
  a.SetBool("Missing", true);
  EXPECT_EQ(log.Count("parameter Missing is not defined"), 1);
  EXPECT_TRUE(a.GetBool("Missing"));  // kept, so game code reads back what it wrote
  EXPECT_EQ(a.GetInteger("Nobody"), 0);
}

TEST_F(AnimatorParametersTest, DampedSetterApproachesWithoutOvershoot) {
  Animator& a = MakeAnimator();
  a.SetFloat("walkSpeed", 0.0f);
  float last = 0.0f;
  // Damping 0.2 s advanced by a constant 0.2 s per call, as the body does.
  for (int i = 0; i < 12; ++i) {
    a.SetFloat("walkSpeed", 1.0f, 0.2f, 0.2f);
    float v = a.GetFloat("walkSpeed");
    EXPECT_TRUE(v > last || v == 1.0f) << "call " << i << ": " << v;
    EXPECT_LE(v, 1.0f) << "call " << i;
    last = v;
  }
  EXPECT_GT(last, 0.99f);

  // One call moves part of the way: a step equal to the damping time covers 56%.
  a.SetFloat("walkSpeed", 0.0f);
  a.SetFloat("walkSpeed", 1.0f, 0.2f, 0.2f);
  EXPECT_NEAR(a.GetFloat("walkSpeed"), 0.56f, 0.02f);

  // Smaller steps take more calls to get as far; zero damping sets at once.
  a.SetFloat("walkSpeed", 0.0f);
  a.SetFloat("walkSpeed", 1.0f, 0.2f, 0.02f);
  EXPECT_LT(a.GetFloat("walkSpeed"), 0.1f);
  a.SetFloat("walkSpeed", -2.0f, 0.0f, 0.02f);
  EXPECT_FLOAT_EQ(a.GetFloat("walkSpeed"), -2.0f);
  // A zero step changes nothing.
  a.SetFloat("walkSpeed", 5.0f, 0.2f, 0.0f);
  EXPECT_FLOAT_EQ(a.GetFloat("walkSpeed"), -2.0f);
}

}  // namespace
