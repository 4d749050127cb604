#pragma once
// Two small static helpers of the vehicle code: the value of largest
// magnitude in a list (sign kept), and the component of a type on the
// highest ancestor of a transform that has one.
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

#include <initializer_list>
#include <span>

namespace game::vehicles {

class F {
 public:
  // Starts at 0 and takes each element whose magnitude is strictly larger
  // than the current result's: ties keep the earlier one, empty gives 0.
  static float MaxAbs(std::span<const float> nums);
  static float MaxAbs(std::initializer_list<float> nums) {
    return MaxAbs(std::span<const float>(nums.begin(), nums.size()));
  }

  // Walks from the parent of `tr` to the root; the last ancestor carrying a
  // T wins. `tr` itself is never considered. Null when none has one.
  template <class T>
  static T* GetTopmostParentComponent(const platform::core::Transform& tr) {
    T* found = nullptr;
    for (const platform::core::Transform* p = tr.parent(); p; p = p->parent())
      if (T* c = p->gameObject().GetComponent<T>()) found = c;
    return found;
  }
};

}  // namespace game::vehicles
