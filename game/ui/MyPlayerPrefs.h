#pragma once
// The table of every Prefs key the game's settings and extras use, in one
// place, with the defaults that depend on the device. Other keys (money,
// owned guns and their ammunition) belong to the inventory.
#include <string>

namespace game::ui {

struct MyPlayerPrefs {
  static const std::string Quality;       // "QT": quality choice 1-3
  static const std::string Resolution;    // "RES": resolution option 0-2
  static const std::string Sensitivity;   // "SNS": look sensitivity (float)
  static const std::string Shadow;        // "SHD": 1 shadows on, 0 off
  static const std::string FPS;           // "FPS": 1 frame-rate counter on
  static const std::string grenades;      // "NADE": grenades carried
  static const std::string GarageCar;     // "GC": the parked car
  static const std::string SessionCount;  // "SC": entries to the game scene
  static const std::string MasterVolume;   // "VOL": master sound level 0..1 (float)
  static const std::string EffectsVolume;  // "SFX": effects level 0..1 (float)
  static const std::string MusicVolume;    // "MUS": music level 0..1 (float)
  static const std::string Mute;           // "MUTE": 1 all sound muted
  static const std::string InvertLook;     // "INVY": 1 a drag up looks down
  static const std::string PadLookSpeed;   // "PADSNS": right stick look, degrees per second (float)
  static const std::string PadDeadZone;    // "PADDZ": the sticks' dead zone 0.05..0.5 (float)
  static const std::string PadInvertLook;  // "PADINVY": 1 the right stick pushed up looks down
  // "KEY_<action>": the scan code of the key doing that desktop action (see KeyBindings).
  static const std::string KeyPrefix;

  static constexpr int kResolutionDefault = 2;
  static constexpr float kSensitivityDefault = 12.5f;
  // The values a stored setting may take (the menu's buttons, toggles and
  // sliders offer exactly these); anything else reads as the default.
  static constexpr int kQualityLowest = 1, kQualityHighest = 3;
  static constexpr int kResolutionLowest = 0, kResolutionHighest = 2;
  static constexpr float kSensitivityLowest = 2.0f, kSensitivityHighest = 25.0f;
  static constexpr int kFpsDefault = 0;
  static constexpr int kGrenadesDefault = 6;
  static constexpr int kGarageCarDefault = 0;
  static constexpr int kSessionCountDefault = 0;
  // What SetQuality assumes when no shadow choice is stored yet.
  static constexpr int kShadowDefaultOnQuality = 1;

  // The quality choice for a device of `memoryMB` megabytes of system
  // memory: below 2100 -> 1, below 4200 -> 2, otherwise 3.
  static int DefaultQuality(int memoryMB);
  // Shadows default to on only above 62999 MB (so, in practice, off).
  static int DefaultShadow(int memoryMB);
};

}  // namespace game::ui
