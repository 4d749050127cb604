#pragma once
// A gun display in the city (tag "WPN", box collider): its price and
// whether the player owns the gun it sells. The display's object name forms
// the stored keys.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"

namespace game::economy {

class GunId : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<GunId>& t) { t.Name("GunId"); }

  int id = 0;
  int price = 100;
  bool bought = true;
};

}  // namespace game::economy
