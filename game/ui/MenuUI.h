#pragma once
// The main menu: dresses the scene with one random background and one random
// group of characters, loads the display and control settings from Prefs,
// applies them to the engine and to ProgressManager, runs the settings panel
// (its animator's bool "ShowSettings") and offers Play, Exit and the three
// social pages. Settings are refused while a scene is loading.
//
// Hooks: OnCreate (takes the animator on its object), OnFirstFrame (dress,
// LoadSettings, time scale 1, tells the loader the menu is up).
// Expects: the widgets below set by the scene (any may be missing: that
// step is skipped); the toggles' change events wired to SetShadows / SetFPS
// and the quality buttons to SetQuality(1..3) by the scene.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform::ui {
class Toggle;
class Slider;
class RectTransform;
}  // namespace platform::ui
namespace platform::animation {
class Animator;
}

namespace game::ui {

// One row of the quality table.
struct QualityRow {
  int engineLevel = 0;
  float drawDistance = 0.0f;
  float markerX = 0.0f;
};

// The three social pages (a setting each; the app may replace the defaults
// before the menu is built).
struct SocialPages {
  std::string microblog;
  std::string video;
  std::string photos;
};

class MenuUI : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<MenuUI>& t);

  platform::core::Ref<platform::ui::Toggle> shadowTGL;
  platform::core::Ref<platform::ui::Toggle> fpsToggle;
  platform::core::Ref<platform::ui::Slider> ResSlider;
  platform::core::Ref<platform::ui::Slider> senSlider;
  platform::core::Ref<platform::ui::RectTransform> qualitySelecter;
  std::vector<platform::core::Ref<platform::core::GameObject>> backs;
  std::vector<platform::core::Ref<platform::core::GameObject>> peeps;
  // The addresses OpenTwitter, OpenYT and OpenInstagram open.
  SocialPages socialPages = DefaultSocialPages();

  void OnCreate() override;
  void OnFirstFrame() override;

  void Play();
  void ShowSettings(bool show);
  void Exit();
  void SetQuality(int id);
  void ApplyResolution(int opt);
  void ApplySensitivity(float value);
  void SetShadows();
  void ApplyShadows(bool on);
  void SetFPS();
  void ApplyFPS(bool on);
  void LoadSettings();
  void OpenTwitter();
  void OpenYT();
  void OpenInstagram();

  // The menu's own animator (bool parameter "ShowSettings"), if any.
  platform::animation::Animator* animator() const;

  // The quality table: choices 1-3, any other value gives level choice + 5,
  // multiplier 0 and marker x 0.
  static QualityRow QualityFor(int id);
  // The size of resolution option `opt` for a native size: the base is the
  // native size, or 1920 x 1080 when its height is above 1080; option 2 is
  // three quarters of it, 1 half of it, anything else the base; cut to whole
  // pixels toward zero.
  static platform::Vec2 ResolutionFor(platform::Vec2 nativeSize, int opt);
  static constexpr float kMarkerY = -68.0f;

  static const SocialPages& DefaultSocialPages();
  static void SetDefaultSocialPages(SocialPages pages);

 private:
  void ShowOneOf(std::vector<platform::core::Ref<platform::core::GameObject>>& choices);
  static bool SceneIsLoading();
  // Commits the store unless a LoadSettings is under way (it commits once at
  // its end): a setting is durable as soon as it is applied.
  void Commit();

  platform::core::Ref<platform::animation::Animator> anim;
  int holdCommits_ = 0;
};

}  // namespace game::ui
