#pragma once
// Internal to the GL renderer: the shader programs (one source for GL 3.3
// core and GLES 3.0, chosen by a version prefix) and their uniform
// locations. Included only by the renderer's .cpp files.
#include "platform/render/gl/GlApi.h"

namespace platform::render::gl {

struct LitProgram {
  GLuint id = 0;
  GLint viewProj, shadowViewProj, uvTransform, color, emissive, unlit, receiveShadows;
  GLint sunDir, sunColor, ambient, shadows, softShadows, shadowTexel, eye;
  GLint pointCount, pointPos, pointColor, pointRange, fog, fogColor, fogRange, tex, shadowMap;
};

struct DepthProgram {
  GLuint id = 0;
  GLint viewProj;
};

struct SkyProgram {
  GLuint id = 0;
  GLint invViewProj, eye, skyTop, horizon, ground, sunDir, sunColor;
};

struct ParticleProgram {
  GLuint id = 0;
  GLint viewProj, tex;
};

struct UiProgram {
  GLuint id = 0;
  GLint screen, tex;  // tex: the first of the eight image samplers
};

// The first line(s) every shader source starts with on that kind of context.
const char* ShaderPrefix(bool gles);

struct GlPrograms {
  LitProgram lit;
  DepthProgram depth;
  SkyProgram sky;
  ParticleProgram particle;
  UiProgram ui;
  // Compiles and links every program for desktop GL 3.3 core or GLES 3.0;
  // false (with log lines) on failure.
  bool Build(bool gles);
  void Destroy();
};

}  // namespace platform::render::gl
