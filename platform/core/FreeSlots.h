#pragma once
// Storage kept between frames as a vector of slots and a list of the slots
// given back: TakeSlot hands out the slot given back last, or appends a
// default-made one when none is free. The caller fills the slot and gives
// its index back to `freeSlots` when done with it.
#include <vector>

namespace platform::core {

template <class Slot, class Index>
Index TakeSlot(std::vector<Slot>& slots, std::vector<Index>& freeSlots) {
  if (!freeSlots.empty()) {
    const Index slot = freeSlots.back();
    freeSlots.pop_back();
    return slot;
  }
  slots.emplace_back();
  return static_cast<Index>(slots.size() - 1);
}

}  // namespace platform::core
