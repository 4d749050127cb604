/*
 * Defines the preference key strings and derives the quality and shadow defaults from the device's
 * memory. Settings are looked up by these exact strings, so a changed string leaves values saved
 * under the old one unread.
 */
#include "game/ui/MyPlayerPrefs.h"

namespace game::ui {

const std::string MyPlayerPrefs::Quality = "QT";
const std::string MyPlayerPrefs::Resolution = "RES";
const std::string MyPlayerPrefs::Sensitivity = "SNS";
const std::string MyPlayerPrefs::Shadow = "SHD";
const std::string MyPlayerPrefs::FPS = "FPS";
const std::string MyPlayerPrefs::grenades = "NADE";
const std::string MyPlayerPrefs::GarageCar = "GC";
const std::string MyPlayerPrefs::SessionCount = "SC";
const std::string MyPlayerPrefs::MasterVolume = "VOL";
const std::string MyPlayerPrefs::EffectsVolume = "SFX";
const std::string MyPlayerPrefs::MusicVolume = "MUS";
const std::string MyPlayerPrefs::Mute = "MUTE";
const std::string MyPlayerPrefs::InvertLook = "INVY";
const std::string MyPlayerPrefs::PadLookSpeed = "PADSNS";
const std::string MyPlayerPrefs::PadDeadZone = "PADDZ";
const std::string MyPlayerPrefs::PadInvertLook = "PADINVY";
const std::string MyPlayerPrefs::KeyPrefix = "KEY_";

// The limits are exclusive and must be tested in rising order: 2099 gives 1, 2100 and 4199 give 2,
// 4200 gives 3.
int MyPlayerPrefs::DefaultQuality(int memoryMB) {
  if (memoryMB < 2100) return 1;
  if (memoryMB < 4200) return 2;
  return 3;
}

int MyPlayerPrefs::DefaultShadow(int memoryMB) {
  return memoryMB > 62999 ? 1 : 0;
}

}  // namespace game::ui
