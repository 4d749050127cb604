/*
 * Holds the GLSL for the renderer's five programs and builds them. Build picks the version prefix,
 * then Link compiles both stages of a program through Compile, which puts that prefix in front of
 * the body. Uniform locations are looked up only after all five have linked. The attribute
 * locations of the lit and UI shaders must agree with the layouts set up in GlResources,
 * GlInstanceSlots and GlOverlay, and the uniform names with the strings in Build; a mismatch gives
 * no compile error.
 */
#include "platform/render/gl/GlPrograms.h"

#include "platform/core/Log.h"

#include <string>

namespace platform::render::gl {

namespace {

const char* kDesktopPrefix = "#version 330 core\n";
// GLES fragment shaders have no default precision for float or sampler2DShadow, so the lit shader
// would not compile without these lines. The version directive has to stay first.
const char* kGlesPrefix =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
// Shared state read by Compile; Build sets it before the first Link, so the two kinds of context
// cannot be built for at the same time.
const char* gPrefix = kDesktopPrefix;

// The world matrix arrives per instance as four columns in attributes 4 to 7. Normals go through
// the inverse transpose so that they stay perpendicular to the surface under uneven scaling; the
// fragment shader normalizes them. The UV transform scales by xy and offsets by zw before the
// flip, so a transformed v of 0.25 samples at 0.75.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aM0;
layout(location = 5) in vec4 aM1;
layout(location = 6) in vec4 aM2;
layout(location = 7) in vec4 aM3;
layout(location = 8) in vec4 aTint;
uniform mat4 uViewProj;
uniform mat4 uShadowViewProj;
uniform vec4 uUvTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
flat out vec4 vTint;
void main() {
  mat4 m = mat4(aM0, aM1, aM2, aM3);
  vTint = aTint;
  vec4 w = m * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = transpose(inverse(mat3(m))) * aNormal;
  vec2 uv = aUv * uUvTransform.xy + uUvTransform.zw;
  vUv = vec2(uv.x, 1.0 - uv.y);  // mesh v runs up; image rows run down
  vColor = aColor;
  vShadow = uShadowViewProj * w;
  gl_Position = uViewProj * w;
}
)";

// SunShadow returns 1 for lit and 0 for shadowed, and treats points outside the shadow map as lit.
// Its bias grows from 0.0008 facing the sun to 0.0033 edge-on, against self-shadowing on slanted
// surfaces. Soft shadows average nine taps 1.5 texels apart, hard ones four taps half a texel off
// centre. Back faces flip their normal so both sides are lit. Point lights cast no shadow and fade
// with the square of the remaining range: a quarter is left at half range. Unlit surfaces skip all
// lighting but still take fog, which is half strength midway through uFogRange.
const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
flat in vec4 vTint;
out vec4 fragColor;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform int uUnlit;
uniform int uReceiveShadows;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uShadows;
uniform int uSoftShadows;
uniform float uShadowTexel;
uniform vec3 uEye;
uniform int uPointCount;
uniform vec3 uPointPos[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
float SunShadow(float ndl) {
  if (uShadows == 0 || uReceiveShadows == 0) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
  float bias = 0.0008 + 0.0025 * (1.0 - ndl);
  float s = 0.0;
  if (uSoftShadows != 0) {
    for (int y = -1; y <= 1; ++y)
      for (int x = -1; x <= 1; ++x)
        s += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * 1.5 * uShadowTexel, p.z - bias));
    return s / 9.0;
  }
  s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, p.z - bias));
  return s * 0.25;
}
void main() {
  vec4 base = texture(uTex, vUv) * vColor * uColor * vTint;
  vec3 color;
  if (uUnlit != 0) {
    color = base.rgb + uEmissive;
  } else {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = uAmbient * mix(0.65, 1.1, n.y * 0.5 + 0.5);
    float ndl = max(dot(n, -uSunDir), 0.0);
    light += uSunColor * ndl * SunShadow(ndl);
    for (int i = 0; i < 4; ++i) {
      if (i >= uPointCount) break;
      vec3 d = uPointPos[i] - vWorld;
      float dist = length(d);
      float fall = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);
      light += uPointColor[i] * max(dot(n, d / max(dist, 0.0001)), 0.0) * fall * fall;
    }
    color = base.rgb * light + uEmissive;
  }
  if (uFog != 0) {
    float f = clamp((distance(vWorld, uEye) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    color = mix(color, uFogColor, f);
  }
  fragColor = vec4(color, base.a);
}
)";

