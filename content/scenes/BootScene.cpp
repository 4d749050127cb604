// Build index 0: the boot object (kept across loads) with the scene flow's
// managers and the loading screen below it.
#include "content/Content.h"
#include "content/scenes/Scenes.h"
#include "content/ui/UiKit.h"
#include "game/localisation/LanguageSelector.h"
#include "game/world/DDOL.h"
#include "game/world/Loader.h"
#include "game/world/ProgressManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace content {

using namespace platform;
using namespace platform::core;

void PlaceLanguageSelector() {
  using game::localisation::LanguageSelector;
  if (LanguageSelector::Existing()) return;
  auto& selector = GameObject::Create("LanguageSelector").AddComponent<LanguageSelector>();
  selector.language = game::localisation::ParseLanguage(CurrentSettings().language).value_or(LanguageSelector::English);
}

void BuildBootScene() {
  PlaceLanguageSelector();

  auto& boot = GameObject::Create("Boot");
  boot.AddComponent<game::world::DDOL>();
  boot.AddComponent<game::world::ProgressManager>();
  auto& loader = boot.AddComponent<game::world::Loader>();
  boot.AddComponent<audio::AudioSource>();

  auto& canvas = ui::Canvas("LoadingCanvas", &boot.transform(), 100);
  canvas.AddComponent<platform::ui::CanvasGroup>().alpha = 0.0f;

  const Vec4 backgroundColors[] = {{0.10f, 0.14f, 0.24f, 1}, {0.20f, 0.10f, 0.16f, 1}, {0.08f, 0.18f, 0.14f, 1}};
  int i = 0;
  for (const Vec4& c : backgroundColors) {
    auto& bg = ui::Panel("Background" + std::to_string(i++), &canvas.transform(), ui::kCenter, {0, 0},
                         {2400, 1400}, c);
    bg.gameObject().SetActive(false);
    loader.backgrounds.push_back(RefTo(&bg.transform()));
  }
  const Vec4 figureColors[] = {{0.95f, 0.75f, 0.2f, 1}, {0.3f, 0.8f, 0.95f, 1}, {0.9f, 0.35f, 0.3f, 1}};
  i = 0;
  for (const Vec4& c : figureColors) {
    auto& fig = ui::Panel("Figure" + std::to_string(i++), &canvas.transform(), ui::kCenter, {-265, -60},
                          {260, 520}, c);
    fig.gameObject().SetActive(false);
    loader.dudes.push_back(RefTo(&fig.transform()));
  }
  loader.slideSpeed = 40.0f;
  loader.backR = Vec3(0, 0, 1.5f);
  auto& icon = ui::Panel("LoadingIcon", &canvas.transform(), ui::kBottomRight, {-120, 120}, {96, 96},
                         {1, 1, 1, 0.9f});
  loader.loadingIcon = RefTo(&icon.transform());
  ui::Text("LoadingText", &canvas.transform(), ui::kBottomRight, {-360, 120}, {360, 80}, "Loading...", 44);
}

}  // namespace content
