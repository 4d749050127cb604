#pragma once
// Build indices of the game's scenes.
namespace game::world {
inline constexpr int kBootScene = 0;
inline constexpr int kMenuScene = 2;
inline constexpr int kCityScene = 3;
}  // namespace game::world
