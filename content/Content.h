#pragma once
// Registers everything a scene designer made: the scenes by build index, the
// templates and the text resources.
namespace platform::core {
class Engine;
}

namespace content {

void RegisterContent(platform::core::Engine& engine);

}  // namespace content
