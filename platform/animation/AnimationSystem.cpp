/*
 * Keeps a list of animators sorted by sequence and updates a copy of it each frame. Register and
 * Unregister may therefore run in the middle of a pass: an animator added by an event waits for
 * the next frame.
 */
#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"

#include <algorithm>

namespace platform::animation {

AnimationSystem::AnimationSystem(core::Engine& engine) : engine_(engine) {}

void AnimationSystem::Register(Animator& animator) {
  uint64_t seq = animator.sequence();
  auto at = std::lower_bound(animators_.begin(), animators_.end(), seq,
                             [](const Entry& e, uint64_t s) { return e.sequence < s; });
  // Registering twice leaves one entry.
  if (at != animators_.end() && at->sequence == seq) return;
  animators_.insert(at, Entry{seq, core::RefTo(&animator)});
}

void AnimationSystem::Unregister(Animator& animator) {
  uint64_t seq = animator.sequence();
  std::erase_if(animators_, [seq](const Entry& e) { return e.sequence == seq; });
}

void AnimationSystem::AfterFrameSteps(float deltaTime) {
  // An event may enable, disable or create animators: work on a copy.
  pass_.assign(animators_.begin(), animators_.end());
  // An animator destroyed earlier in the pass resolves to null and is skipped.
  for (auto& e : pass_)
    if (Animator* a = e.animator.get())
      a->Update(a->updateMode == AnimatorUpdateMode::UnscaledTime ? engine_.time().unscaledDeltaTime : deltaTime);
  pass_.clear();
  // Drops entries whose animator is gone.
  std::erase_if(animators_, [](const Entry& e) { return !e.animator; });
}

}  // namespace platform::animation