// Reads only the position and the instance matrix, at the same locations as the lit shader, so the
// same vertex arrays serve both programs. The vertex transform must stay equivalent to the lit
// one, or depths would not match the drawn surfaces.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 aM0;
layout(location = 5) in vec4 aM1;
layout(location = 6) in vec4 aM2;
layout(location = 7) in vec4 aM3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * mat4(aM0, aM1, aM2, aM3) * vec4(aPos, 1.0); }
)";

// The colour is a constant; the depth value comes from the rasterizer, not from this shader.
const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Needs no vertex buffer: vertex IDs 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3), one
// triangle that covers the whole screen without a diagonal seam.
const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Each pixel is taken back to the far plane and the view direction is measured from uEye, so the
// inverse matrix and the eye must come from the same camera. The power 0.6 makes the sky leave the
// horizon colour quickly (a dir.y of 0.1 is already about a quarter of the way to the top colour),
// while the ground colour is complete at a dir.y of -1/6. uSunDir points away from the sun, hence
// the minus; the power 600 keeps the glow to a few degrees.
const char* kSkyFragment = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec3 uSkyTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uEye);
  vec3 c = dir.y >= 0.0 ? mix(uHorizon, uSkyTop, pow(dir.y, 0.6)) : mix(uHorizon, uGround, min(-dir.y * 6.0, 1.0));
  c += uSunColor * pow(max(dot(dir, -uSunDir), 0.0), 600.0);
  fragColor = vec4(c, 1.0);
}
)";

// Positions are already in world space, so there is no instance matrix. Unlike the lit shader, it
// passes v on without flipping it.
const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kTexturedFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

// The UI: commands of several images in one draw (each vertex names the
// texture unit of its image) and of several clips (each vertex carries its
// clip in frame pixels, kept as the scissor test would keep pixels). The
// derivatives are taken before any branch, so the mip level is as a plain
// texture() call would pick it.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in ivec4 aClip;
layout(location = 4) in int aSlot;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out ivec4 vClip;
flat out int vSlot;
void main() {
  vUv = aUv;
  vColor = aColor;
  vClip = aClip;
  vSlot = aSlot;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The if chain is there because GLSL 3.30 and GLSL ES 3.00 only allow constant indices into a
// sampler array. The eight samplers must match GlOverlay::kImageSlots, so changing one means
// changing the array, this chain and that constant together. The clip includes its lower edges and
// excludes its upper ones: a clip from 10 to 20 keeps pixels 10 to 19.
const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in ivec4 vClip;
flat in int vSlot;
out vec4 fragColor;
uniform sampler2D uTex[8];
void main() {
  vec2 dx = dFdx(vUv);
  vec2 dy = dFdy(vUv);
  ivec2 p = ivec2(gl_FragCoord.xy);
  if (p.x < vClip.x || p.y < vClip.y || p.x >= vClip.z || p.y >= vClip.w) discard;
  vec4 t;
  if (vSlot == 0) t = textureGrad(uTex[0], vUv, dx, dy);
  else if (vSlot == 1) t = textureGrad(uTex[1], vUv, dx, dy);
  else if (vSlot == 2) t = textureGrad(uTex[2], vUv, dx, dy);
  else if (vSlot == 3) t = textureGrad(uTex[3], vUv, dx, dy);
  else if (vSlot == 4) t = textureGrad(uTex[4], vUv, dx, dy);
  else if (vSlot == 5) t = textureGrad(uTex[5], vUv, dx, dy);
  else if (vSlot == 6) t = textureGrad(uTex[6], vUv, dx, dy);
  else t = textureGrad(uTex[7], vUv, dx, dy);
  fragColor = t * vColor;
}
)";

