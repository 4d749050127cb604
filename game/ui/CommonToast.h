#pragma once
// A short message that rises over the screen along the designer's curve
// `graph` (0 = start height, 1 = full rise of `moveDis`) and destroys itself
// when the curve's last key is reached. It counts game time, so it stands
// still while the game is paused and rises slowly in slow motion. Every call
// of Toast makes a new, independent toast; several may overlap.
//
// Hooks: OnFirstFrame (takes its lifetime and start height), OnFrame (rise,
// expiry). Expects a text label (platform::ui::Label) on its object or its
// children; without one the toast shows no message. The template is the
// resource "Toast".
#include <string>

#include "platform/animation/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

namespace platform::core {
class Transform;
}
namespace platform::ui {
class Label;
}

namespace game::ui {

class CommonToast : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<CommonToast>& t) { t.Name("CommonToast"); }

  static constexpr const char* kTemplateName = "Toast";

  platform::animation::AnimationCurve graph;

  // Makes a copy of the "Toast" template under `parent` (placed by the
  // template's own layout) showing `s`. Null, with a log line, when there is
  // no such template or it carries no CommonToast.
  static CommonToast* Toast(const std::string& s, platform::core::Transform* parent);

  // Sets the message (taking the first label below the toast when none is
  // known yet).
  void Init(const std::string& tip);

  void OnFirstFrame() override;
  void OnFrame() override;

  float elapsed() const { return age; }
  float lifetime() const { return lengh; }
  float startHeight() const { return originY; }
  float endHeight() const { return endY; }
  float riseDistance() const { return moveDis; }
  void SetRiseDistance(float distance) { moveDis = distance; }
  platform::ui::Label* label() const { return text.get(); }

 private:
  float moveDis = 600.0f;
  float lengh = 0.0f;
  float age = 0.0f;
  float originY = 0.0f;
  float endY = 0.0f;
  platform::core::Ref<platform::ui::Label> text;
  bool expired_ = false;
};

}  // namespace game::ui
