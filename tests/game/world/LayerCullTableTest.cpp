// Draw distances: the quality records, the once-a-second pass and its
// validation against the near clip plane.
#include "game/world/LayerCullTable.h"
#include "game/world/ProgressManager.h"
#include "tests/game/world/WorldFixture.h"

namespace world_test {
namespace {

using game::world::LayerCullTable;

// Checks how far each layer is drawn, as the camera receives it from the cull table. The table
// hands its distances to the camera in a pass that repeats about once a second. The chosen quality
// record is written after the first hand-over, so its effect shows only at the next pass. Most
// tests therefore change the table, step once for the first pass, and wait 1.05 s for the second.
// A pass also lifts distances that are too close to the near clip plane and moves layers that held
// the old default to the new one.
constexpr float kSceneDefault = 300.0f;

class LayerCullTableTest : public WorldFixture {
 protected:
  // A camera with a table whose every layer holds the scene default, but
  // layer 5 which has its own distance.
  void Build(int quality, float layer5 = 123.0f) {
    // The quality, the camera and the table are all filled in here, before the first Step, so the
    // first pass already sees the test's values.
    Construction scope(engine());
    auto& boot = GameObject::Create("Boot");
    boot.AddComponent<game::world::ProgressManager>().qualityLevel = quality;
    auto& eye = GameObject::Create("Camera");
    camera = &eye.AddComponent<render::Camera>();
    // The near plane at 0.3 sets the floor for the distances: the tests below expect anything
    // lower to be lifted to 0.31.
    camera->nearClipPlane = 0.3f;
    table = &eye.AddComponent<LayerCullTable>();
    table->defaultCullDistance = kSceneDefault;
    for (auto& info : table->layerCullInfos) info.cullDistance = kSceneDefault;
    table->layerCullInfos[5].cullDistance = layer5;
    // The four numbers are the default distance, then those of layers 14, 15 and 16, as the low
    // quality test reads them back.
    table->low = {150, 40, 60, 80};
    table->medium = {250, 60, 100, 150};
    table->high = {400, 100, 180, 290};
  }
  // Reads what the camera was given, not what the table holds, so the multiplier is already
  // included.
  float drawn(int layer) const { return camera->layerCullDistances[static_cast<size_t>(layer)]; }