// GL joins the two strings into one source, which is how one body serves both GL families. Returns
// 0 after logging the compiler's message, with the failed shader already deleted; `what` only
// names the program in the log.
GLuint Compile(GLenum type, const char* body, const char* what) {
  GLuint s = glCreateShader(type);
  const char* sources[2] = {gPrefix, body};
  glShaderSource(s, 2, sources, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    core::Log::Line(std::string("Shader ") + what + " does not compile: " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Both stages are compiled before either result is checked, so one run logs the errors of both.
// Returns 0 on failure and leaves no shader or program behind.
GLuint Link(const char* vertex, const char* fragment, const char* what) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, what);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, what);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Deleting an attached shader only marks it; GL frees it when the program goes, so nothing else
  // has to keep the shader names.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    core::Log::Line(std::string("Shader ") + what + " does not link: " + log);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace

const char* ShaderPrefix(bool gles) {
  return gles ? kGlesPrefix : kDesktopPrefix;
}

// All five programs are linked before the check, so a single run reports every broken one. On
// failure the programs that did link keep their ids until Destroy, and no uniform location has
// been set.
bool GlPrograms::Build(bool gles) {
  gPrefix = gles ? kGlesPrefix : kDesktopPrefix;
  lit.id = Link(kLitVertex, kLitFragment, "lit");
  depth.id = Link(kDepthVertex, kDepthFragment, "depth");
  sky.id = Link(kSkyVertex, kSkyFragment, "sky");
  particle.id = Link(kParticleVertex, kTexturedFragment, "particle");
  ui.id = Link(kUiVertex, kUiFragment, "ui");
  if (!lit.id || !depth.id || !sky.id || !particle.id || !ui.id) return false;
  // A name that is absent or optimized out gives -1, which the glUniform calls silently ignore, so
  // a misspelt name shows up only as a value that never arrives.
  auto u = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
  GLuint p = lit.id;
  lit.viewProj = u(p, "uViewProj");
  lit.shadowViewProj = u(p, "uShadowViewProj");
  lit.uvTransform = u(p, "uUvTransform");
  lit.color = u(p, "uColor");
  lit.emissive = u(p, "uEmissive");
  lit.unlit = u(p, "uUnlit");
  lit.receiveShadows = u(p, "uReceiveShadows");
  lit.sunDir = u(p, "uSunDir");
  lit.sunColor = u(p, "uSunColor");
  lit.ambient = u(p, "uAmbient");
  lit.softShadows = u(p, "uSoftShadows");
  lit.shadows = u(p, "uShadows");
  lit.shadowTexel = u(p, "uShadowTexel");
  lit.eye = u(p, "uEye");
  lit.pointCount = u(p, "uPointCount");
  // For an array, the plain name gives the location of element 0, and a glUniform call with a
  // count fills the elements from there. The same holds for ui.tex.
  lit.pointPos = u(p, "uPointPos");
  lit.pointColor = u(p, "uPointColor");
  lit.pointRange = u(p, "uPointRange");
  lit.fog = u(p, "uFog");
  lit.fogColor = u(p, "uFogColor");
  lit.fogRange = u(p, "uFogRange");
  lit.tex = u(p, "uTex");
  lit.shadowMap = u(p, "uShadowMap");
  depth.viewProj = u(depth.id, "uViewProj");
  p = sky.id;
  sky.invViewProj = u(p, "uInvViewProj");
  sky.eye = u(p, "uEye");
  sky.skyTop = u(p, "uSkyTop");
  sky.horizon = u(p, "uHorizon");
  sky.ground = u(p, "uGround");
  sky.sunDir = u(p, "uSunDir");
  sky.sunColor = u(p, "uSunColor");
  particle.viewProj = u(particle.id, "uViewProj");
  particle.tex = u(particle.id, "uTex");
  ui.screen = u(ui.id, "uScreen");
  ui.tex = u(ui.id, "uTex");
  return true;
}

// Also right after a failed Build: ids of 0 are skipped, and zeroing them makes a second call
// harmless.
void GlPrograms::Destroy() {
  for (GLuint id : {lit.id, depth.id, sky.id, particle.id, ui.id})
    if (id) glDeleteProgram(id);
  lit.id = depth.id = sky.id = particle.id = ui.id = 0;
}

}  // namespace platform::render::gl
