// The check for non-finite poses: which object it names, each part of a
// pose it looks at, once per run, and only when switched on.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/PoseCheck.h"
#include "platform/core/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using namespace platform;
using namespace platform::core;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Sets only the pose check switch; the other engine options keep their defaults.
EngineOptions Checked(bool on) {
  EngineOptions o;
  o.checkPoses = on;
  return o;
}

// One way to break a pose: spoil writes a single bad value, and part is the word expected both in
// the scan result and in the log line.
struct BadPose {
  const char* part;
  std::function<void(Transform&)> spoil;
};

TEST(PoseCheck, NamesTheFirstObjectWithANonFinitePart) {
  const BadPose cases[] = {
      {"position", [](Transform& t) { t.SetLocalPosition(Vec3(0.0f, kNaN, 0.0f)); }},
      {"rotation", [](Transform& t) { t.SetLocalRotation(Quat(kInf, 0.0f, 0.0f, 0.0f)); }},
      {"scale", [](Transform& t) { t.SetLocalScale(Vec3(1.0f, 1.0f, -kInf)); }},
  };
  for (const BadPose& c : cases) {
    // The report is made once per engine run, so each case needs a fresh engine and log.
    Engine engine(Checked(true));
    LogCapture log;
    GameObject& root = engine.CreateObject("Player");
    GameObject& camera = engine.CreateObject("Main Camera", &root.transform());
    engine.CreateObject("Bystander");
    // A step with sound poses comes first, to show that neither the scan nor the engine reports
    // anything yet.
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(FindNonFinitePose(engine).object, nullptr);
    EXPECT_EQ(engine.firstNonFinitePose(), "");

    // Only the child is spoiled. Its parent stays finite, so the child must be the one named, with
    // its full path.
    c.spoil(camera.transform());
    // A direct scan sees the bad value at once; the engine's own record is checked after the next
    // Step.
    NonFinitePose bad = FindNonFinitePose(engine);
    EXPECT_EQ(bad.object, &camera) << c.part;
    EXPECT_STREQ(bad.part, c.part);
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(engine.firstNonFinitePose(), "Player/Main Camera") << c.part;
    EXPECT_TRUE(log.Contains(std::string("Non-finite pose: Player/Main Camera (") + c.part)) << c.part;
    // The pose is still bad in this second step, yet the log count must stay at 1.
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(log.Count("Non-finite pose"), 1) << "reported once";
  }
}

TEST(PoseCheck, StaysQuietWhenSwitchedOff) {
  Engine engine(Checked(false));
  LogCapture log;
  // The one-argument Vec3 puts NaN in all three coordinates.
  engine.CreateObject("o").transform().SetLocalPosition(Vec3(kNaN));
  engine.Step(1.0f / 60.0f);
  EXPECT_EQ(engine.firstNonFinitePose(), "");
  EXPECT_FALSE(log.Contains("Non-finite pose"));
  EXPECT_NE(FindNonFinitePose(engine).object, nullptr);  // the scan itself still works
}

}  // namespace
