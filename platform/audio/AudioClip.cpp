/*
 * Turns raw samples or WAV data into clips of interleaved floats. LoadWav reads a file and passes
 * its bytes to FromWavBytes, which decodes them through SDL; that path and FromInt16 both end in
 * FromSamples, where arguments are checked and values limited. Decoding failures give null, while
 * bad sample arguments give an empty clip.
 */
#include "platform/audio/AudioClip.h"

#include "platform/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace platform::audio {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {}

float AudioClip::length() const {
  return sampleRate_ > 0 ? static_cast<float>(static_cast<double>(frames()) / sampleRate_) : 0.0f;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int sampleRate) {
  bool ok = (channels == 1 || channels == 2) && sampleRate >= 8000 && sampleRate <= 192000 &&
            samples.size() % static_cast<size_t>(channels == 2 ? 2 : 1) == 0;
  if (!ok) {
    core::Log::Line("Audio clip " + name + ": needs 1 or 2 channels, a rate of 8000 to 192000 and whole frames");
    // A valid mono rate goes with the empty data, so callers of FromSamples get a usable object
    // and not null.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), {}, 1, 22050));
  }
  // Clamping alone would let NaN through, so non-finite samples become silence first.
  for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), channels, sampleRate));
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, const std::vector<int16_t>& samples, int channels,
                                                int sampleRate) {
  std::vector<float> f(samples.size());
  // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
  for (size_t i = 0; i < samples.size(); ++i) f[i] = static_cast<float>(samples[i]) / 32768.0f;
  return FromSamples(std::move(name), std::move(f), channels, sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    core::Log::Line("Audio clip " + path + " cannot be opened");
    return nullptr;
  }
  std::ostringstream s;
  s << file.rdbuf();
  return FromWavBytes(path, s.str());
}

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(std::string name, const std::string& bytes) {
  // The upper bound keeps the size within the int that SDL takes below.
  if (bytes.empty() || bytes.size() > (1u << 30)) {
    core::Log::Line("Audio clip " + name + ": not a WAV file");
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec format;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close rw itself, on failure as well. The decoded buffer is ours and goes back
  // through SDL_FreeWAV.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &format, &buffer, &length)) {
    core::Log::Line("Audio clip " + name + ": not a readable WAV file (" + SDL_GetError() + ")");
    return nullptr;
  }
  int channels = format.channels;
  if (channels != 1 && channels != 2) {
    SDL_FreeWAV(buffer);
    core::Log::Line("Audio clip " + name + ": only mono and stereo are supported");
    return nullptr;
  }
  SDL_AudioCVT cvt;
  // Channels and rate are equal on both sides, so only the sample format changes.
  if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, format.channels, format.freq) < 0) {
    SDL_FreeWAV(buffer);
    core::Log::Line("Audio clip " + name + ": unsupported sample format");
    return nullptr;
  }
  // SDL converts in place, so the buffer needs room for growth: 1000 bytes of 8-bit samples become
  // 4000 bytes of floats.
  std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(work.data(), buffer, length);
  SDL_FreeWAV(buffer);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    core::Log::Line("Audio clip " + name + ": conversion failed");
    return nullptr;
  }
  // len_cvt is filled in only when a conversion ran.
  size_t bytesOut = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : static_cast<size_t>(length);
  std::vector<float> samples(bytesOut / sizeof(float));
  std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
  // Drops a trailing partial frame, which FromSamples would reject: 7 stereo values become 6.
  samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
  return FromSamples(std::move(name), std::move(samples), channels, format.freq);
}

}  // namespace platform::audio
