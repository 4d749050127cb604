/*
 * Copies a rectangle of one framebuffer into a small texture, blurs it by drawing back and forth
 * between two textures of that size, then blends the result over a target framebuffer. Init builds
 * the two programs and has to succeed before Apply is of use. Apply makes or resizes the textures
 * itself when the size asked for changes. Destroy sets the handles back to zero, and the other
 * methods take a zero handle to mean not made yet.
 */
#include "platform/render/gl/GlViewBlur.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <string>

namespace platform::render::gl {

namespace {

// Vertex numbers 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3): one triangle that reaches
// past the viewport, so no vertex buffer is needed and no diagonal seam appears. vUv runs from 0
// to 2 on it and is 0 to 1 over the visible part.
const char* kFullScreenVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Nine Gaussian taps folded into five linear fetches along uStep.
const char* kBlurFragment = R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uTex;
uniform vec2 uStep;
void main() {
  vec3 c = texture(uTex, vUv).rgb * 0.2270270;
  c += texture(uTex, vUv + uStep * 1.3846154).rgb * 0.3162162;
  c += texture(uTex, vUv - uStep * 1.3846154).rgb * 0.3162162;
  c += texture(uTex, vUv + uStep * 3.2307692).rgb * 0.0702703;
  c += texture(uTex, vUv - uStep * 3.2307692).rgb * 0.0702703;
  fragColor = vec4(c, 1.0);
}
)";

// Alpha carries the blur amount and leaves the mixing to blending. At amount 0.5 and dim 0.6 a
// pixel becomes 0.3 of the blurred colour plus 0.5 of what the target held.
const char* kCompositeFragment = R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uTex;
uniform float uAmount;
uniform float uDim;
void main() { fragColor = vec4(texture(uTex, vUv).rgb * uDim, uAmount); }
)";

// Blur passes at the shrunk size (each a horizontal and a vertical one).
constexpr int kPasses = 2;
// How dark the blurred view gets at full amount.
constexpr float kDim = 0.6f;

