#pragma once
// The scene builders, one per build index.
namespace content {
void BuildBootScene();  // 0: the boot object and the loading screen
void BuildMenuScene();  // 2: the main menu
void BuildCityScene();  // 3: the city
}  // namespace content
