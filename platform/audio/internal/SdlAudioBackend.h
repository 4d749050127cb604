#pragma once
// The SDL sound device (audio code only). Commands of a frame are queued
// under a mutex and handed to the device's callback at Flush; the callback
// takes them with try_lock, so it never waits for the game thread.
#include "platform/audio/internal/AudioBackend.h"
#include "platform/audio/internal/VoiceMixer.h"

#include <memory>
#include <mutex>
#include <vector>

namespace platform::audio::internal {

class SdlAudioBackend : public AudioBackend {
 public:
  // Null (and a log line) when no device can be opened.
  static std::unique_ptr<SdlAudioBackend> Open();
  ~SdlAudioBackend() override;

  const char* name() const override { return "sdl"; }
  void Start(uint32_t voice, AudioClipPtr clip, double startFrame, const VoiceParams& params) override;
  void Update(uint32_t voice, const VoiceParams& params) override;
  void Stop(uint32_t voice) override;
  void Flush() override;

 private:
  struct Command {
    enum Kind { StartVoice, UpdateVoice, StopVoice } kind;
    uint32_t voice;
    AudioClipPtr clip;
    double startFrame;
    VoiceParams params;
  };
  SdlAudioBackend() = default;
  static void Callback(void* self, unsigned char* stream, int bytes);
  void Render(float* out, int frames);

  uint32_t device_ = 0;
  std::unique_ptr<VoiceMixer> mixer_;  // audio thread
  std::vector<Command> building_;      // game thread
  std::mutex handoffMutex_;
  std::vector<Command> handoff_;   // guarded
  std::vector<Command> applying_;  // audio thread
};

}  // namespace platform::audio::internal