// Joins prefix and body into one shader source. The prefix goes first because a #version directive
// must come before the rest of the code. Returns 0 after logging when compilation fails.
GLuint Stage(GLenum type, const char* prefix, const char* body) {
  GLuint s = glCreateShader(type);
  const char* sources[2] = {prefix, body};
  glShaderSource(s, 2, sources, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    core::Log::Line(std::string("Shader view blur does not compile: ") + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Links the shared vertex stage with the given fragment stage; 0 when a stage or the link fails.
GLuint Program(const char* prefix, const char* fragment) {
  GLuint vs = Stage(GL_VERTEX_SHADER, prefix, kFullScreenVertex);
  GLuint fs = Stage(GL_FRAGMENT_SHADER, prefix, fragment);
  GLuint p = 0;
  if (vs && fs) {
    p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
      core::Log::Line("Shader view blur does not link");
      glDeleteProgram(p);
      p = 0;
    }
  }
  // GL keeps an attached shader alive until its program is deleted, so both can be released here
  // whether or not the link worked.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  return p;
}

}  // namespace

bool GlViewBlur::Init(const char* versionPrefix) {
  blurProgram_ = Program(versionPrefix, kBlurFragment);
  compositeProgram_ = Program(versionPrefix, kCompositeFragment);
  if (!blurProgram_ || !compositeProgram_) return false;
  blurTex_ = glGetUniformLocation(blurProgram_, "uTex");
  blurStep_ = glGetUniformLocation(blurProgram_, "uStep");
  compositeTex_ = glGetUniformLocation(compositeProgram_, "uTex");
  compositeAmount_ = glGetUniformLocation(compositeProgram_, "uAmount");
  compositeDim_ = glGetUniformLocation(compositeProgram_, "uDim");
  // A core profile refuses to draw without a bound vertex array, even when the shader reads no
  // attributes.
  glGenVertexArrays(1, &vao_);
  return true;
}

// Needs the GL context to be current. Textures and framebuffers are generated in pairs, so the
// first handle of each tells whether both exist. Zeroing makes a second call harmless.
void GlViewBlur::Destroy() {
  if (blurProgram_) glDeleteProgram(blurProgram_);
  if (compositeProgram_) glDeleteProgram(compositeProgram_);
  blurProgram_ = compositeProgram_ = 0;
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vao_ = 0;
  if (fbo_[0]) glDeleteFramebuffers(2, fbo_);
  if (tex_[0]) glDeleteTextures(2, tex_);
  fbo_[0] = fbo_[1] = tex_[0] = tex_[1] = 0;
  width_ = height_ = 0;
}

// Keeps the storage while the size stays the same. On a change the same texture names get new
// storage, so views of different sizes blurred in turn reallocate at each switch.
void GlViewBlur::EnsureTargets(int w, int h) {
  if (tex_[0] && w == width_ && h == height_) return;
  if (!tex_[0]) {
    glGenTextures(2, tex_);
    glGenFramebuffers(2, fbo_);
  }
  width_ = w;
  height_ = h;
  for (int i = 0; i < 2; ++i) {
    glBindTexture(GL_TEXTURE_2D, tex_[i]);
    // The contents start undefined. That is fine because Apply fills texture 0 by the blit and
    // texture 1 by the first pass before reading either.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The blur fetches between texels and relies on linear filtering to weigh two neighbours at
    // once. The default minifying filter would also expect mipmaps, which are not made.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Fetches beyond the border repeat the edge texel instead of bringing in colour from the
    // opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_[i]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex_[i], 0);
  }
}

int GlViewBlur::Apply(GLuint source, GLuint target, int x, int y, int w, int h, float amount) {
  if (!blurProgram_ || w <= 0 || h <= 0) return 0;
  // 1920x1080 shrinks to 480x270; a side under 4 pixels would become 0, so it is held at 1.
  const int sw = std::max(1, w / 4), sh = std::max(1, h / 4);
  EnsureTargets(sw, sh);
  // The scissor also cuts blits, so it must be off before the copy below. Scissor, depth test,
  // culling and blending stay off on return; a caller that needs them has to enable them again.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_[0]);
  glBlitFramebuffer(x, y, x + w, y + h, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindVertexArray(vao_);
  glUseProgram(blurProgram_);
  glUniform1i(blurTex_, 0);
  glActiveTexture(GL_TEXTURE0);
  glViewport(0, 0, sw, sh);
  int calls = 0;
  for (int pass = 0; pass < kPasses; ++pass) {
    for (int axis = 0; axis < 2; ++axis) {  // 0 → 1 across, 1 → 0 down
      // Each draw reads one texture and writes the other, since sampling the texture being drawn
      // to is undefined. After both axes the result is back in texture 0, where the next pass and
      // the composite expect it.
      glBindFramebuffer(GL_FRAMEBUFFER, fbo_[1 - axis]);
      glBindTexture(GL_TEXTURE_2D, tex_[axis]);
      glUniform2f(blurStep_, axis == 0 ? 1.0f / static_cast<float>(sw) : 0.0f,
                  axis == 1 ? 1.0f / static_cast<float>(sh) : 0.0f);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      ++calls;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  // The viewport maps the full-screen triangle onto the rectangle, so nothing outside it is
  // painted.
  glViewport(x, y, w, h);
  glUseProgram(compositeProgram_);
  glUniform1i(compositeTex_, 0);
  glUniform1f(compositeAmount_, std::clamp(amount, 0.0f, 1.0f));
  glUniform1f(compositeDim_, kDim);
  glBindTexture(GL_TEXTURE_2D, tex_[0]);
  glEnable(GL_BLEND);
  // Colour is mixed by the source alpha, while the factors zero and one leave the target's own
  // alpha as it was.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  // Two passes of two draws plus the composite make 5; the blit is not counted.
  return calls + 1;
}

}  // namespace platform::render::gl
