#pragma once
// The desktop window with its GL context (GL 3.3 core; GLES 3.0 on phones),
// resizable, with vsync. A headless window has a size and no GL at all, so
// the same code path runs without a display. Event pumping belongs to the
// app; it reaches the native window through `nativeHandle()`.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::render {

struct WindowOptions {
  bool resizable = true;
  bool vsync = true;
  bool hidden = false;  // tests: a context without showing anything
  bool fullScreen = false;
  bool gles = false;  // ask for a GLES 3.0 context on desktop too (phones always use GLES)
};

struct WindowSize {
  int width = 0;
  int height = 0;
};

class Window {
 public:
  // Null (with a log line) when no display or no GL 3.3 context is available.
  static std::unique_ptr<Window> Create(const std::string& title, int width, int height, WindowOptions options = {});
  static std::unique_ptr<Window> CreateHeadless(int width, int height);
  // True when a video display a person can see can be opened. SDL's
  // invisible drivers ("offscreen", "dummy"), which it falls back to when
  // there is no display, count only when SDL_VIDEODRIVER names them.
  static bool DisplayAvailable();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool headless() const { return headless_; }
  // Window size in screen units, and the drawable (pixel) size.
  WindowSize size() const;
  WindowSize drawableSize() const;
  // A resolution request from the game. Windowed: the window takes the
  // size. Full screen (as on phones): the window fills the display and the
  // frame is drawn at the requested size (at most the display's) and
  // stretched over it, so a smaller size draws fewer pixels.
  void SetSize(int width, int height, bool fullScreen = false);
  // The size the frame is drawn at: the drawable size, or the requested one
  // while full screen.
  WindowSize renderSize() const;
  void SetTitle(const std::string& title);
  void SetVsync(bool on);
  void MakeCurrent();
  void Swap();
  // The SDL_Window (as void*) for the app and input; null when headless.
  void* nativeHandle() const { return window_; }
  // Called (context still alive) when the window is being destroyed, so a
  // renderer attached to it can let go of its GL objects. Returns a token.
  int AddCloseListener(std::function<void()> listener);
  void RemoveCloseListener(int token);

 private:
  Window() = default;
  bool headless_ = true;
  int headlessWidth_ = 0;
  int headlessHeight_ = 0;
  WindowSize fullScreenRequest_{};  // 0 x 0 while windowed
  void* window_ = nullptr;          // SDL_Window*
  void* context_ = nullptr;         // SDL_GLContext
  std::vector<std::pair<int, std::function<void()>>> closeListeners_;
  int nextListener_ = 1;
};

}  // namespace platform::render
