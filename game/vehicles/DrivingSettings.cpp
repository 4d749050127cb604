/*
 * Moves the driving settings between the preferences store and a plain struct, and turns a tilt
 * reading into steering. Stored checks each value on its own, so one damaged entry does not cost
 * the others. Store writes the fields as they stand; ranges are enforced on reading.
 */
#include "game/vehicles/DrivingSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

namespace game::vehicles {

using platform::core::Log;
using platform::core::Prefs;

namespace {

constexpr const char* kTiltKey = "TILT";
constexpr const char* kSensitivityKey = "TLTS";
constexpr const char* kZoneKey = "TLTZ";
constexpr const char* kRestXKey = "TLTX";
constexpr const char* kRestYKey = "TLTY";
constexpr const char* kAutoKey = "AUTO";

float StoredFloat(const char* key, float low, float high, float fallback) {
  if (!Prefs::HasKey(key)) return fallback;
  // NaN as the default fails isfinite, so a value the store cannot supply ends in the fallback
  // like an out-of-range one.
  const float value = Prefs::GetFloat(key, std::nanf(""));
  if (std::isfinite(value) && value >= low && value <= high) return value;
  Log::Line(std::string("Settings: stored ") + key + " is out of range; using " + std::to_string(fallback));
  return fallback;
}

bool StoredFlag(const char* key, bool fallback) {
  if (!Prefs::HasKey(key)) return fallback;
  const int value = Prefs::GetInt(key, -1);
  if (value == 0 || value == 1) return value == 1;
  Log::Line(std::string("Settings: stored ") + key + " is neither 0 nor 1; using the default");
  return fallback;
}

}  // namespace

DrivingSettings DrivingSettings::Stored() {
  // An untouched instance supplies the fallbacks, so the defaults stay defined in the struct
  // alone.
  const DrivingSettings d;
  DrivingSettings s;
  s.tiltSteering = StoredFlag(kTiltKey, d.tiltSteering);
  s.tiltSensitivity = StoredFloat(kSensitivityKey, kMinSensitivity, kMaxSensitivity, d.tiltSensitivity);
  s.tiltNeutralZone = StoredFloat(kZoneKey, 0.0f, kMaxNeutralZone, d.tiltNeutralZone);
  s.rest.x = StoredFloat(kRestXKey, -1.0f, 1.0f, d.rest.x);
  s.rest.y = StoredFloat(kRestYKey, -1.0f, 1.0f, d.rest.y);
  s.autoAccelerate = StoredFlag(kAutoKey, d.autoAccelerate);
  return s;
}

bool DrivingSettings::SteersByTilt() const {
  return tiltSteering && platform::core::SystemInfo::supportsTilt();
}

void DrivingSettings::Store() const {
  Prefs::SetInt(kTiltKey, tiltSteering ? 1 : 0);
  Prefs::SetFloat(kSensitivityKey, tiltSensitivity);
  Prefs::SetFloat(kZoneKey, tiltNeutralZone);
  Prefs::SetFloat(kRestXKey, rest.x);
  Prefs::SetFloat(kRestYKey, rest.y);
  Prefs::SetInt(kAutoKey, autoAccelerate ? 1 : 0);
  Prefs::Save();
}

float DrivingSettings::SteerFromTilt(float x) const {
  const float tilt = x - rest.x;
  // Subtracting the zone, not just testing against it, avoids a jump at its edge. With rest 0.1,
  // zone 0.05 and sensitivity 2, x = -0.2 gives tilt -0.3, beyond 0.25 and steering -0.5.
  const float beyond = std::max(std::abs(tilt) - tiltNeutralZone, 0.0f);
  return std::copysign(beyond, tilt) * tiltSensitivity;
}

}  // namespace game::vehicles
