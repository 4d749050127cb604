/*
 * Carries voice commands from the game thread to SDL's audio thread and renders sound there.
 * Start, Update and Stop only append to a list owned by the game thread, and Flush moves that
 * batch into a shared list. The device callback takes the shared list, applies the commands in
 * order to the mixer and renders, so a command has no effect before a Flush and a later callback.
 */
#include "platform/audio/internal/SdlAudioBackend.h"

#include "platform/core/Log.h"

#include <SDL.h>

namespace platform::audio::internal {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    core::Log::Line(std::string("Audio: no sound device (") + SDL_GetError() + "), playing silently");
    return nullptr;
  }
  std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioBackend::Callback;
  want.userdata = b.get();
  SDL_AudioSpec have{};
  // Only the frequency may differ from the request; SDL converts the rest, so the callback can
  // count on stereo floats.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (id == 0) {
    core::Log::Line(std::string("Audio: cannot open the sound device (") + SDL_GetError() + "), playing silently");
    // device_ is still 0 here, so the destructor will not release the subsystem.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  b->device_ = id;
  b->mixer_ = std::make_unique<VoiceMixer>(have.freq);
  // SDL opens a device paused, so no callback runs until this call, by which time mixer_ exists.
  SDL_PauseAudioDevice(id, 0);
  return b;
}

SdlAudioBackend::~SdlAudioBackend() {
  if (device_) {
    SDL_CloseAudioDevice(device_);  // waits for the callback to finish
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlAudioBackend::Start(uint32_t voice, AudioClipPtr clip, double startFrame, const VoiceParams& params) {
  building_.push_back(Command{Command::StartVoice, voice, std::move(clip), startFrame, params});
}
void SdlAudioBackend::Update(uint32_t voice, const VoiceParams& params) {
  building_.push_back(Command{Command::UpdateVoice, voice, nullptr, 0.0, params});
}
void SdlAudioBackend::Stop(uint32_t voice) {
  building_.push_back(Command{Command::StopVoice, voice, nullptr, 0.0, {}});
}

void SdlAudioBackend::Flush() {
  if (building_.empty()) return;
  std::lock_guard<std::mutex> lock(handoffMutex_);
  // Appending keeps batches that the callback has not yet taken ahead of this one.
  for (auto& c : building_) handoff_.push_back(std::move(c));
  building_.clear();
}

void SdlAudioBackend::Callback(void* self, unsigned char* stream, int bytes) {
  auto* b = static_cast<SdlAudioBackend*>(self);
  b->Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

void SdlAudioBackend::Render(float* out, int frames) {
  // If Flush holds the lock, applying_ is still empty from the last call: this block plays with
  // the old state and the commands wait for the next callback.
  if (handoffMutex_.try_lock()) {
    applying_.swap(handoff_);
    handoffMutex_.unlock();
  }
  for (auto& c : applying_) {
    switch (c.kind) {
      case Command::StartVoice:
        mixer_->Start(c.voice, std::move(c.clip), c.startFrame, c.params);
        break;
      case Command::UpdateVoice:
        mixer_->Update(c.voice, c.params);
        break;
      case Command::StopVoice:
        mixer_->Stop(c.voice);
        break;
    }
  }
  applying_.clear();
  mixer_->Render(out, frames);
}

}  // namespace platform::audio::internal
