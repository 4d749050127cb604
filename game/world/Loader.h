#pragma once
// The loading screen and the asynchronous scene loader. Lives below the boot
// object. While a load runs the screen fades in, its sound swells, the chosen
// figure slides, the background slowly zooms out and turns, and the icon
// spins; when the next scene reports that it is up (clearing `IsLoading`) the
// screen and sound fade out. Hooks: OnCreate (Instance, finds its canvas group
// and sound), OnFirstFrame (picks a first picture), OnFrame (animation).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace platform::ui {
class CanvasGroup;
}
namespace platform::audio {
class AudioSource;
}

namespace game::world {

class Loader : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<Loader>& t) { t.Name("Loader"); }
  static Loader* Instance() { return instance_.get(); }

  std::vector<platform::core::Ref<platform::core::Transform>> backgrounds;
  std::vector<platform::core::Ref<platform::core::Transform>> dudes;
  platform::core::Ref<platform::core::Transform> loadingIcon;
  float slideSpeed = 0.1f;
  platform::Vec3 backR{0.0f};
  bool IsLoading = false;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;

  // Picks a fresh loading picture: a background and a figure.
  void SelectScene();
  // Shows the loading screen and loads scene `index` after `delay` seconds of
  // game time; ignored while another load is under way.
  void StartLoading(int index, int delay);

  platform::ui::CanvasGroup* group() const;
  platform::audio::AudioSource* sound() const;
  platform::core::Transform* chosenBackground() const { return backG.get(); }
  platform::core::Transform* chosenFigure() const { return dude.get(); }

 private:
  platform::core::Routine LoadRoutine(int index, int delay);

  static platform::core::Ref<Loader> instance_;
  platform::core::Ref<platform::ui::CanvasGroup> group_;
  platform::core::Ref<platform::core::Transform> backG;
  platform::core::Ref<platform::core::Transform> dude;
  platform::core::Ref<platform::audio::AudioSource> aud;
};

}  // namespace game::world
