// Build index 0: the boot object (kept across loads) with the scene flow's
// managers and the loading screen below it.
#include "content/Content.h"
#include "content/scenes/Scenes.h"
#include "content/ui/UiKit.h"
#include "game/localisation/LanguageSelector.h"
#include "game/localisation/Localizator.h"
#include "game/ui/KeyBindings.h"
#include "game/ui/PadSettings.h"
#include "game/ui/SoundSettings.h"
#include "game/world/DDOL.h"
#include "game/world/Loader.h"
#include "game/world/ProgressManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/IconFactory.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace content {

using namespace platform;
using namespace platform::core;

void PlaceLanguageSelector() {
  using game::localisation::LanguageSelector;
  // A selector that already exists keeps its language; the stored setting is applied only when one
  // is first made.
  if (LanguageSelector::Existing()) return;
  // Made through Instance() so that a text looked up while this scene is
  // still being built finds this selector instead of making a second one.
  auto& selector = LanguageSelector::Instance();
  // A stored name that does not parse falls back to English.
  selector.language = game::localisation::ParseLanguage(CurrentSettings().language).value_or(LanguageSelector::English);
}

namespace {

// A calm two-second loop of soft chords for the loading screen.
audio::AudioClipPtr LoadingTune() {
  static const audio::AudioClipPtr tune = [] {
    audio::Synth s(2.0f);
    const float roots[] = {220.0f, 174.6f, 196.0f, 164.8f};
    // Each half second plays a root and its fifth (220 Hz with 330 Hz). The notes last 0.48 s, so
    // the last pair, begun at 1.5 s, ends at 1.98 s, inside the clip, and the loop does not cut
    // it.
    for (int i = 0; i < 4; ++i) {
      const float t = 0.5f * static_cast<float>(i);
      s.Tone(roots[i], 0.35f, audio::Waveform::Triangle, t, 0.48f);
      s.Tone(roots[i] * 1.5f, 0.2f, audio::Waveform::Sine, t, 0.48f);
    }
    // Normalising comes after the filter, which changes the level.
    return s.LowPass(1800).Normalize(0.4f).Build("loading");
  }();
  return tune;
}

// A person with a gun in one colour, drawn inside a 260 x 520 figure rect.
void BuildFigure(Transform& figure, const Vec4& c) {
  // Offsets run from the centre of the figure's rect: the legs end at -175 - 85 = -260, exactly
  // its lower edge. A radius of 0 keeps square corners.
  auto part = [&](const char* name, Vec2 at, Vec2 size, int radius) {
    auto& img = ui::Panel(name, &figure, ui::kCenter, at, size, c);
    img.raycastTarget = false;
    if (radius > 0) ui::Rounded(img, radius);
  };
  auto& head = ui::Panel("Head", &figure, ui::kCenter, {0, 185}, {130, 130}, c);
  head.sprite = platform::ui::IconFactory::Get(platform::ui::Icon::Circle);
  head.raycastTarget = false;
  part("Body", {0, 10}, {190, 220}, 48);
  part("LegLeft", {-48, -175}, {74, 170}, 30);
  part("LegRight", {48, -175}, {74, 170}, 30);
  part("Arm", {105, 40}, {120, 56}, 26);
  // The gun keeps its own near-white whatever the figure's colour.
  auto& gun = ui::Panel("Gun", &figure, ui::kCenter, {200, 60}, {120, 120}, {0.95f, 0.95f, 0.97f, 1});
  gun.sprite = platform::ui::IconFactory::Get(platform::ui::Icon::Gun);
  gun.raycastTarget = false;
}

}  // namespace

void BuildBootScene() {
  game::ui::SoundSettings::ApplyStored();
  game::ui::KeyBindings::ApplyStored();
  game::ui::PadSettings::ApplyStored();
  // Must come before the loading text below is looked up, so that the text is in the stored
  // language.
  PlaceLanguageSelector();

  auto& boot = GameObject::Create("Boot");
  boot.AddComponent<game::world::DDOL>();
  boot.AddComponent<game::world::ProgressManager>();
  auto& loader = boot.AddComponent<game::world::Loader>();
  auto& loadingSound = boot.AddComponent<audio::AudioSource>();
  loadingSound.clip = LoadingTune();
  loadingSound.loop = true;
  loadingSound.volume = 0.0f;  // the loader fades it in while a scene loads
  loadingSound.group = audio::AudioGroup::Music;

  // Being a child of the boot object, the loading screen stays through scene loads with it. Its
  // widgets are added back to front: backgrounds, figures, then icon and text.
  auto& canvas = ui::Canvas("LoadingCanvas", &boot.transform(), 100);
  // Fully transparent from the start, so nothing shows until the alpha is raised.
  canvas.AddComponent<platform::ui::CanvasGroup>().alpha = 0.0f;

  const Vec4 backgroundColors[] = {{0.10f, 0.14f, 0.24f, 1}, {0.20f, 0.10f, 0.16f, 1}, {0.08f, 0.18f, 0.14f, 1}};
  int i = 0;
  for (const Vec4& c : backgroundColors) {
    auto& bg = ui::Panel("Background" + std::to_string(i++), &canvas.transform(), ui::kCenter, {0, 0},
                         {2400, 1400}, c);
    // All backgrounds start switched off; the loader gets a reference to each.
    bg.gameObject().SetActive(false);
    loader.backgrounds.push_back(RefTo(&bg.transform()));
  }
  const Vec4 figureColors[] = {{0.95f, 0.75f, 0.2f, 1}, {0.3f, 0.8f, 0.95f, 1}, {0.9f, 0.35f, 0.3f, 1}};
  i = 0;
  for (const Vec4& c : figureColors) {
    // A transparent holder: the body parts are its children, so moving it or switching it off
    // takes the whole person along.
    auto& fig = ui::Panel("Figure" + std::to_string(i++), &canvas.transform(), ui::kCenter, {-265, -60},
                          {260, 520}, {0, 0, 0, 0});
    fig.raycastTarget = false;
    BuildFigure(fig.transform(), c);
    fig.gameObject().SetActive(false);
    loader.dudes.push_back(RefTo(&fig.transform()));
  }
  loader.slideSpeed = 40.0f;
  loader.backR = Vec3(0, 0, 1.5f);
  auto& icon = ui::Panel("LoadingIcon", &canvas.transform(), ui::kBottomRight, {-120, 120}, {96, 96},
                         {1, 1, 1, 0.9f});
  icon.sprite = platform::ui::IconFactory::Get(platform::ui::Icon::Gear);
  loader.loadingIcon = RefTo(&icon.transform());
  // The text's box ends 180 pixels from the right edge and the icon begins at 168. Aligned to the
  // right, the word ends beside the icon whatever its length in the chosen language.
  auto& text = ui::Text("LoadingText", &canvas.transform(), ui::kBottomRight, {-360, 120}, {360, 80},
                        game::localisation::Localizator::GetLoc("Loading"), 44);
  text.alignment = platform::ui::TextAnchor::MiddleRight;
}

}  // namespace content
