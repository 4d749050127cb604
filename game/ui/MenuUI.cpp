/*
 * Applies the menu's settings and keeps the engine, ProgressManager and the preferences in step.
 * Each setting has a method that writes the places it concerns and then calls Commit. LoadSettings
 * checks the stored values, passes most of them through those same methods while commits are held,
 * and then sets the widgets to match. OnFirstFrame starts that load, and closing the settings
 * panel applies the two sliders.
 */
#include "game/ui/MenuUI.h"

#include <cmath>

#include "game/ads/ADManager.h"
#include "game/ui/CheckedPrefs.h"
#include "game/ui/MyPlayerPrefs.h"
#include "game/world/Loader.h"
#include "game/world/ProgressManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace game::ui {

using namespace platform::core;
using platform::render::RenderSettings;
using platform::render::ShadowQuality;

namespace {
SocialPages& DefaultPages() {
  static SocialPages pages{"https://citygame.example/social/microblog", "https://citygame.example/social/video",
                           "https://citygame.example/social/photos"};
  return pages;
}

// An empty address is logged and nothing is opened, so a page can be left unset.
void OpenPage(const std::string& url, const char* what) {
  if (url.empty()) {
    Log::Line(std::string("No address set for the ") + what + " page");
    return;
  }
  Application::OpenURL(url);  // refuses anything but a plain http/https address
}
}  // namespace

void MenuUI::Describe(TypeBuilder<MenuUI>& t) {
  t.Name("MenuUI");
  t.Method("Play", &MenuUI::Play);
  t.Method("Exit", &MenuUI::Exit);
  t.Method("SetQuality", &MenuUI::SetQuality);
  t.Method("ApplyResolution", &MenuUI::ApplyResolution);
  t.Method("ApplySensitivity", &MenuUI::ApplySensitivity);
  t.Method("SetShadows", &MenuUI::SetShadows);
  t.Method("SetFPS", &MenuUI::SetFPS);
  t.Method("LoadSettings", &MenuUI::LoadSettings);
  t.Method("OpenTwitter", &MenuUI::OpenTwitter);
  t.Method("OpenYT", &MenuUI::OpenYT);
  t.Method("OpenInstagram", &MenuUI::OpenInstagram);
}

const SocialPages& MenuUI::DefaultSocialPages() {
  return DefaultPages();
}
// A menu copies the defaults when it is constructed, so a call made later does not change a menu
// that already exists.
void MenuUI::SetDefaultSocialPages(SocialPages pages) {
  DefaultPages() = std::move(pages);
}

// ---- hooks ----

void MenuUI::OnCreate() {
  anim = RefTo(gameObject().GetComponent<platform::animation::Animator>());
}

void MenuUI::OnFirstFrame() {
  ShowOneOf(backs);
  ShowOneOf(peeps);
  LoadSettings();
  // The time scale is global, so a value left by the previous scene would otherwise carry on into
  // the menu.
  Time::SetTimeScale(1.0f);
  // Cleared last: until then SceneIsLoading holds, and both Exit and the settings panel refuse.
  if (auto* loader = world::Loader::Instance()) loader->IsLoading = false;
}

// Only switches the chosen object on and leaves the others alone, so the scene must supply them
// all inactive.
void MenuUI::ShowOneOf(std::vector<Ref<GameObject>>& choices) {
  if (choices.empty()) return;
  // The size is passed as the upper bound, so the range must exclude it for the index to stay
  // valid.
  int index = Random::Range(0, static_cast<int>(choices.size()));
  if (auto* chosen = choices[static_cast<size_t>(index)].get()) chosen->SetActive(true);
}

platform::animation::Animator* MenuUI::animator() const {
  return anim.get();
}

bool MenuUI::SceneIsLoading() {
  auto* loader = world::Loader::Instance();
  // With no loader present, nothing counts as loading and the buttons work.
  return loader && loader->IsLoading;
}

// ---- buttons ----

void MenuUI::Play() {
  if (auto* progress = world::ProgressManager::Instance()) progress->LoadGameScene();
  ads::ADManager::ShowAD(ads::StartAD);
}