  render::Camera* camera = nullptr;
  LayerCullTable* table = nullptr;
};

TEST_F(LayerCullTableTest, LowQualityTakesEffectAtTheNextPass) {
  Build(1);
  Step();
  // The first pass handed over the scene's own table.
  EXPECT_FLOAT_EQ(drawn(0), kSceneDefault);
  EXPECT_FLOAT_EQ(drawn(14), kSceneDefault);
  EXPECT_FLOAT_EQ(camera->farClipPlane, kSceneDefault);
  // Slightly more than a second, so that exactly the next pass has run.
  StepSeconds(1.05);
  EXPECT_FLOAT_EQ(drawn(0), 150.0f);
  EXPECT_FLOAT_EQ(drawn(31), 150.0f);
  EXPECT_FLOAT_EQ(drawn(5), 123.0f) << "a layer of its own keeps its distance";
  EXPECT_FLOAT_EQ(drawn(14), 40.0f);
  EXPECT_FLOAT_EQ(drawn(15), 60.0f);
  EXPECT_FLOAT_EQ(drawn(16), 80.0f);
  // The far plane follows the largest distance in use, here 150, ahead of layer 5 with 123.
  EXPECT_FLOAT_EQ(camera->farClipPlane, 150.0f);
}

struct QualityCase {
  int quality;
  float all, lowest, medium, high;
};

class QualityTable : public LayerCullTableTest, public testing::WithParamInterface<QualityCase> {};

TEST_P(QualityTable, PicksTheRecordOfTheChoice) {
  const QualityCase c = GetParam();
  Build(c.quality);
  // With a factor of 2, quality 1 must show 300 for layer 0 and 80 for layer 14.
  table->distanceMultiplier = 2.0f;
  Step();
  StepSeconds(1.05);
  EXPECT_FLOAT_EQ(drawn(0), c.all * 2.0f);
  EXPECT_FLOAT_EQ(drawn(14), c.lowest * 2.0f);
  EXPECT_FLOAT_EQ(drawn(15), c.medium * 2.0f);
  EXPECT_FLOAT_EQ(drawn(16), c.high * 2.0f);
  EXPECT_FLOAT_EQ(camera->farClipPlane, std::max({c.all, c.lowest, c.medium, c.high, 123.0f}) * 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Choices, QualityTable,
                         testing::Values(QualityCase{1, 150, 40, 60, 80}, QualityCase{2, 250, 60, 100, 150},
                                         QualityCase{3, 400, 100, 180, 290},
                                         // Outside 1..3 the scene's table stays.
                                         QualityCase{0, kSceneDefault, kSceneDefault, kSceneDefault, kSceneDefault},
                                         QualityCase{4, kSceneDefault, kSceneDefault, kSceneDefault, kSceneDefault}),
                         [](const testing::TestParamInfo<QualityCase>& i) {
                           return "Quality" + std::to_string(i.param.quality);
                         });

TEST_F(LayerCullTableTest, ARecordValueEqualToTheOldDefaultFollowsTheNewDefault) {
  // Layer 16 gets 300 from the record, the very value of the old default:
  // the next pass treats it as a follower.
  Build(3);
  // The default goes from 300 to 400 in the same change, so layer 16 ends at 400 although its
  // record said 300.
  table->high.high = static_cast<int>(kSceneDefault);
  Step();
  StepSeconds(1.05);
  EXPECT_FLOAT_EQ(drawn(16), 400.0f);
}

TEST_F(LayerCullTableTest, DistancesBelowTheNearClipAreLifted) {
  Build(0);
  table->layerCullInfos[7].cullDistance = 0.0f;
  table->defaultCullDistance = 0.1f;
  Step();
  // The lifted value is written back into the table and not just passed to the camera.
  EXPECT_FLOAT_EQ(table->layerCullInfos[7].cullDistance, 0.31f);
  EXPECT_FLOAT_EQ(drawn(7), 0.31f);
  EXPECT_FLOAT_EQ(table->defaultCullDistance, 0.31f);
}

TEST_F(LayerCullTableTest, ATooSmallProductRaisesTheMultiplier) {
  // The smallest distance (0.4) is above the near clip, but 0.4 x 0.5 is not.
  Build(0, 0.4f);
  table->distanceMultiplier = 0.5f;
  Step();
  // 0.4 x 0.5 is 0.2, below the near plane, so the factor becomes 0.31 / 0.4 = 0.775. It applies
  // to every layer, which puts the far plane at 300 x 0.775 = 232.5.
  EXPECT_NEAR(table->distanceMultiplier, 0.31f / 0.4f, 1e-6f);
  EXPECT_NEAR(drawn(5), 0.31f, 1e-6f);
  EXPECT_NEAR(camera->farClipPlane, kSceneDefault * 0.31f / 0.4f, 1e-3f);
}

TEST_F(LayerCullTableTest, OnlyLayersHoldingExactlyTheOldDefaultFollowIt) {
  Build(0);
  // A thousandth more than the default is enough to make this a distance of its own; the
  // comparison has no tolerance that would cover it.
  table->layerCullInfos[9].cullDistance = kSceneDefault + 0.001f;
  Step();
  // Changed only after the first pass, which has by then recorded 300 as the default to compare
  // the layers with.
  table->defaultCullDistance = 200.0f;
  StepSeconds(1.05);
  EXPECT_FLOAT_EQ(drawn(0), 200.0f);
  EXPECT_FLOAT_EQ(drawn(9), kSceneDefault + 0.001f);
  EXPECT_FLOAT_EQ(table->oldDefaultCullDistanceNow(), 200.0f);
}

TEST_F(LayerCullTableTest, PassesGoOnAfterTheCameraWasHidden) {
  Build(0);
  Step();
  camera->gameObject().SetActive(false);  // e.g. the player's view while driving
  // Longer than the gap between passes, so at least one pass falls due while the camera is off.
  StepSeconds(2.0);
  camera->gameObject().SetActive(true);
  table->defaultCullDistance = 250.0f;
  StepSeconds(1.05);
  EXPECT_FLOAT_EQ(drawn(0), 250.0f);
  // A second change shows that the passes keep repeating, rather than running just once when the
  // camera returns.
  table->defaultCullDistance = 200.0f;
  StepSeconds(1.0);
  EXPECT_FLOAT_EQ(drawn(0), 200.0f);
}

TEST_F(LayerCullTableTest, AShortTableIsBroughtToThirtyTwoEntries) {
  Build(0);
  // Drops the last twelve entries; the first pass has to add them again before it fills the
  // camera's 32 layers.
  table->layerCullInfos.resize(20);
  Step();
  EXPECT_EQ(table->layerCullInfos.size(), 32u);
  EXPECT_TRUE(log.Contains("brought to 32"));
  EXPECT_FLOAT_EQ(drawn(25), 0.31f) << "a missing entry starts at 0 and is lifted";
}

}  // namespace
}  // namespace world_test
