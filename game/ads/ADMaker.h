#pragma once
// Shows a configured advert point, without a reward, when its object starts,
// on every enabling of it, or on each click of its button.
//
// Hooks: OnCreate (adds the click listener when `ShowTime` is Click and the
// object has a platform::ui::Button), OnEnable, OnFirstFrame. Expects a
// Button on its object only for Click.
#include "game/ads/ADName.h"
#include "platform/core/Component.h"

namespace game::ads {

// When an ADMaker shows its point.
enum ADShowPoint {
  Start = 0,   // on the object's first frame
  Enable = 1,  // on every enabling of the object
  Click = 2,   // on a click of the object's button
};

class ADMaker : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<ADMaker>& t) { t.Name("ADMaker"); }

  ADShowPoint ShowTime = Start;
  ADName AD = None;

  void OnCreate() override;
  void OnEnable() override;
  void OnFirstFrame() override;
};

}  // namespace game::ads
