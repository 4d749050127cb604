#pragma once
// Internal to the GL renderer: where the GL entry points come from. The
// desktop loads them through libepoxy; the browser links WebGL 2 directly
// through the GLES 3 headers. GlVersion() is the context's version times ten
// (33 for GL 3.3, 30 for GLES 3.0) and IsGles() tells the two families apart,
// so the renderer picks its shader prefix without knowing the platform.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace platform::render::gl {

int GlVersion();
bool IsGles();

}  // namespace platform::render::gl
