#pragma once
// Stored values read with the range the place that uses them can take. A
// stored value outside [lowest, highest] reads as the default, with one log
// line naming the key; for floats NaN and the infinities are outside every
// range (a NULL comes back as NaN, a stored 1e300 as infinity). An absent
// key, or a value of another type, reads as the default without a line.
#include <string>

namespace game::ui {

class CheckedPrefs {
 public:
  static int GetInt(const std::string& key, int defaultValue, int lowest, int highest);
  static float GetFloat(const std::string& key, float defaultValue, float lowest, float highest);
};

}  // namespace game::ui
