/*
 * Registers three small scenes and checks when a load takes effect and which objects outlive it.
 * Each scene is a callback that creates its objects, some with a Recorder writing to the shared
 * journal `j`. A load called between frames happens at once, one requested inside a frame waits
 * for its end, and an async one completes during the next step.
 */
#include <gtest/gtest.h>

#include "tests/platform/core/Recorder.h"
#include "tests/support/TestWorld.h"

using namespace platform;
using namespace platform::core;
using testing_support::HookJournal;
using testing_support::Recorder;

namespace {

class SceneLoads : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    engine().RegisterScene(0, "Boot", [&] {
      auto& boot = GameObject::Create("Boot");
      boot.AddComponent<Recorder>(j, "boot");
      GameObject::Create("BootChild", &boot.transform());
      // Only the parent is marked, yet BootChild is expected to survive with it; BootOnly is the
      // control that must go.
      engine().KeepAcrossLoads(boot);
      GameObject::Create("BootOnly");
    });
    engine().RegisterScene(2, "Menu", [&] { GameObject::Create("MenuThing").AddComponent<Recorder>(j, "menu"); });
    engine().RegisterScene(3, "City", [&] { GameObject::Create("CityThing"); });
  }
  HookJournal j;
};

TEST_F(SceneLoads, AsyncLoadCompletesAfterAFrameAndKeepsSurvivors) {
  engine().LoadScene(0);
  Step();
  auto op = SceneManager::LoadSceneAsync(2);
  EXPECT_FALSE(op->isDone());
  Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::activeSceneIndex(), 2);
  EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
  EXPECT_NE(engine().Find("Boot"), nullptr);
  EXPECT_NE(engine().Find("BootChild"), nullptr);
  EXPECT_EQ(engine().Find("BootOnly"), nullptr);
  EXPECT_NE(engine().Find("MenuThing"), nullptr);
  EXPECT_EQ(j.Count("boot.destroyed"), 0);
  engine().LoadScene(3);
  EXPECT_EQ(engine().Find("MenuThing"), nullptr);
  EXPECT_EQ(j.Count("menu.destroyed"), 1);
  EXPECT_NE(engine().Find("Boot"), nullptr);
}

TEST_F(SceneLoads, LoadRequestedDuringAFrameHappensAtItsEnd) {
  engine().LoadScene(0);
  struct Loader : Component {
    void OnFrame() override {
      SceneManager::LoadScene("City");
      // The load was only queued by the call above, so the old scene's objects can still be found
      // for the rest of this hook.
      EXPECT_NE(Engine::Current().Find("BootOnly"), nullptr);
    }
  };
  GameObject::Create("loader").AddComponent<Loader>();
  Step();
  EXPECT_EQ(SceneManager::activeSceneIndex(), 3);
  EXPECT_EQ(engine().Find("loader"), nullptr);
}

TEST_F(SceneLoads, UnknownScenesAreRefusedWithALogLine) {
  engine().LoadScene(0);
  engine().LoadScene(9);
  EXPECT_TRUE(log.Contains("Scene 9 is not in the build"));
  auto op = engine().LoadSceneAsync(7);
  // A refused load still returns an operation, already done and marked failed, so code polling
  // isDone does not wait forever.
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  EXPECT_EQ(SceneManager::activeSceneIndex(), 0);
}

}  // namespace
