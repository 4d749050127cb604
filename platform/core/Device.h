#pragma once
// The device values the game reads and sets: screen size and resolution
// requests, quality level, system memory, target frame rate, quitting and
// opening web addresses. Tests set them directly; the desktop back end
// fills them from SDL and acts on the requests.
#include <functional>
#include <string>
#include <vector>

namespace platform::core {

struct Resolution {
  int width = 0;
  int height = 0;
  int refreshRate = 60;
};

struct DeviceState {
  int screenWidth = 1920;
  int screenHeight = 1080;
  bool fullScreen = false;
  Resolution nativeResolution{1920, 1080, 60};
  int qualityLevel = 0;
  std::vector<std::string> qualityNames{"Low", "Medium", "High"};
  int systemMemoryMB = 4096;
  // Whether the device can steer by tilt: a motion sensor, or on the desktop
  // the keys that tilt a virtual one. False in the browser, where SDL has no
  // motion sensor: the cars steer by the on-screen buttons there.
  bool tiltSensor = true;
  int targetFrameRate = -1;
  bool quitRequested = false;
  std::vector<std::string> openedUrls;  // every address handed to the browser
  // Set by the desktop back end.
  std::function<void(int width, int height, bool fullScreen)> onResolutionRequest;
  std::function<void(const std::string& url)> onOpenUrl;
  // Called after the game wrote to its data folder (a committed store flush,
  // a cache file), so a platform whose files live in memory first (the
  // browser) can persist them.
  std::function<void()> onDataWritten;
};

class Screen {
 public:
  static int width();
  static int height();
  static Resolution currentResolution();
  static void SetResolution(int width, int height, bool fullScreen);
};

class Quality {
 public:
  static int level();
  static void SetLevel(int level);
  static const std::vector<std::string>& names();
};

class SystemInfo {
 public:
  // Total system memory in megabytes.
  static int systemMemorySize();
  // Whether the device can steer by tilt (DeviceState::tiltSensor).
  static bool supportsTilt();
};

class Application {
 public:
  static void Quit();
  static bool quitRequested();
  // Opens an http or https address in the system browser; anything else is
  // refused with a log line.
  static bool OpenURL(const std::string& url);
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
};

DeviceState& CurrentDevice();

}  // namespace platform::core
