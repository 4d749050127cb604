#pragma once
// Navigation area numbers. An area number n is bit (1 << n) of an agent's
// area mask; a mask with every bit set (kAllAreas, -1) lets an agent use
// every area. The mesh keeps an area per polygon and Detour's 16 polygon
// flag bits carry the mask test, so areas 0..15 exist; bits 16..31 of a mask
// name no area and are ignored.
//
// Where two walkable surfaces overlap within a step's height, the higher
// area number wins the cells they share (a crossing laid over a road is a
// crossing, a kerb-high sidewalk slab overlapping a road slab turns to road):
// lay surfaces of different areas side by side, not on top of each other.
#include <string_view>

namespace platform::navigation {

struct NavArea {
  static constexpr int kWalkable = 0;  // plain ground (parks, plazas, interiors)
  static constexpr int kSidewalk = 1;
  static constexpr int kRoad = 2;
  static constexpr int kCrossing = 3;
  // 4..15 are free for scenes to name.
  static constexpr int kCount = 16;
  // Geometry that blocks and carves the mesh instead of being walked on.
  static constexpr int kNotWalkable = -1;
  // A mask with every bit set: every area.
  static constexpr int kAllAreas = -1;

  // The mask bit of one area (0 for a number outside 0..15).
  static constexpr int Mask(int area) { return area >= 0 && area < kCount ? (1 << area) : 0; }
  static constexpr bool IsValid(int area) { return area >= kNotWalkable && area < kCount; }
  // "Walkable", "Sidewalk", "Road", "Crossing", "NotWalkable", or "Area" for a free number.
  static std::string_view Name(int area) {
    switch (area) {
      case kWalkable:
        return "Walkable";
      case kSidewalk:
        return "Sidewalk";
      case kRoad:
        return "Road";
      case kCrossing:
        return "Crossing";
      case kNotWalkable:
        return "NotWalkable";
      default:
        return "Area";
    }
  }
};

}  // namespace platform::navigation
