/*
 * Draws the queues with OpenGL into an off-screen frame and then copies that to the window. A
 * frame is BeginFrame, RenderCamera for each queue, RenderOverlay and EndFrame, in that order,
 * because each camera draws over what is already in the frame and the overlay must end on top. For
 * a camera the order is shadow map, clear, sky, opaque, transparent, particles and blur. GL keeps
 * its state between calls, so passes set what they depend on, and blending and the depth mask are
 * put back after use. The cached uniform values hold only within one camera's batches.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Log.h"
#include "platform/render/ImageFile.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Window.h"
#include "platform/render/gl/GlInstanceSlots.h"
#include "platform/render/gl/GlOverlay.h"
#include "platform/render/gl/GlPrograms.h"
#include "platform/render/gl/GlResources.h"
#include "platform/render/gl/GlViewBlur.h"
#include "platform/ui/DrawList.h"

#include "platform/render/gl/GlApi.h"

#include <glm/gtc/type_ptr.hpp>

#include <cstring>

namespace platform::render {

// How often the end of a frame reads GL's error flag: every frame on the
// desktop, every 300th in the browser (see EndFrame).
#if defined(__EMSCRIPTEN__)
constexpr uint64_t kFramesPerErrorCheck = 300;
#else
// With 1 the remainder is always 0, so each frame is checked until an error is logged; with 300 it
// is frames 0, 300, 600 and so on.
constexpr uint64_t kFramesPerErrorCheck = 1;
#endif

// Holds the GL object names, which belong to the window's context. There is no destructor to free
// them: Destroy must be called while the window still exists.
struct Renderer::Impl {
  Window* window = nullptr;
  gl::GlPrograms programs;
  gl::GlResources resources;
  gl::GlInstanceSlots instanceSlots;
  gl::GlViewBlur viewBlur;
  gl::GlOverlay overlay;
  // The scene target (multisampled when anti-aliasing is on) and, with
  // multisampling, the resolved copy that is shown and saved.
  GLuint fbo = 0, colorRb = 0, depthRb = 0;
  // Kept once made, even after anti-aliasing goes off; samples tells whether they are in use.
  GLuint resolveFbo = 0, resolveRb = 0;
  int width = 0, height = 0, samples = 0;
  // The context's most samples, read once: in the browser a glGet in a frame
  // run after the context was lost, before its event came, leaves an error
  // flag the next context's renderer would read as its own.
  int maxSamples = 0;
  GLuint shadowFbo = 0, shadowTex = 0;
  int shadowSize = 0;
  // For draws without vertex buffers: a core profile still wants a vertex array bound.
  GLuint emptyVao = 0;
  GLuint particleVao = 0, particleVbo = 0;
  std::vector<gl::InstanceData> staging;  // one batch's instances as drawn
  // The lit program's per-batch uniforms and texture as last sent (valid
  // while lookSet; SetLitUniforms starts a camera's batches afresh).
  struct BatchLook {
    Vec3 emissive;
    Vec4 uvTransform;
    GLuint texture = 0;
    bool unlit = false, receiveShadows = true;
  };
  BatchLook lastLook;
  bool lookSet = false;
  int drawCalls = 0, triangles = 0, shadowDrawCalls = 0, overlayDrawCalls = 0;
  bool haveFrame = false;
  bool errorLogged = false;
  uint64_t framesEnded = 0;

  bool Init(bool gles);
  void Destroy();
  void EnsureTarget(int w, int h, int wantedSamples);
  // The single-sampled frame, the only kind that can be read back or stretched.
  GLuint frameFbo() const { return samples > 0 ? resolveFbo : fbo; }
  void EnsureShadowMap(int size);
  void DrawBatch(const RenderBatch& b);
  void RenderShadows(const RenderQueue& q);
  void RenderSky(const RenderQueue& q);
  void SetLitUniforms(const RenderQueue& q);
  void RenderBatches(const std::vector<RenderBatch>& batches);
  void RenderParticles(const RenderQueue& q);
};

// Returns false only when the programs fail to build; a failed blur is logged and accepted. Needs
// the context current. The particle vertex array records its buffer and layout here, so later
// draws need not describe them again.
bool Renderer::Impl::Init(bool gles) {
  if (!programs.Build(gles)) return false;
  if (!viewBlur.Init(gl::ShaderPrefix(gles))) core::Log::Line("Renderer: no view blur; paused views stay sharp");
  resources.Init();
  glGenVertexArrays(1, &emptyVao);
  glGenVertexArrays(1, &particleVao);
  glGenBuffers(1, &particleVbo);
  glBindVertexArray(particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
  const GLsizei ps = sizeof(ParticleVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ps, reinterpret_cast<void*>(offsetof(ParticleVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ps, reinterpret_cast<void*>(offsetof(ParticleVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, ps, reinterpret_cast<void*>(offsetof(ParticleVertex, color)));
  overlay.Init();
  glBindVertexArray(0);
  EnsureShadowMap(1);  // a valid depth texture is always bound to the shadow sampler
  return true;
}

// Also used after a failed Init, when some names are still 0; glDelete calls ignore 0. The context
// is made current first because deletion acts on the current one.
void Renderer::Impl::Destroy() {
  window->MakeCurrent();
  instanceSlots.Destroy();
  resources.Destroy();
  programs.Destroy();
  viewBlur.Destroy();
  overlay.Destroy();
  glDeleteBuffers(1, &particleVbo);
  GLuint vaos[] = {emptyVao, particleVao};
  glDeleteVertexArrays(2, vaos);
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (colorRb) glDeleteRenderbuffers(1, &colorRb);
  if (depthRb) glDeleteRenderbuffers(1, &depthRb);
  if (resolveFbo) glDeleteFramebuffers(1, &resolveFbo);
  if (resolveRb) glDeleteRenderbuffers(1, &resolveRb);
  if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
  if (shadowTex) glDeleteTextures(1, &shadowTex);
}

void Renderer::Impl::EnsureTarget(int w, int h, int wantedSamples) {
  // A wish for 8 with a limit of 4 gives 4, and 1 becomes 0, since one sample counts as
  // anti-aliasing off.
  int n = std::clamp(wantedSamples, 0, maxSamples);
  if (n == 1) n = 0;
  if (fbo && w == width && h == height && n == samples) return;
  if (!fbo) {
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &colorRb);
    glGenRenderbuffers(1, &depthRb);
  }
  width = w;
  height = h;
  samples = n;
  glBindRenderbuffer(GL_RENDERBUFFER, colorRb);
  // With 0 samples this allocates ordinary single-sampled storage, so one call serves both cases.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_DEPTH_COMPONENT24, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    core::Log::Line("Renderer: the frame buffer is incomplete");
  if (n > 0) {
    if (!resolveFbo) {
      glGenFramebuffers(1, &resolveFbo);
      glGenRenderbuffers(1, &resolveRb);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, resolveRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveRb);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  }
  // New storage has undefined contents, so a screenshot must wait for the next EndFrame.
  haveFrame = false;
}

// Keeps the texture name and reallocates the storage when the size changes. On reallocation the
// scene frame buffer is bound again at the end, or 0 during Init, before one exists.
void Renderer::Impl::EnsureShadowMap(int size) {
  if (shadowTex && size == shadowSize) return;
  if (!shadowTex) {
    glGenTextures(1, &shadowTex);
    glGenFramebuffers(1, &shadowFbo);
  }
  shadowSize = size;
  glBindTexture(GL_TEXTURE_2D, shadowTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling compares a reference depth with the stored one and returns the result of the test,
  // not the depth; with linear filtering, neighbouring results may be blended.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
}

// Draws all instances of one batch in a single call with whatever program and state the caller has
// set, so the shadow and lit passes share it.
void Renderer::Impl::DrawBatch(const RenderBatch& b) {
  const gl::GpuMesh& g = resources.MeshFor(*b.mesh);
  if (g.indexCount == 0 || b.instances.empty()) return;
  staging.clear();
  // Caster batches carry no tints and get white.
  const bool tinted = b.tints.size() == b.instances.size();
  for (size_t i = 0; i < b.instances.size(); ++i) staging.push_back({b.instances[i], tinted ? b.tints[i] : Vec4(1.0f)});
  instanceSlots.Bind(b.mesh->id(), g, staging);
  glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(b.instances.size()));
  ++drawCalls;
  // 36 indices drawn for 10 instances count as 12 * 10 = 120 triangles.
  triangles += g.indexCount / 3 * static_cast<int>(b.instances.size());
}

// Fills the one shared map for this camera just before its view is drawn, so the next camera may
// overwrite it.
void Renderer::Impl::RenderShadows(const RenderQueue& q) {
  EnsureShadowMap(std::clamp(q.settings.shadowResolution, 256, 4096));
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, shadowSize, shadowSize);
  // A clear obeys the scissor box and the depth mask; either left over from another pass would
  // keep old depths in the map.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  // Only the faces turned to the sun go into the map, as the camera's pass
  // draws only the faces turned to it: a closed mesh's nearest surface to the
  // sun is one of them, so the map holds the same depths with half the
  // triangles to set up and bin.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths slightly away from the sun, so lit surfaces do not shadow themselves
  // through rounding.
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(programs.depth.id);
  glUniformMatrix4fv(programs.depth.viewProj, 1, GL_FALSE, glm::value_ptr(q.shadowViewProjection));
  const int before = drawCalls;
  for (auto& b : q.shadowCasters) DrawBatch(b);
  shadowDrawCalls += drawCalls - before;
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
}

// Painted before the scene without testing or writing depth, so later geometry covers it. It
// leaves depth testing, depth writes and culling off, and RenderCamera turns them on again.
void Renderer::Impl::RenderSky(const RenderQueue& q) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(programs.sky.id);
  const auto& s = programs.sky;
  Mat4 inv = glm::inverse(q.projection * q.view);
  glUniformMatrix4fv(s.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3fv(s.eye, 1, glm::value_ptr(q.cameraPosition));
  glUniform3fv(s.skyTop, 1, glm::value_ptr(q.settings.skyTopColor));
  glUniform3fv(s.horizon, 1, glm::value_ptr(q.settings.skyHorizonColor));
  glUniform3fv(s.ground, 1, glm::value_ptr(q.settings.groundColor));
  glUniform3fv(s.sunDir, 1, glm::value_ptr(q.sunDirection));
  // Without a sun the queue's colour may be left from earlier use, so black is sent instead.
  Vec3 sun = q.hasSun ? q.sunColor : Vec3(0.0f);
  glUniform3fv(s.sunColor, 1, glm::value_ptr(sun));
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls;
  ++triangles;
}

// Must run for each camera before RenderBatches: it selects the lit program, sets what all the
// camera's batches share and leaves texture unit 0 active, where RenderBatches binds.
void Renderer::Impl::SetLitUniforms(const RenderQueue& q) {
  const auto& l = programs.lit;
  glUseProgram(l.id);
  Mat4 vp = q.projection * q.view;
  glUniformMatrix4fv(l.viewProj, 1, GL_FALSE, glm::value_ptr(vp));
  glUniformMatrix4fv(l.shadowViewProj, 1, GL_FALSE, glm::value_ptr(q.shadowViewProjection));
  Vec3 sunColor = q.hasSun ? q.sunColor : Vec3(0.0f);
  glUniform3fv(l.sunDir, 1, glm::value_ptr(q.sunDirection));
  glUniform3fv(l.sunColor, 1, glm::value_ptr(sunColor));
  glUniform3fv(l.ambient, 1, glm::value_ptr(q.settings.ambientLight));
  // With no casters RenderShadows was skipped and the map holds something older, so shadows are
  // switched off.
  glUniform1i(l.shadows, q.shadows && !q.shadowCasters.empty() ? 1 : 0);
  glUniform1i(l.softShadows, q.softShadows ? 1 : 0);
  glUniform1f(l.shadowTexel, 1.0f / static_cast<float>(std::max(shadowSize, 1)));
  glUniform3fv(l.eye, 1, glm::value_ptr(q.cameraPosition));
  int n = static_cast<int>(std::min<size_t>(q.pointLights.size(), kMaxPointLights));
  glUniform1i(l.pointCount, n);
  Vec3 pos[kMaxPointLights], col[kMaxPointLights];
  float range[kMaxPointLights];
  for (int i = 0; i < n; ++i) {
    pos[i] = q.pointLights[i].position;
    col[i] = q.pointLights[i].color;
    range[i] = std::max(q.pointLights[i].range, 1e-3f);
  }
  if (n > 0) {
    glUniform3fv(l.pointPos, n, glm::value_ptr(pos[0]));
    glUniform3fv(l.pointColor, n, glm::value_ptr(col[0]));
    glUniform1fv(l.pointRange, n, range);
  }
  glUniform1i(l.fog, q.settings.fog ? 1 : 0);
  glUniform3fv(l.fogColor, 1, glm::value_ptr(q.settings.fogColor));
  glUniform2f(l.fogRange, q.settings.fogStartDistance, q.settings.fogEndDistance);
  glUniform1i(l.tex, 0);
  glUniform1i(l.shadowMap, 1);
  glUniform4f(l.color, 1.0f, 1.0f, 1.0f, 1.0f);  // the colour comes with each instance
  // Other passes may have bound other textures since, so the first batch sends everything.
  lookSet = false;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTex);
  glActiveTexture(GL_TEXTURE0);
}

// Keeps the given order, which matters for the sorted transparent list. The cache carries over
// from the opaque call to the transparent one, as RenderCamera changes only blending and the depth
// mask between them.
void Renderer::Impl::RenderBatches(const std::vector<RenderBatch>& batches) {
  const auto& l = programs.lit;
  for (const RenderBatch& b : batches) {
    const Material& m = *b.material;
    // Only what differs from the batch before is sent: each change of a
    // uniform or texture costs the driver a revalidation at the next draw.
    BatchLook look{m.emissive, Vec4(m.mainTextureScale, m.mainTextureOffset), resources.TextureFor(m.mainTexture()),
                   m.unlit, b.receiveShadows};
    if (!lookSet || look.emissive != lastLook.emissive) glUniform3fv(l.emissive, 1, glm::value_ptr(look.emissive));
    if (!lookSet || look.unlit != lastLook.unlit) glUniform1i(l.unlit, look.unlit ? 1 : 0);
    if (!lookSet || look.receiveShadows != lastLook.receiveShadows)
      glUniform1i(l.receiveShadows, look.receiveShadows ? 1 : 0);
    if (!lookSet || look.uvTransform != lastLook.uvTransform)
      glUniform4fv(l.uvTransform, 1, glm::value_ptr(look.uvTransform));
    if (!lookSet || look.texture != lastLook.texture) glBindTexture(GL_TEXTURE_2D, look.texture);
    lastLook = look;
    lookSet = true;
    DrawBatch(b);
  }
}

// Runs after the solid and transparent batches. Particles are tested against depth but do not
// write it: solids hide them, and they do not cut holes in one another.
void Renderer::Impl::RenderParticles(const RenderQueue& q) {
  if (q.particleVertices.empty()) return;
  glBindVertexArray(particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
  // All of the camera's particles go up at once, replacing the last contents; the batches then
  // draw ranges of the buffer.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(q.particleVertices.size() * sizeof(ParticleVertex)),
               q.particleVertices.data(), GL_STREAM_DRAW);
  glUseProgram(programs.particle.id);
  Mat4 vp = q.projection * q.view;
  glUniformMatrix4fv(programs.particle.viewProj, 1, GL_FALSE, glm::value_ptr(vp));
  glUniform1i(programs.particle.tex, 0);
  glEnable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  for (const ParticleBatch& b : q.particleBatches) {
    if (b.vertexCount == 0) continue;
    glBlendFunc(GL_SRC_ALPHA, b.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, b.texture ? resources.TextureFor(b.texture) : resources.dot());
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.firstVertex), static_cast<GLsizei>(b.vertexCount));
    ++drawCalls;
    triangles += static_cast<int>(b.vertexCount / 3);
  }
  // Put back on because a later depth clear would otherwise do nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// ---- Renderer ----

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Renderer::~Renderer() {
  if (impl_) impl_->Destroy();
}

// Returns null for a headless window, a GL version that is too old or a failed Init; otherwise the
// window's context has been made current.
std::unique_ptr<Renderer> Renderer::Create(Window& window) {
  if (window.headless()) return nullptr;
  window.MakeCurrent();
  auto impl = std::make_unique<Impl>();
  impl->window = &window;
  int version = gl::GlVersion();
  bool gles = gl::IsGles();
  // Versions are major times ten plus minor: 33 is 3.3, and ES needs only 30.
  if (version < (gles ? 30 : 33)) {
    core::Log::Line("Renderer: GL " + std::string(gles ? "ES " : "") + std::to_string(version / 10) + "." +
                    std::to_string(version % 10) + " is too old (3.3 or GLES 3.0 needed)");
    return nullptr;
  }
  if (!impl->Init(gles)) {
    // No Renderer owns the Impl yet, so what Init made has to be freed by hand.
    impl->Destroy();
    return nullptr;
  }
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  impl->maxSamples = maxSamples;
  const char* glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  core::Log::Line(std::string("Renderer: ") + (glRenderer ? glRenderer : "unknown GL") + (gles ? " (GLES)" : ""));
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

// Readies the target and clears all of it to black, which shows wherever no camera's rectangle
// reaches.
void Renderer::BeginFrame(int width, int height, int samples) {
  Impl& r = *impl_;
  r.window->MakeCurrent();
  r.drawCalls = 0;
  r.triangles = 0;
  r.shadowDrawCalls = 0;
  r.overlayDrawCalls = 0;
  r.resources.NextFrame();
  r.instanceSlots.NextFrame();
  // A size of 0 becomes 1, as empty storage cannot make a complete frame buffer.
  r.EnsureTarget(std::max(width, 1), std::max(height, 1), samples);
  glBindFramebuffer(GL_FRAMEBUFFER, r.fbo);
  glViewport(0, 0, r.width, r.height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::RenderCamera(const RenderQueue& q) {
  Impl& r = *impl_;
  // First, because this pass uses its own frame buffer and viewport, both set again below.
  if (q.shadows && !q.shadowCasters.empty()) r.RenderShadows(q);
  // The rectangle is in fractions of the frame: x 0.5 and width 0.5 of 1280 pixels give x 640 and
  // w 640. y counts from the bottom, as in GL.
  int x = static_cast<int>(q.rect.x * r.width), y = static_cast<int>(q.rect.y * r.height);
  int w = std::max(1, static_cast<int>(q.rect.width * r.width));
  int h = std::max(1, static_cast<int>(q.rect.height * r.height));
  glBindFramebuffer(GL_FRAMEBUFFER, r.fbo);
  glViewport(x, y, w, h);
  // The viewport does not limit clears; the scissor box does, so other cameras' pictures outside
  // it survive.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glDepthMask(GL_TRUE);
  switch (q.clear) {
    case CameraClear::Sky:
    case CameraClear::SolidColor:
      glClearColor(q.background.r, q.background.g, q.background.b, q.background.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    // Earlier colours stay, while this camera's objects are not hidden by what earlier cameras
    // drew.
    case CameraClear::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::Nothing:
      break;
  }
  if (q.clear == CameraClear::Sky) r.RenderSky(q);

  r.SetLitUniforms(q);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // meshes wind their front faces clockwise as seen by the camera
  glDisable(GL_BLEND);
  r.RenderBatches(q.opaque);
  // Depth is tested but not written, so overlapping transparent surfaces all blend, relying on
  // BuildQueue's far to near order.
  if (!q.transparent.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    r.RenderBatches(q.transparent);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  r.RenderParticles(q);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  // Comes after all else in this camera, so its whole view is blurred while later cameras and the
  // overlay stay sharp.
  if (q.blur > 0.0f) {
    GLuint source = r.fbo;
    if (r.samples > 0) {  // a multisampled picture is resolved before it is read
      glBindFramebuffer(GL_READ_FRAMEBUFFER, r.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, r.resolveFbo);
      // Copies only this camera's rectangle, at equal size on both sides, as resolving samples
      // allows no scaling.
      glBlitFramebuffer(x, y, x + w, y + h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      source = r.resolveFbo;
    }
    r.drawCalls += r.viewBlur.Apply(source, r.fbo, x, y, w, h, q.blur);
    glBindFramebuffer(GL_FRAMEBUFFER, r.fbo);
  }
}

void Renderer::RenderOverlay(const ui::DrawList& list) {
  Impl& r = *impl_;
  if (list.commands.empty() || list.vertices.empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, r.fbo);
  glViewport(0, 0, r.width, r.height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha gets its own factors so an opaque frame stays opaque: 0.5 over 1 gives 0.5 + 1 * 0.5 =
  // 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const gl::GlOverlay::Counts counts = r.overlay.Draw(list, r.width, r.height, r.programs.ui, r.resources);
  r.drawCalls += counts.drawCalls;
  r.overlayDrawCalls += counts.drawCalls;
  r.triangles += counts.triangles;
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

void Renderer::EndFrame() {
  Impl& r = *impl_;
  WindowSize size = r.window->drawableSize();
  // Samples are resolved into the copy first because that blit cannot stretch; the second blit, to
  // the window, can.
  if (r.samples > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, r.resolveFbo);
    glBlitFramebuffer(0, 0, r.width, r.height, 0, 0, r.width, r.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, r.frameFbo());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // A frame drawn smaller than the window (a full-screen resolution request)
  // is stretched smoothly.
  const bool sameSize = size.width == r.width && size.height == r.height;
  glBlitFramebuffer(0, 0, r.width, r.height, 0, 0, size.width, size.height, GL_COLOR_BUFFER_BIT,
                    sameSize ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, r.fbo);
  r.haveFrame = true;
  // In the browser glGetError waits for the GPU process to have run every
  // command sent before it (with a software rasteriser: the whole frame), so
  // there errors are read now and then; they stay set until read.
  if (!r.errorLogged && r.framesEnded++ % kFramesPerErrorCheck == 0) {
    GLenum error = glGetError();
    // A lost context answers with its own flag once; its event follows, and
    // drawing waits for the context to come back (RenderSystem).
    constexpr GLenum kContextLost = 0x9242;
    if (error != GL_NO_ERROR && error != kContextLost) {
      core::Log::Line("Renderer: GL error " + std::to_string(error) + " in this frame (reported once)");
      r.errorLogged = true;
    }
  }
  r.window->Swap();
}

// Reads the renderer's own frame, not the window, so it works after Swap and gives the drawn size
// even when the window shows it stretched.
bool Renderer::SaveScreenshot(const std::string& path) {
  Impl& r = *impl_;
  if (!r.haveFrame) {
    core::Log::Line("Screenshot " + path + " not written: no frame has been drawn yet");
    return false;
  }
  r.window->MakeCurrent();
  auto image = core::Image::Make(path, r.width, r.height);
  std::vector<uint8_t> rows(image->rgba.size());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, r.frameFbo());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  glBindFramebuffer(GL_FRAMEBUFFER, r.fbo);
  // GL rows run bottom to top; the file runs top to bottom.
  size_t stride = static_cast<size_t>(r.width) * 4;
  // With a height of 720, row 0 of the file comes from GL row 719.
  for (int y = 0; y < r.height; ++y)
    std::memcpy(&image->rgba[static_cast<size_t>(y) * stride], &rows[static_cast<size_t>(r.height - 1 - y) * stride],
                stride);
  for (size_t i = 3; i < image->rgba.size(); i += 4) image->rgba[i] = 255;  // the frame is opaque
  return ImageFile::SavePng(*image, path);
}

int Renderer::drawCalls() const {
  return impl_->drawCalls;
}
int Renderer::triangles() const {
  return impl_->triangles;
}
int Renderer::shadowDrawCalls() const {
  return impl_->shadowDrawCalls;
}
int Renderer::overlayDrawCalls() const {
  return impl_->overlayDrawCalls;
}
int Renderer::instanceUploads() const {
  return impl_->instanceSlots.uploadsMade();
}

}  // namespace platform::render