void MenuUI::ShowSettings(bool show) {
  ads::ADManager::ShowAD(ads::SettingAD);
  if (SceneIsLoading()) return;
  if (auto* a = anim.get()) a->SetBool("ShowSettings", show);
  // Opening ends here. The sliders are applied on closing, so one visit to the panel makes one
  // resolution change from here, however often the slider moved.
  if (show) return;
  if (auto* slider = ResSlider.get()) ApplyResolution(static_cast<int>(std::trunc(slider->value())));
  if (auto* slider = senSlider.get()) ApplySensitivity(slider->value());
}

void MenuUI::Exit() {
  if (SceneIsLoading()) return;
  Application::Quit();
}

// ---- settings ----

QualityRow MenuUI::QualityFor(int id) {
  switch (id) {
    case 1:
      return {6, 0.5f, -187.0f};
    case 2:
      return {7, 1.0f, 12.0f};
    case 3:
      return {8, 3.0f, 208.0f};
    default:
      // Keeps the pattern of the rows above, where choices 1, 2 and 3 give levels 6, 7 and 8.
      return {id + 5, 0.0f, 0.0f};
  }
}

void MenuUI::SetQuality(int id) {
  QualityRow row = QualityFor(id);
  Quality::SetLevel(row.engineLevel);
  if (auto* marker = qualitySelecter.get()) marker->anchoredPosition = platform::Vec2(row.markerX, kMarkerY);
  if (auto* progress = world::ProgressManager::Instance()) {
    progress->drawDistanceMultiplyer = row.drawDistance;
    // Records the menu's choice, not the engine level: choice 2 is kept as 2 while the engine runs
    // level 7.
    progress->qualityLevel = id;
  }
  Prefs::SetInt(MyPlayerPrefs::Quality, id);
  // Read as a flag; LoadSettings has already held the stored choice to 0 or 1.
  bool shadows = Prefs::GetInt(MyPlayerPrefs::Shadow, MyPlayerPrefs::kShadowDefaultOnQuality) != 0;
  // Set after the engine level, so the player's shadow choice has the last word over whatever the
  // level change did to shadows.
  RenderSettings::Current().shadows = shadows ? ShadowQuality::HardOnly : ShadowQuality::Disable;
  Commit();
}

platform::Vec2 MenuUI::ResolutionFor(platform::Vec2 nativeSize, int opt) {
  // Only the height decides, but both sides are replaced: 2560 x 1440 becomes 1920 x 1080, and
  // option 2 then gives 1440 x 810. A 2400 x 1080 screen keeps its width, and option 1 gives 1200
  // x 540.
  platform::Vec2 base = nativeSize.y > 1080.0f ? platform::Vec2(1920.0f, 1080.0f) : nativeSize;
  float factor = opt == 2 ? 0.75f : (opt == 1 ? 0.5f : 1.0f);
  // Whole pixels matter for odd sizes: three quarters of 1366 x 768 is 1024.5 x 576, cut to 1024 x
  // 576.
  return {std::trunc(base.x * factor), std::trunc(base.y * factor)};
}

void MenuUI::ApplyResolution(int opt) {
  platform::Vec2 native{0.0f};
  if (auto* progress = world::ProgressManager::Instance()) native = progress->maxRes;
  // A zero size means either no ProgressManager or one whose maxRes is not filled in yet.
  if (native.x <= 0.0f || native.y <= 0.0f) {
    // The boot object records the native size on its first frame; without
    // it the device's own value stands in.
    Resolution r = Screen::currentResolution();
    native = platform::Vec2(static_cast<float>(r.width), static_cast<float>(r.height));
  }
  // Worked out from the native size, not the current one, so applying an option twice does not
  // shrink the picture twice.
  platform::Vec2 size = ResolutionFor(native, opt);
  Screen::SetResolution(static_cast<int>(size.x), static_cast<int>(size.y), true);
  Prefs::SetInt(MyPlayerPrefs::Resolution, opt);
  Commit();
}

