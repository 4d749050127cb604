#pragma once
// A service that takes part in the frame (physics world, navigation crowd,
// animation, audio, input, renderer). Systems are owned by the engine and
// called in ascending `priority` at fixed points of every frame; the frame
// order itself is written down in platform/core/README.md.
namespace platform::core {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual int priority() const { return 0; }
  // Start of the frame, before first-frame steps: poll devices, take host messages.
  virtual void BeginFrame(float unscaledDeltaTime) {}
  // One physics step, after every component's OnPhysicsStep: simulate and report.
  virtual void PhysicsStep(float fixedDeltaTime) {}
  // After every component's OnFrame: animation, navigation agents, audio.
  virtual void AfterFrameSteps(float deltaTime) {}
  // After every OnAfterFrame: cameras have their final pose.
  virtual void UpdateVisibility() {}
  virtual void Draw() {}
  // After deferred destruction.
  virtual void EndFrame() {}
  // A scene load is about to destroy the objects of the old scene.
  virtual void SceneUnloading(int buildIndex) {}
  // The objects of a new scene have been built and created.
  virtual void SceneLoaded(int buildIndex) {}
};

}  // namespace platform::core
