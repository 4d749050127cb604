// The managers' clips, synthesised once per run and shared by every city load.
#include "content/world/WorldParts.h"
#include "game/world/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
#include "platform/core/GameObject.h"

namespace content::world {

using platform::audio::AudioClipPtr;
using platform::audio::Synth;
using platform::audio::Waveform;

namespace {

// Holds the complete set, so that one static in Clips can build and own it. The vectors hold
// variants of one kind of sound.
struct WorldClips {
  AudioClipPtr grenade, slap, punch, woosh, digi, shoot, wasted, hiThere, happySong, shock, runMusic;
  std::vector<AudioClipPtr> screams, fears, carHits;
};

// Mixes two layers of equal length, 2.2 s: a deep body and a short, bright crack at 0.7 of its
// level. The chirp falling from 90 to 32 is added after the body's filter and decay, so those two
// shape the noise alone. The seeds differ to give each layer its own noise.
AudioClipPtr Boom() {
  Synth low(2.2f, Synth::kDefaultRate, 11);
  low.Noise(1.0f).LowPass(700).ExpDecay(0.45f).Chirp(90, 32, 0.9f, Waveform::Sine, 0.0f, 1.4f);
  Synth crack(2.2f, Synth::kDefaultRate, 12);
  crack.Noise(1.0f, 0.0f, 0.25f).HighPass(1200).ExpDecay(0.05f);
  return low.Mix(crack, 0.7f).Normalize(0.95f).Build("grenadeSound");
}

// One recipe for slap and punch; the cutoff sets how bright the noise is, 6000 for the slap
// against 1500 for the duller punch.
AudioClipPtr Hit(const char* name, float cutoff, uint32_t seed) {
  return Synth(0.25f, Synth::kDefaultRate, seed)
      .Noise(1.0f)
      .LowPass(cutoff)
      .ExpDecay(0.04f)
      .Tone(120, 0.5f, Waveform::Sine, 0.0f, 0.1f)
      .Normalize()
      .Build(name);
}

// Rises to 1.6 times the base pitch, then drops to 0.8 times. For i = 0 that is 620 to 992 to 496,
// for i = 2 it is 800 to 1280 to 640. The second chirp starts at 0.35 s, where the first ends, and
// its 0.55 s fill the clip to 0.9 s.
AudioClipPtr Scream(int i) {
  float base = 620.0f + 90.0f * static_cast<float>(i);
  return Synth(0.9f, Synth::kDefaultRate, 30 + i)
      .Chirp(base, base * 1.6f, 0.6f, Waveform::Saw, 0.0f, 0.35f)
      .Chirp(base * 1.6f, base * 0.8f, 0.6f, Waveform::Saw, 0.35f, 0.55f)
      .Noise(0.15f)
      .Tremolo(7.0f, 0.4f)
      .LowPass(3200)
      .Envelope(0.03f, 0.1f, 0.8f, 0.25f)
      .Normalize(0.8f)
      .Build("manScream" + std::to_string(i));
}

// Repeats the notes until the clip is full. `notes` must not be empty, as the index is taken
// modulo its size, and `step` must be above zero or the loop would not end.
AudioClipPtr Melody(const char* name, const std::vector<float>& notes, float step, Waveform w, float seconds) {
  Synth s(seconds);
  float t = 0.0f;
  size_t i = 0;
  // Places whole steps only: 4.0 s at 0.22 s a step gives 18 notes, so an eight-note tune plays
  // twice and then its first two notes again. The remaining 0.04 s stays silent.
  while (t + step <= seconds) {
    // Sounding for 90% of the step leaves a small gap, which keeps repeated notes apart.
    s.Tone(notes[i % notes.size()], 0.5f, w, t, step * 0.9f);
    t += step;
    ++i;
  }
  return s.LowPass(4000).Envelope(0.02f, 0.1f, 0.9f, 0.3f).Normalize(0.7f).Build(name);
}

// Builds the set on the first call and returns the same one afterwards, so the cost of synthesis
// is paid once.
const WorldClips& Clips() {
  static const WorldClips clips = [] {
    WorldClips c;
    c.grenade = Boom();
    c.slap = Hit("slap", 6000, 2);
    c.punch = Hit("punch", 1500, 3);
    // The two filters leave a band from 500 to 2500, and the slow fade-in makes it a rush of air
    // rather than a hit.
    c.woosh = Synth(0.4f, Synth::kDefaultRate, 4)
                  .Noise(1.0f)
                  .HighPass(500)
                  .LowPass(2500)
                  .Envelope(0.15f, 0.1f, 0.7f, 0.15f)
                  .Normalize(0.6f)
                  .Build("woosh");
    c.digi = Synth(0.12f)
                 .Tone(1320, 0.6f, Waveform::Square)
                 .Tone(1980, 0.3f, Waveform::Sine)
                 .ExpDecay(0.04f)
                 .Normalize(0.5f)
                 .Build("DigiButton");
    c.shoot = Synth(0.4f, Synth::kDefaultRate, 5)
                  .Noise(1.0f)
                  .LowPass(3000)
                  .ExpDecay(0.06f)
                  .Tone(90, 0.6f, Waveform::Sine, 0, 0.15f)
                  .Normalize()
                  .Build("shoot");
    c.wasted = Synth(2.0f)
                   .Chirp(440, 110, 0.7f, Waveform::Saw)
                   .LowPass(1800)
                   .Envelope(0.05f, 0.3f, 0.8f, 0.6f)
                   .Normalize(0.8f)
                   .Build("wasted");
    // Two syllables: one rises during the first 0.2 s, the other falls from 0.22 s to 0.47 s, just
    // inside the half second.
    c.hiThere = Synth(0.5f)
                    .Chirp(300, 420, 0.6f, Waveform::Triangle, 0.0f, 0.2f)
                    .Chirp(420, 260, 0.6f, Waveform::Triangle, 0.22f, 0.25f)
                    .Envelope(0.02f, 0.05f, 0.9f, 0.1f)
                    .Normalize(0.6f)
                    .Build("hiThere");
    c.happySong = Melody("happySong", {523, 659, 784, 659, 587, 698, 880, 698}, 0.22f, Waveform::Triangle, 4.0f);
    c.shock = Synth(0.6f)
                  .Chirp(200, 900, 0.7f, Waveform::Square)
                  .LowPass(2500)
                  .Envelope(0.01f, 0.1f, 0.7f, 0.2f)
                  .Normalize(0.7f)
                  .Build("shockSound");
    c.runMusic =
        Melody("runMusic", {220, 262, 330, 262, 247, 294, 370, 294, 196, 247, 294, 247}, 0.16f, Waveform::Square, 6.0f);
    for (int i = 0; i < 3; ++i) c.screams.push_back(Scream(i));
    // The variants start at 500 and 620, and both fall to 380.
    for (int i = 0; i < 2; ++i)
      c.fears.push_back(Synth(0.5f, Synth::kDefaultRate, 40 + i)
                            .Chirp(500.0f + 120.0f * i, 380, 0.6f, Waveform::Saw)
                            .LowPass(2500)
                            .Envelope(0.02f, 0.1f, 0.8f, 0.15f)
                            .Normalize(0.7f)
                            .Build("fear" + std::to_string(i)));
    // Cutoffs of 900 and 1400 make the second hit brighter than the first.
    for (int i = 0; i < 2; ++i)
      c.carHits.push_back(Synth(0.5f, Synth::kDefaultRate, 50 + i)
                              .Noise(1.0f)
                              .LowPass(900.0f + 500.0f * i)
                              .ExpDecay(0.09f)
                              .Tone(70, 0.7f, Waveform::Sine, 0.0f, 0.2f)
                              .Normalize()
                              .Build("carManHit" + std::to_string(i)));
    return c;
  }();
  return clips;
}

// The city's background: a low traffic rumble with slow swells and a few
// birds; it fades in and out at its ends so that the loop does not click.
AudioClipPtr CityHum() {
  Synth hum(12.0f, Synth::kDefaultRate, 70);
  // At 0.17 swells a second, the 12 s loop holds about two.
  hum.Noise(0.8f).LowPass(260).Tremolo(0.17f, 0.35f).Tone(55, 0.08f, Waveform::Sine);
  Synth birds(12.0f, Synth::kDefaultRate, 71);
  // Pairs of start time in seconds and starting pitch; each chirp climbs by 30% within 0.09 s, so
  // the first goes from 3100 to 4030.
  const float chirps[][2] = {{1.3f, 3100}, {1.5f, 3400}, {4.2f, 2800}, {7.7f, 3600}, {7.85f, 3900}, {10.1f, 3000}};
  for (const auto& c : chirps) birds.Chirp(c[1], c[1] * 1.3f, 0.25f, Waveform::Sine, c[0], 0.09f);
  // The birds are mixed in before the envelope, so the fades cover both layers.
  hum.Mix(birds, 0.5f).Envelope(0.4f, 0.0f, 1.0f, 0.4f);
  return hum.Normalize(0.5f).Build("cityAmbience");
}

// 11 beats a second over 2 s make 22 whole beats, and the tone at 34 makes 68 whole cycles, so
// both carry on in step where the loop joins. Keep the products whole when changing the length or
// a rate.
AudioClipPtr Rotor() {
  Synth blades(2.0f, Synth::kDefaultRate, 72);
  blades.Noise(1.0f).LowPass(420).Tremolo(11.0f, 0.85f).Tone(34, 0.3f, Waveform::Triangle);
  return blades.Normalize(0.7f).Build("rotor");
}

}  // namespace

// Each call makes another CityAmbience object with its own hum, though the two clips are
// synthesised only once.
void BuildAmbience(platform::core::Transform* helicopter) {
  static const AudioClipPtr hum = CityHum();
  static const AudioClipPtr rotor = Rotor();
  auto& ambience = platform::core::GameObject::Create("CityAmbience");
  auto& bed = ambience.AddComponent<platform::audio::AudioSource>();
  bed.clip = hum;
  bed.loop = true;
  bed.playOnAwake = true;
  bed.volume = 0.35f;
  // With no helicopter only the hum is set up. One that already has a source is left alone, so a
  // repeated call cannot stack a second rotor on it.
  if (!helicopter || helicopter->gameObject().GetComponent<platform::audio::AudioSource>()) return;
  auto& blades = helicopter->gameObject().AddComponent<platform::audio::AudioSource>();
  blades.clip = rotor;
  blades.loop = true;
  blades.playOnAwake = true;  // from each activation: the flights
  blades.spatialBlend = 1.0f;
  blades.minDistance = 25.0f;
  blades.maxDistance = 400.0f;
  blades.volume = 0.6f;
}

// The lists are assigned, not appended to, so filling the same manager twice does not double its
// variants.
void BuildWorldSounds(game::world::AudioManager& audio) {
  const WorldClips& c = Clips();
  audio.grenadeSound = c.grenade;
  audio.slap = c.slap;
  audio.punch = c.punch;
  audio.woosh = c.woosh;
  audio.DigiButton = c.digi;
  audio.shoot = c.shoot;
  audio.wasted = c.wasted;
  audio.hiThere = c.hiThere;
  audio.happySong = c.happySong;
  audio.shockSound = c.shock;
  audio.runMusic = c.runMusic;
  audio.manScream = c.screams;
  audio.fearSounds = c.fears;
  audio.carManHits = c.carHits;
}

}  // namespace content::world