void MenuUI::ApplySensitivity(float value) {
  if (auto* progress = world::ProgressManager::Instance()) progress->sensitivity = value;
  Prefs::SetFloat(MyPlayerPrefs::Sensitivity, value);
  Commit();
}

void MenuUI::SetShadows() {
  // Takes the state from the toggle itself; without a toggle nothing changes. ApplyShadows is the
  // way in for code that already has the value.
  if (auto* toggle = shadowTGL.get()) ApplyShadows(toggle->isOn());
}

void MenuUI::ApplyShadows(bool on) {
  RenderSettings::Current().shadows = on ? ShadowQuality::HardOnly : ShadowQuality::Disable;
  Prefs::SetInt(MyPlayerPrefs::Shadow, on ? 1 : 0);
  if (auto* progress = world::ProgressManager::Instance()) progress->shadowStatus = on;
  Commit();
}

void MenuUI::SetFPS() {
  if (auto* toggle = fpsToggle.get()) ApplyFPS(toggle->isOn());
}

void MenuUI::ApplyFPS(bool on) {
  Prefs::SetInt(MyPlayerPrefs::FPS, on ? 1 : 0);
  if (auto* progress = world::ProgressManager::Instance()) progress->ShowFps = on;
  Commit();
}

void MenuUI::Commit() {
  // A counter rather than a flag, so a load started inside another would not end the outer hold
  // early.
  if (holdCommits_ == 0) Prefs::Save();
}

void MenuUI::LoadSettings() {
  // Must be matched by the decrement at the end; an early return between them would stop every
  // later setting from being saved.
  ++holdCommits_;  // one commit for the whole load, at its end
  int memory = SystemInfo::systemMemorySize();
  // Each stored value is held to what the menu offers; anything else (a
  // damaged or foreign value) reads as the default, with a log line.
  int qt = CheckedPrefs::GetInt(MyPlayerPrefs::Quality, MyPlayerPrefs::DefaultQuality(memory),
                                MyPlayerPrefs::kQualityLowest, MyPlayerPrefs::kQualityHighest);
  int res = CheckedPrefs::GetInt(MyPlayerPrefs::Resolution, MyPlayerPrefs::kResolutionDefault,
                                 MyPlayerPrefs::kResolutionLowest, MyPlayerPrefs::kResolutionHighest);
  float sns = CheckedPrefs::GetFloat(MyPlayerPrefs::Sensitivity, MyPlayerPrefs::kSensitivityDefault,
                                     MyPlayerPrefs::kSensitivityLowest, MyPlayerPrefs::kSensitivityHighest);
  int shd = CheckedPrefs::GetInt(MyPlayerPrefs::Shadow, MyPlayerPrefs::DefaultShadow(memory), 0, 1);
  int fps = CheckedPrefs::GetInt(MyPlayerPrefs::FPS, MyPlayerPrefs::kFpsDefault, 0, 1);

  SetQuality(qt);
  // Must follow SetQuality, which sets shadows from the stored flag with a default of its own.
  // This call makes shd final, whose default depends on the memory size.
  ApplyShadows(shd == 1);
  ApplyResolution(res);
  ApplySensitivity(sns);

  // The widgets come last, still under the hold. If setting a toggle raises its change event, the
  // handler applies the same value again and saves nothing yet.
  if (auto* toggle = shadowTGL.get()) toggle->SetIsOn(shd == 1);
  if (auto* toggle = fpsToggle.get()) toggle->SetIsOn(fps == 1);
  if (auto* slider = ResSlider.get()) slider->SetValue(static_cast<float>(res));
  if (auto* slider = senSlider.get()) slider->SetValue(sns);
  // Released before Commit, which would otherwise see the count at 1 and skip the save.
  --holdCommits_;
  Commit();
}

// ---- social pages ----

void MenuUI::OpenTwitter() {
  // Uses this menu's own copy of the addresses, so they can be set per menu.
  OpenPage(socialPages.microblog, "microblog");
}
void MenuUI::OpenYT() {
  OpenPage(socialPages.video, "video");
}
void MenuUI::OpenInstagram() {
  OpenPage(socialPages.photos, "photo");
}

}  // namespace game::ui
