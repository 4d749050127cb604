// A recorded run replayed from its journal reaches the recording's state hash,
// every time.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputJournalWriter.h"
#include "platform/input/InputReplay.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/StateHash.h"
#include "tests/support/TestWorld.h"

using namespace platform;
using namespace platform::core;
using namespace platform::input;

namespace {

// Moves, turns, tilts and spawns from input, drawing from the generator.
class Walker : public Component {
 public:
  void OnFrame() override {
    float dt = Time::deltaTime();
    // Movement is scaled by the frame time, so the path depends on the length of each step as well
    // as on the input. A replay must bring back both to end in the same pose.
    transform().Translate(Vec3(Input::GetAxis(kAxisHorizontal), 0, Input::GetAxis(kAxisVertical)) * dt * 3.0f);
    for (const Touch& t : Input::touches())
      if (t.phase == TouchPhase::Moved) transform().Rotate(Vec3(0, t.deltaPosition.x * 0.1f, 0));
    transform().Translate(Vec3(0, Input::acceleration().x * dt, 0), Space::World);
    if (Input::GetKeyDown(KeyCode::K)) {
      auto& spark = GameObject::Create("Spark");
      // The offset is drawn from the generator, so the place of a spark depends on the seed and on
      // how many draws came before it.
      spark.transform().SetPosition(transform().position() + Random::InsideUnitSphere());
    }
    if (Input::GetVirtualButton(kButtonFire)) transform().Rotate(Vec3(Random::Range(-1.0f, 1.0f), 0, 0));
    // The scale is only ever set to exactly 1.0 or 0.5 here, so the exact float comparison flips
    // it reliably.
    if (Input::GetKeyDown(KeyCode::Tab)) Time::SetTimeScale(Time::timeScale() == 1.0f ? 0.5f : 1.0f);
  }
};

constexpr int kFrames = 240;

// Steps cycle through about 16.7, 20.7 and 24.7 ms. Replay never calls this, so the journal has to
// supply the uneven times itself.
float FrameStep(int i) {
  return 1.0f / 60.0f + 0.004f * static_cast<float>(i % 3);
}

void BuildScene() {
  GameObject::Create("Walker").AddComponent<Walker>();
}

// What the player does in frame i.
void Play(int i, ScriptedInput& in) {
  if (i == 5) in.SetAxis(kAxisVertical, 1.0f);
  if (i == 60) in.SetAxis(kAxisHorizontal, -1.0f);
  if (i == 90) in.SetAxis(kAxisVertical, 0.0f);
  if (i == 20) in.TouchDown(0, {1500, 500});
  // The x drag runs from -2 to 4 over seven frames and averages 1, so the turns add up instead of
  // cancelling out.
  if (i > 20 && i < 80) in.TouchDrag(0, {static_cast<float>(i % 7) - 2.0f, 1.0f});
  if (i == 80) in.TouchUp(0);
  // Fires on frames 0, 37, 74, 111, 148, 185 and 222, which makes seven sparks per run.
  if (i % 37 == 0) in.TapKey(KeyCode::K);
  if (i == 100) in.TapKey(KeyCode::Tab);
  if (i == 120) in.SetVirtualButton(kButtonFire, true);
  if (i == 150) in.SetVirtualButton(kButtonFire, false);
  if (i == 130) in.SetAcceleration({0.4f, 0.0f, -0.9f});
}

class ReplayTest : public testing_support::TestWorld {
 protected:
  EngineOptions Options(uint64_t seed) const {
    EngineOptions o;
    o.seed = seed;
    o.dataDir = dataDir.path();
    o.headless = true;
    return o;
  }

  uint64_t Record(const std::string& path) {
    Engine run(Options(4242));
    BuildScene();
    auto& input = run.System<InputSystem>();
    auto writer = std::make_shared<InputJournalWriter>();
    // The seed in the header must equal the one given to the engine above, because Replay builds
    // its engine from the header alone.
    EXPECT_TRUE(writer->Open(path, InputJournalHeader{4242, run.device().screenWidth, run.device().screenHeight}));
    input.StartRecording(writer);
    auto& in = input.UseScripted();
    for (int i = 0; i < kFrames; ++i) {
      Play(i, in);
      run.Step(FrameStep(i));
    }
    input.StopRecording();
    EXPECT_EQ(writer->framesWritten(), kFrames);
    return StateHash::Compute(run);
  }

  uint64_t Replay(const std::string& path, int64_t seedOffset = 0) {
    InputReplay replay;
    EXPECT_TRUE(replay.Open(path)) << replay.error();
    // An offset of 0 repeats the recorded seed. Any other keeps the journal's input but changes
    // the random draws.
    Engine run(Options(replay.header().seed + static_cast<uint64_t>(seedOffset)));
    // Prepare needs the engine to exist and comes before the scene is built, so the walker starts
    // in a world already set up for the replay.
    replay.Prepare(run);
    BuildScene();
    while (replay.StepFrame(run)) {
    }
    // The loop ends whenever StepFrame returns false, which alone does not tell the end of the
    // journal from an error. The failure flag and the frame count settle it.
    EXPECT_FALSE(replay.failed()) << replay.error();
    EXPECT_EQ(replay.framesPlayed(), kFrames);
    return StateHash::Compute(run);
  }
};

TEST_F(ReplayTest, RecordedRunReplayedTwiceReachesTheSameStateHash) {
  const std::string path = dataDir.path() + "/walk.journal";
  uint64_t recorded = Record(path);
  uint64_t first = Replay(path);
  uint64_t second = Replay(path);
  EXPECT_EQ(StateHash::Hex(first), StateHash::Hex(recorded));
  EXPECT_EQ(StateHash::Hex(second), StateHash::Hex(recorded));
  // The hash does see the state: another seed spawns the sparks elsewhere.
  EXPECT_NE(Replay(path, 1), recorded);
}

TEST_F(ReplayTest, StateHashChangesWithPosesAndNotWithReading) {
  auto& o = engine().CreateObject("Thing");
  uint64_t a = StateHash::Compute(engine());
  EXPECT_EQ(StateHash::Compute(engine()), a) << "computing draws nothing from the generator";
  // A shift of a thousandth of a unit must already change the hash.
  o.transform().SetPosition(Vec3(0, 0, 1e-3f));
  EXPECT_NE(StateHash::Compute(engine()), a);
  // A 64-bit hash takes 16 hex digits, so a small value such as 0x1f must be padded.
  EXPECT_EQ(StateHash::Hex(0x1f).size(), 16u);
}

}  // namespace
