/*
 * Static access to the DeviceState of the current engine. Each call goes through
 * Engine::Current(), so an engine must be running, and with several engines the values are those
 * of the current one. Requests such as a new resolution or a web address are recorded in the state
 * first and then passed to the back end's callback if one is set, so they can be observed without
 * a back end.
 */
#include "platform/core/Device.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform::core {

DeviceState& CurrentDevice() { return Engine::Current().device(); }

int Screen::width() { return CurrentDevice().screenWidth; }
int Screen::height() { return CurrentDevice().screenHeight; }
Resolution Screen::currentResolution() { return CurrentDevice().nativeResolution; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
  auto& d = CurrentDevice();
  // A size that is not positive is ignored as a whole, including the full-screen flag.
  if (width <= 0 || height <= 0) return;
  d.screenWidth = width;
  d.screenHeight = height;
  d.fullScreen = fullScreen;
  if (d.onResolutionRequest) d.onResolutionRequest(width, height, fullScreen);
}

int Quality::level() { return CurrentDevice().qualityLevel; }
void Quality::SetLevel(int level) {
  auto& d = CurrentDevice();
  int last = static_cast<int>(d.qualityNames.size()) - 1;
  // Clamps to the named levels: with three names, 5 becomes 2 and -1 becomes 0.
  d.qualityLevel = level < 0 ? 0 : (level > last ? last : level);
}
const std::vector<std::string>& Quality::names() { return CurrentDevice().qualityNames; }

int SystemInfo::systemMemorySize() { return CurrentDevice().systemMemoryMB; }
bool SystemInfo::supportsTilt() { return CurrentDevice().tiltSensor; }

// Only raises a flag; the running frame goes on to its end.
void Application::Quit() { CurrentDevice().quitRequested = true; }
bool Application::quitRequested() { return CurrentDevice().quitRequested; }

bool Application::OpenURL(const std::string& url) {
  // rfind with position 0 matches only at the start of the text. The comparison is case-sensitive,
  // so the scheme must be in lower case.
  bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  // An address containing a blank, line break, quote, backtick or backslash is refused, not
  // escaped.
  bool clean = url.find_first_of(" \t\r\n\"'`\\") == std::string::npos;
  if (!web || !clean) {
    Log::Line("Refused to open address: " + url);
    return false;
  }
  auto& d = CurrentDevice();
  d.openedUrls.push_back(url);
  if (d.onOpenUrl) d.onOpenUrl(url);
  return true;
}

int Application::targetFrameRate() { return CurrentDevice().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { CurrentDevice().targetFrameRate = fps; }

}  // namespace platform::core
