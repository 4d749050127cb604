#pragma once
// What the menu folder adds to the game's resources: the "Toast" template
// (the rising message of CommonToast, used by the menu and the heads-up
// display) and the project's quality levels. Safe to call more than once.
namespace platform::core {
class Engine;
}

namespace content {

void RegisterMenuContent(platform::core::Engine& engine);

namespace menu {
// The "Toast" template alone.
void RegisterToastTemplate(platform::core::Engine& engine);
}  // namespace menu

}  // namespace content
