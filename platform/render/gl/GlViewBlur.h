#pragma once
// Internal to the GL renderer: the dim-and-blur pass behind a paused or
// ended game's UI. The part of the frame a camera drew is shrunk to a
// quarter of its size, blurred there by separable Gaussian passes, and laid
// back over the same part dimmed, mixed in by the camera's blur amount. Uses
// only what GL 3.3 core and GLES 3.0 share (blits, 2D colour textures, a
// full-screen triangle from gl_VertexID).
#include "platform/render/gl/GlApi.h"

namespace platform::render::gl {

class GlViewBlur {
 public:
  // False (with a log line) when the shaders do not build.
  bool Init(const char* versionPrefix);
  void Destroy();
  // Blurs the rectangle (x, y, w, h) read from `source` (single-sampled)
  // into the same rectangle of `target`. Leaves `target` bound with the
  // rectangle as viewport. Returns the draw calls it made.
  int Apply(GLuint source, GLuint target, int x, int y, int w, int h, float amount);

 private:
  void EnsureTargets(int w, int h);
  GLuint blurProgram_ = 0, compositeProgram_ = 0;
  GLint blurTex_ = -1, blurStep_ = -1, compositeTex_ = -1, compositeAmount_ = -1, compositeDim_ = -1;
  GLuint vao_ = 0;
  GLuint fbo_[2] = {0, 0}, tex_[2] = {0, 0};
  int width_ = 0, height_ = 0;
};

}  // namespace platform::render::gl
