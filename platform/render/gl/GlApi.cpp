#include "platform/render/gl/GlApi.h"

namespace platform::render::gl {

#if defined(__EMSCRIPTEN__)
// A WebGL 2 context is GLES 3.0; the page only starts the game when the
// browser offers one.
int GlVersion() {
  return 30;
}
bool IsGles() {
  return true;
}
#else
int GlVersion() {
  return epoxy_gl_version();
}
bool IsGles() {
  return !epoxy_is_desktop_gl();
}
#endif

}  // namespace platform::render::gl
