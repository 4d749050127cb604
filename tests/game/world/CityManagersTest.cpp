// The world part of the real city scene: managers wired with their scene
// values, Tab and slow motion, a thrown grenade going off, draw distances
// by quality.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/scenes/CityParts.h"
#include "game/world/AudioManager.h"
#include "game/world/FxManager.h"
#include "game/player/Shooter.h"
#include "game/player/Weapon.h"
#include "game/world/GameManager.h"
#include "game/world/LayerCullTable.h"
#include "game/world/ProgressManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "tests/support/TestWorld.h"

using namespace platform;
using namespace platform::core;
using game::world::AudioManager;
using game::world::FxManager;
using game::world::GameManager;

namespace {

// Runs against the whole city scene instead of a small hand-built world. Each test first calls
// Open, which puts the quality level on a Boot object, loads the scene and runs two frames; after
// that the managers are reached through their Instance() accessors. The checks then follow real
// input or elapsed time through to what comes out: the mixer pitch, the list of live grenades, the
// particle systems, the camera's cull distances. Open has to come first, because the manager
// pointers the tests read belong to the loaded scene.
class CityManagers : public testing_support::TestWorld {
 protected:
  // Boot is marked to be kept before LoadScene runs, so the quality level set on it is still there
  // when the scene's managers have their first frames.
  void Open(int quality) {
    content::RegisterContent(engine());
    auto& boot = GameObject::Create("Boot");
    boot.AddComponent<game::world::ProgressManager>().qualityLevel = quality;
    engine().KeepAcrossLoads(boot);
    engine().LoadScene(3);
    Step(2);
  }
};

TEST_F(CityManagers, ManagersCarryTheirSceneValues) {
  Open(0);
  auto* gm = GameManager::Instance();
  auto* fx = FxManager::Instance();
  auto* audio = AudioManager::Instance();
  // An ASSERT, since the lines below go straight through these three pointers.
  ASSERT_TRUE(gm && fx && audio);
  EXPECT_NE(gm->grenade, nullptr);
  EXPECT_NE(gm->cash, nullptr);
  EXPECT_NE(gm->cullerCube, nullptr);
  EXPECT_TRUE(fx->hitPs && fx->bloodPs && fx->explosionPs && fx->light && fx->helicopter);
  EXPECT_NE(fx->skidPs, nullptr);
  EXPECT_FALSE(fx->clotheTextures.empty());
  for (const auto& clip :
       {audio->grenadeSound, audio->slap, audio->punch, audio->woosh, audio->DigiButton, audio->shoot, audio->wasted,
        audio->hiThere, audio->happySong, audio->shockSound, audio->runMusic}) {
    ASSERT_TRUE(clip);
    // A clip may be present and still hold next to no sound, so its length is checked as well as
    // the reference.
    EXPECT_GT(clip->length(), 0.05f) << clip->name();
  }
  EXPECT_FALSE(audio->manScream.empty());
  EXPECT_FALSE(audio->carManHits.empty());
  auto* cam = render::Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_NE(cam->GetComponent<game::world::LayerCullTable>(), nullptr);
}

TEST_F(CityManagers, TabSlowsTheCityAndGThrowsAGrenadeThatGoesOff) {
  Open(0);
  auto* fx = FxManager::Instance();
  auto& keys = engine().System<input::InputSystem>().UseScripted();
  float pitch = 0;
  keys.TapKey(input::KeyCode::Tab);
  Step();
  EXPECT_TRUE(fx->IsSlowMo);
  // The mixer writes into pitch, which starts at 0 and so cannot match 0.7 by accident.
  engine().System<audio::AudioSystem>().mixer().GetFloat(audio::AudioMixer::kGamePitch, pitch);
  EXPECT_FLOAT_EQ(pitch, 0.7f);
  GameObject* ambience = engine().Find("CityAmbience");
  ASSERT_NE(ambience, nullptr);
  auto* bed = ambience->GetComponent<audio::AudioSource>();
  EXPECT_TRUE(bed->isPlaying());
  EXPECT_FLOAT_EQ(bed->effectiveRate(), 0.7f) << "the city is heard slowed down";
  Step(3);
  keys.TapKey(input::KeyCode::Tab);
  Step();
  EXPECT_FALSE(fx->IsSlowMo);

  const Vec3 sunForward = fx->light->forward();
  // The player selects the grenade and throws it with the fire button.
  auto* shooter = game::player::Shooter::instance();
  ASSERT_NE(shooter, nullptr);
  // Q moves on to another gun, so it is pressed until the grenade comes up. The limit of 8 presses
  // makes a missing grenade fail at the assert below instead of looping for ever.
  for (int i = 0; i < 8 && shooter->CurrentGun->type != game::player::Grenade; ++i) {
    keys.TapKey(input::KeyCode::Q);
    Step(2);
  }
  ASSERT_EQ(shooter->CurrentGun->type, game::player::Grenade);
  Step();
  // The button stays down until the grenade appears in activeGrenades, because the throw may take
  // some frames; 120 frames is the limit.
  keys.MouseButtonDown(0);
  auto* gm = GameManager::Instance();
  for (int frame = 0; frame < 120 && gm->activeGrenades.empty(); ++frame) Step();
  keys.MouseButtonUp(0);
  ASSERT_EQ(gm->activeGrenades.size(), 1u);
  // A grenade leaves the list when it goes off, so an empty list marks the moment to look for the
  // blast.
  for (int frame = 0; frame < 400 && !gm->activeGrenades.empty(); ++frame) Step();
  EXPECT_TRUE(gm->activeGrenades.empty());
  EXPECT_TRUE(fx->explosionPs->isPlaying());
  EXPECT_GE(AudioManager::Instance()->source()->activeOneShots(), 1) << "the blast is heard";
  // The dot product of two unit vectors falls below 0.9999 once they are about 0.8 degrees apart.
  EXPECT_LT(glm::dot(sunForward, fx->light->forward()), 0.9999f) << "the sun turned meanwhile";
}

TEST_F(CityManagers, LowQualityDrawsLessOfTheCity) {
  Open(1);
  auto* cam = render::Camera::main();
  ASSERT_NE(cam, nullptr);
  auto* table = cam->GetComponent<game::world::LayerCullTable>();
  ASSERT_NE(table, nullptr);
  // Taken before the wait, so the last check passes only if the far plane came in during the 1.1
  // s.
  const float before = cam->farClipPlane;
  StepSeconds(1.1);
  // Layer 0 gets the general distance of the low set and layer 14 its lowest one, both scaled by
  // the same multiplier.
  EXPECT_FLOAT_EQ(cam->layerCullDistances[0], static_cast<float>(table->low.all) * table->distanceMultiplier);
  EXPECT_FLOAT_EQ(cam->layerCullDistances[14], static_cast<float>(table->low.lowest) * table->distanceMultiplier);
  EXPECT_LT(cam->farClipPlane, before);
}

}  // namespace
