/*
 * Reads numbers from Prefs and falls back to the default when they are outside the caller's range.
 * The key is checked only after the range test fails, because a default that is itself out of
 * range comes back for an absent key and must not be logged as stored.
 */
#include "game/ui/CheckedPrefs.h"

#include <cmath>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

namespace game::ui {

using platform::core::Log;
using platform::core::Prefs;

namespace {

template <class T>
std::string Text(T value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

template <class T>
void LogOutOfRange(const std::string& key, T stored, T lowest, T highest, T defaultValue) {
  Log::Line("Prefs: the stored \"" + key + "\" (" + Text(stored) + ") is outside " + Text(lowest) + ".." +
            Text(highest) + "; using " + Text(defaultValue));
}

}  // namespace

int CheckedPrefs::GetInt(const std::string& key, int defaultValue, int lowest, int highest) {
  const int stored = Prefs::GetInt(key, defaultValue);
  if (stored >= lowest && stored <= highest) return stored;
  if (Prefs::HasKey(key)) LogOutOfRange(key, stored, lowest, highest, defaultValue);
  return defaultValue;
}

float CheckedPrefs::GetFloat(const std::string& key, float defaultValue, float lowest, float highest) {
  const float stored = Prefs::GetFloat(key, defaultValue);
  // The finite test matters when a bound is itself infinite: infinity would pass the comparisons,
  // while NaN fails them anyway.
  if (std::isfinite(stored) && stored >= lowest && stored <= highest) return stored;
  if (Prefs::HasKey(key)) LogOutOfRange(key, stored, lowest, highest, defaultValue);
  return defaultValue;
}

}  // namespace game::ui
