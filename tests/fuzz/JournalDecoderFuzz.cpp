// libFuzzer target: arbitrary bytes read as an input journal. The reader
// either yields whole frames or stops with an error naming what is wrong; it
// never crashes, never reads past its bytes, and every frame it yields holds
// only finite numbers (a time step, touches, axes, the mouse, the tilt and
// the gyroscope), since a replay feeds them to the game unchanged.
#include "platform/input/InputJournalReader.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using platform::input::InputJournalFrame;
using platform::input::InputState;

bool Finite(float v) {
  return std::isfinite(v);
}
bool Finite(const platform::Vec2& v) {
  return Finite(v.x) && Finite(v.y);
}

bool AllFinite(const InputJournalFrame& f) {
  const InputState& s = f.state;
  if (!Finite(f.unscaledDeltaTime) || !Finite(s.mousePosition)) return false;
  for (const auto& t : s.touches)
    if (!Finite(t.position) || !Finite(t.deltaPosition)) return false;
  for (const auto& [name, value] : s.axes)
    if (!Finite(value)) return false;
  for (const auto& p : s.pointerEvents)
    if (!Finite(p.position)) return false;
  const auto& a = s.acceleration;
  const auto& q = s.gyroAttitude;
  return Finite(a.x) && Finite(a.y) && Finite(a.z) && Finite(q.w) && Finite(q.x) && Finite(q.y) && Finite(q.z);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::input::InputJournalReader reader;
  if (!reader.OpenBytes(std::string(reinterpret_cast<const char*>(data), size), "fuzz")) {
    if (reader.error().empty()) std::abort();  // a refusal always says why
    return 0;
  }
  InputJournalFrame frame;
  int64_t frames = 0;
  while (reader.Next(frame)) {
    if (!AllFinite(frame)) std::abort();
    ++frames;
  }
  if (reader.framesRead() != frames) std::abort();
  return 0;
}
