#pragma once
// A check that no object's pose has become non-finite. Every game transform
// must stay finite whatever the input; the engine runs this scan after each
// frame when EngineOptions::checkPoses is set (debug builds by default) and
// logs the first offender once: "Non-finite pose: <object path> (<part>)".
// Tests call it directly or read Engine::firstNonFinitePose().
#include <string>

namespace platform::core {

class Engine;
class GameObject;

struct NonFinitePose {
  const GameObject* object = nullptr;  // null: every pose is finite
  const char* part = "";               // "position", "rotation" or "scale"
};

// The first live object, in the engine's object order, whose local position,
// rotation or scale holds a NaN or an infinity.
NonFinitePose FindNonFinitePose(const Engine& engine);
// "root/child/object": the object's place in its hierarchy, for log lines.
std::string ObjectPath(const GameObject& object);

}  // namespace platform::core
