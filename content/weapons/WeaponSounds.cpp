// The weapons' synthesised sounds: a dry crack per gun, the reload clack and
// the thud of a blow. Made once per run.
#include "content/weapons/WeaponParts.h"
#include "platform/audio/Synth.h"

namespace content::weapons {

using platform::audio::Synth;
using platform::audio::Waveform;

namespace {

// Layers two sounds: a low-passed noise body with a sine thump under it, and a 0.03 s high-passed
// crack mixed in at 0.6. Normalizing comes last, so the mix of both ends at the same peak for each
// gun.
platform::audio::AudioClipPtr Shot(const char* name, float seconds, float cutoff, float decay, float thumpHz,
                                   uint32_t seed) {
  Synth body(seconds, Synth::kDefaultRate, seed);
  body.Noise(1.0f).LowPass(cutoff).ExpDecay(decay).Tone(thumpHz, 0.7f, Waveform::Sine, 0.0f, 0.12f);
  // The next seed gives the crack its own noise. Callers therefore space their seeds by two: 41,
  // 43 and 45 use up 41 to 46.
  Synth crack(seconds, Synth::kDefaultRate, seed + 1);
  crack.Noise(1.0f, 0.0f, 0.03f).HighPass(2500).ExpDecay(0.01f);
  return body.Mix(crack, 0.6f).Normalize(0.95f).Build(name);
}

}  // namespace

const WeaponSounds& Sounds() {
  static const WeaponSounds s = [] {
    WeaponSounds w;
    w.pistol = Shot("pistolShot", 0.35f, 3500, 0.05f, 140, 41);
    w.rifle = Shot("rifleShot", 0.4f, 4500, 0.06f, 110, 43);
    w.shotgun = Shot("shotgunShot", 0.8f, 2200, 0.14f, 70, 45);
    // Two clacks in one clip, at 0 and at 0.35 s; the square tone starts with the second to give
    // it a metallic ring.
    Synth click(0.6f, Synth::kDefaultRate, 47);
    click.Noise(0.8f, 0.0f, 0.04f)
        .Noise(1.0f, 0.35f, 0.05f)
        .HighPass(1500)
        .Tone(900, 0.3f, Waveform::Square, 0.35f, 0.03f);
    w.reload = click.Normalize(0.7f).Build("reload");
    w.punch = Synth(0.25f, Synth::kDefaultRate, 49)
                  .Noise(1.0f)
                  .LowPass(600)
                  .ExpDecay(0.04f)
                  .Tone(80, 0.8f, Waveform::Sine, 0.0f, 0.12f)
                  .Normalize(0.9f)
                  .Build("punch");
    return w;
  }();
  return s;
}

}  // namespace content::weapons
