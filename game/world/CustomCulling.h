#pragma once
// The draw distances of one quality choice (metres), set in the scene: the
// default distance and those of the designated layers 14, 15 and 16.
namespace game::world {

struct CustomCulling {
  int all = 0;
  int lowest = 0;  // layer 14
  int medium = 0;  // layer 15
  int high = 0;    // layer 16
};

}  // namespace game::world
