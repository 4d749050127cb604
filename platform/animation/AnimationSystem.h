#pragma once
// Runs every enabled Animator once per frame in AfterFrameSteps (scaled
// time), in creation order. Animators register themselves on enable.
#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

#include <vector>

namespace platform::core {
class Engine;
}

namespace platform::animation {

class Animator;

class AnimationSystem : public core::EngineSystem {
 public:
  explicit AnimationSystem(core::Engine& engine);
  void Register(Animator& animator);
  void Unregister(Animator& animator);
  void AfterFrameSteps(float deltaTime) override;
  size_t animatorCount() const { return animators_.size(); }

 private:
  struct Entry {
    uint64_t sequence;
    core::Ref<Animator> animator;
  };
  core::Engine& engine_;
  std::vector<Entry> animators_;  // sorted by component sequence
  std::vector<Entry> pass_;       // the frame's copy of animators_ (its storage reused)
};

}  // namespace platform::animation
