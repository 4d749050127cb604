/*
 * Opens an SDL window with a GL context, or a headless one that is only a stored size and on which
 * the SDL calls are skipped. A window from Create holds one use of SDL's video subsystem until its
 * destructor gives it back, and Create's own failure paths return it too. SetSize records a
 * full-screen resolution that renderSize later uses as an upper limit, while the desktop mode
 * stays as it is.
 */
#include "platform/render/Window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/core/Log.h"

#include <SDL.h>

namespace platform::render {

namespace {
SDL_Window* AsWindow(void* w) {
  return static_cast<SDL_Window*>(w);
}

// SDL counts these initialisations, so each true result needs one matching SDL_QuitSubSystem; a
// false one needs none.
bool InitVideo() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    core::Log::Line(std::string("No video display: ") + SDL_GetError());
    return false;
  }
  return true;
}
}  // namespace

bool Window::DisplayAvailable() {
  if (!InitVideo()) return false;
  bool ok = SDL_GetNumVideoDisplays() > 0;
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  // A driver that shows nothing counts as a display only when the environment asked for it. With
  // "offscreen" running, an unset SDL_VIDEODRIVER gives false, while "x11,offscreen" keeps the
  // result, as strstr finds the name anywhere in the list.
  if (invisible && !(asked && std::strstr(asked, driver))) ok = false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return ok;
}

std::unique_ptr<Window> Window::Create(const std::string& title, int width, int height, WindowOptions options) {
  if (width <= 0 || height <= 0) {
    core::Log::Line("Window size " + std::to_string(width) + "x" + std::to_string(height) + " is invalid");
    return nullptr;
  }
  if (!InitVideo()) return nullptr;
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)  // phones and WebGL 2 speak GLES 3
  options.gles = true;
#endif
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both. The request is GLES 3.0 or core GL 3.3.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      options.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The scene has its own depth buffer in the renderer's offscreen frame; the
  // window's buffers only take the finished colour, so they get no depth or
  // stencil of their own (a frame-sized buffer less).
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* sdlWindow =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!sdlWindow) {
    core::Log::Line(std::string("Cannot open a window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
  if (!context) {
    core::Log::Line(std::string("Cannot create a ") + (options.gles ? "GLES 3.0" : "GL 3.3") +
                    " context: " + SDL_GetError());
    // From here on a failure has two things to undo: the window first, then the video subsystem it
    // depends on.
    SDL_DestroyWindow(sdlWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  w->headless_ = false;
  w->window_ = sdlWindow;
  w->context_ = context;
  // This must follow headless_ = false, or SetVsync would return at once. It also needs a current
  // context, which SDL_GL_CreateContext has just provided.
  w->SetVsync(options.vsync);
  return w;
}

std::unique_ptr<Window> Window::CreateHeadless(int width, int height) {
  std::unique_ptr<Window> w(new Window());
  w->headless_ = true;
  // Sizes below 1 are raised to 1 here, where Create refuses them.
  w->headlessWidth_ = std::max(width, 1);
  w->headlessHeight_ = std::max(height, 1);
  return w;
}

int Window::AddCloseListener(std::function<void()> listener) {
  closeListeners_.emplace_back(nextListener_, std::move(listener));
  // The token handed back equals the one just stored, and the counter then moves on, so a removed
  // listener's token is not given out again.
  return nextListener_++;
}

void Window::RemoveCloseListener(int token) {
  std::erase_if(closeListeners_, [token](const auto& l) { return l.first == token; });
}

Window::~Window() {
  // Listeners run first, while the window and context still exist. They are moved to a local list
  // so that one which adds or removes listeners does not disturb the loop; any added now are not
  // called.
  auto listeners = std::move(closeListeners_);
  closeListeners_.clear();
  for (auto& [token, listener] : listeners) listener();
  if (headless_) return;
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(AsWindow(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (SDL_WasInit(0) == 0) SDL_Quit();  // the last user: release what SDL keeps globally
}

WindowSize Window::size() const {
  if (headless_) return {headlessWidth_, headlessHeight_};
  WindowSize s;
  SDL_GetWindowSize(AsWindow(window_), &s.width, &s.height);
  return s;
}

// Pixels, where size() gives SDL's screen units. On a high-density display at scale 2, an 800x600
// window has a 1600x1200 drawable.
WindowSize Window::drawableSize() const {
  if (headless_) return {headlessWidth_, headlessHeight_};
  WindowSize s;
  SDL_GL_GetDrawableSize(AsWindow(window_), &s.width, &s.height);
  return s;
}

void Window::SetSize(int width, int height, bool fullScreen) {
  if (width <= 0 || height <= 0) {
    core::Log::Line("Resolution " + std::to_string(width) + "x" + std::to_string(height) + " refused");
    return;
  }
  // Going windowed clears the request, so renderSize follows the drawable again.
  fullScreenRequest_ = fullScreen ? WindowSize{width, height} : WindowSize{};
  if (headless_) {
    if (!fullScreen) {
      headlessWidth_ = width;
      headlessHeight_ = height;
    }
    return;
  }
  SDL_SetWindowFullscreen(AsWindow(window_), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // The window leaves full screen first, so that the size applies to its windowed state.
  if (!fullScreen) SDL_SetWindowSize(AsWindow(window_), width, height);
}

WindowSize Window::renderSize() const {
  WindowSize drawable = drawableSize();
  if (fullScreenRequest_.width <= 0 || fullScreenRequest_.height <= 0) return drawable;
  // Each axis is limited separately. On a 1920x1080 drawable a request for 1280x720 is kept,
  // 3840x2160 becomes 1920x1080, and 2560x720 becomes 1920x720.
  return {std::min(fullScreenRequest_.width, drawable.width), std::min(fullScreenRequest_.height, drawable.height)};
}

void Window::SetTitle(const std::string& title) {
  if (!headless_) SDL_SetWindowTitle(AsWindow(window_), title.c_str());
}

void Window::SetVsync(bool on) {
  if (headless_) return;
  // An interval of -1 asks for adaptive sync; a nonzero result means it was refused, and 1 then
  // waits for every refresh.
  if (on && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);  // adaptive when offered
  if (!on) SDL_GL_SetSwapInterval(0);
}

void Window::MakeCurrent() {
  if (!headless_) SDL_GL_MakeCurrent(AsWindow(window_), static_cast<SDL_GLContext>(context_));
}

void Window::Swap() {
  if (!headless_) SDL_GL_SwapWindow(AsWindow(window_));
}

}  // namespace platform::render
