/*
 * Keeps sources and listeners in two lists sorted by sequence, so that passes over them run in a
 * stable order. A frame has two halves: BeginFrame moves the play state of the live sources
 * forward, then EndFrame drops dead references, works out gain and pan against the current
 * listener, hands them to each source and flushes the back end. The constructor settles the back
 * end once, so later code uses it without a null check.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/internal/AudioBackend.h"
#include "platform/audio/internal/SdlAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

namespace {
template <class T>
void Insert(std::vector<std::pair<uint64_t, core::Ref<T>>>& list, T& item) {
  uint64_t seq = item.sequence();
  auto at = std::lower_bound(list.begin(), list.end(), seq, [](const auto& e, uint64_t s) { return e.first < s; });
  // Registering twice finds the item's own sequence and changes nothing, so an item is advanced
  // and submitted once per frame.
  if (at != list.end() && at->first == seq) return;
  list.insert(at, {seq, core::RefTo(&item)});
}
template <class T>
void Remove(std::vector<std::pair<uint64_t, core::Ref<T>>>& list, T& item) {
  uint64_t seq = item.sequence();
  std::erase_if(list, [seq](const auto& e) { return e.first == seq; });
}
}  // namespace

AudioSystem::AudioSystem(core::Engine& engine) : mixer_(std::make_shared<AudioMixer>("Game")) {
  mixer_->Expose(AudioMixer::kGamePitch, 1.0f);
  if (!engine.options().headless) backend_ = internal::SdlAudioBackend::Open();
  if (!backend_) backend_ = std::make_unique<internal::SilentAudioBackend>();
}

AudioSystem::~AudioSystem() = default;

const char* AudioSystem::backendName() const {
  return backend_->name();
}

void AudioSystem::Register(AudioSource& source) {
  Insert(sources_, source);
}
void AudioSystem::Unregister(AudioSource& source) {
  Remove(sources_, source);
}
void AudioSystem::Register(AudioListener& listener) {
  Insert(listeners_, listener);
}
void AudioSystem::Unregister(AudioListener& listener) {
  Remove(listeners_, listener);
}

// The live listener with the lowest sequence wins. Dead entries are stepped over, as they stay
// listed until EndFrame.
AudioListener* AudioSystem::listener() const {
  for (const auto& [_, l] : listeners_)
    if (AudioListener* p = l.get()) return p;
  return nullptr;
}

namespace {
float Level(float value) {
  // std::clamp would let NaN through, so the finite test comes first.
  return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f;
}
}  // namespace

void AudioSystem::SetLevels(const Levels& levels) {
  levels_ = {Level(levels.master), Level(levels.effects), Level(levels.music), levels.muted};
}

float AudioSystem::GroupGain(AudioGroup group) const {
  if (levels_.muted) return 0.0f;
  return levels_.master * (group == AudioGroup::Music ? levels_.music : levels_.effects);
}

void AudioSystem::BeginFrame(float unscaledDeltaTime) {
  // Advancing may start or stop sources: work on a copy.
  pass_.assign(sources_.begin(), sources_.end());
  for (auto& [_, s] : pass_)
    if (AudioSource* src = s.get()) src->Advance(unscaledDeltaTime);
  pass_.clear();
}

void AudioSystem::EndFrame() {
  std::erase_if(sources_, [](const auto& e) { return !e.second; });
  std::erase_if(listeners_, [](const auto& e) { return !e.second; });
  AudioListener* l = listener();
  Vec3 ear = l ? l->transform().position() : Vec3(0.0f);
  Vec3 right = l ? l->transform().right() : Vec3(1, 0, 0);
  for (auto& [_, ref] : sources_) {
    AudioSource* s = ref.get();
    if (!s) continue;
    float gain = GroupGain(s->group);
    float pan = 0.0f;
    float blend = Clamp01(s->spatialBlend);
    if (l && blend > 0.0f) {
      Vec3 to = s->transform().position() - ear;
      float d = glm::length(to);
      // A minDistance of zero or less would turn the gain farther out to zero or negative.
      float minD = std::max(s->minDistance, 1e-3f);
      float att = d <= minD ? 1.0f : (d >= s->maxDistance ? 0.0f : minD / d);
      // Blends between plain and attenuated gain: with minDistance 1, distance 4 and blend 0.5,
      // att is 0.25 and the factor is 0.625.
      gain *= 1.0f + (att - 1.0f) * blend;
      // At the ear itself there is no direction to normalize, so the pan stays centred.
      if (d > 1e-4f) pan = blend * std::clamp(glm::dot(to / d, right), -1.0f, 1.0f);
    }
    s->Submit(gain, pan);
  }
  backend_->Flush();
}

}  // namespace platform::audio
