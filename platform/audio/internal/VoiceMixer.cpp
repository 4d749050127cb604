/*
 * Adds the running voices into one stereo block, reading each clip at a fractional position that
 * moves by a fixed step per output frame. Positions persist between blocks, and changes to the
 * voice list take effect from the next Render.
 */
#include "platform/audio/internal/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace platform::audio::internal {

void VoiceMixer::Start(uint32_t voice, AudioClipPtr clip, double startFrame, const VoiceParams& params) {
  // An empty clip has no frame to read and would make the loop wrap divide by zero.
  if (!clip || clip->frames() == 0) return;
  // Restarting an id replaces its voice, so ids stay unique in the list.
  Stop(voice);
  voices_.push_back(Voice{voice, std::move(clip), std::max(startFrame, 0.0), params});
}

void VoiceMixer::Update(uint32_t voice, const VoiceParams& params) {
  for (auto& v : voices_)
    if (v.id == voice) v.params = params;
}

void VoiceMixer::Stop(uint32_t voice) {
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void VoiceMixer::Render(float* out, int frames) {
  std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
  for (auto& v : voices_) {
    if (v.params.paused || v.params.rate <= 0.0f) continue;
    const auto& s = v.clip->samples();
    const int ch = v.clip->channels();
    const double length = static_cast<double>(v.clip->frames());
    // A 22050 Hz clip at rate 1 moves about 0.46 clip frames per frame of 48000 Hz output.
    const double step = v.params.rate * v.clip->sampleRate() / outputRate_;
    // Panning only lowers the far side: pan 0.5 gives left 0.5 and right 1, while the centre
    // leaves both full.
    const float gl = v.params.gain * std::min(1.0f, 1.0f - v.params.pan);
    const float gr = v.params.gain * std::min(1.0f, 1.0f + v.params.pan);
    for (int i = 0; i < frames; ++i) {
      if (v.position >= length) {
        if (!v.params.loop) break;
        // Keeps the overshoot so the loop stays in time: 100.4 in a clip of 100 frames becomes
        // 0.4.
        v.position = std::fmod(v.position, length);
      }
      int64_t a = static_cast<int64_t>(v.position);
      int64_t b = a + 1;
      // The last frame blends into the first when looping, and otherwise into itself.
      if (b >= static_cast<int64_t>(length)) b = v.params.loop ? 0 : a;
      float f = static_cast<float>(v.position - static_cast<double>(a));
      float l = s[static_cast<size_t>(a * ch)] * (1.0f - f) + s[static_cast<size_t>(b * ch)] * f;
      float r = ch == 2 ? s[static_cast<size_t>(a * ch + 1)] * (1.0f - f) + s[static_cast<size_t>(b * ch + 1)] * f : l;
      out[2 * i] += l * gl;
      out[2 * i + 1] += r * gr;
      v.position += step;
    }
  }
  std::erase_if(voices_,
                [](const Voice& v) { return !v.params.loop && v.position >= static_cast<double>(v.clip->frames()); });
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace platform::audio::internal
