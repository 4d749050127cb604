#pragma once
// A pending car order: a parameterless callback kept until its reward arrives.
#include <functional>

namespace game::world {

using CarOrder = std::function<void()>;

}  // namespace game::world
