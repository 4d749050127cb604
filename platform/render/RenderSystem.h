#pragma once
// The renderer's place in the frame. It keeps the enabled cameras, lights,
// mesh renderers and particle systems of its engine (they register
// themselves), computes per-renderer visibility on the CPU in the
// UpdateVisibility phase and sends the became-visible / became-invisible
// reports (in renderer creation order), and, when a window with GL is
// attached, builds each camera's batches and draws them with the UI overlay
// on top in the Draw phase. Headless it never touches GL.
//
// The app: `engine.System<RenderSystem>().AttachWindow(window)`, then each
// frame `SetOverlay(drawList)` before `engine.Step(dt)`.
#include "platform/core/EngineSystem.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderStats.h"
#include "platform/ui/DrawList.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::core {
class Engine;
}

namespace platform::render {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class Renderer;
class RendererTable;
class Window;

class RenderSystem : public core::EngineSystem {
 public:
  explicit RenderSystem(core::Engine& engine);
  ~RenderSystem() override;
  int priority() const override { return 1000; }

  // Attaches a window (null detaches). A GL window gets a Renderer; a
  // headless one only feeds the screen size. The window must outlive the
  // attachment (a window destroyed while attached detaches itself). Also routes the game's resolution requests to the
  // window when nothing else handles them.
  void AttachWindow(Window* window);
  bool hasGraphics() const { return renderer_ != nullptr; }

  // The window's GL context is gone (a phone browser's tab sent to the
  // background, a GPU reset): drawing stops and the renderer is dropped with
  // its GPU copies. What it drew from stays on the CPU side (meshes, images,
  // the UI's glyph atlas, the settings), and the game keeps running.
  void GraphicsLost();
  // The context is back: a new renderer compiles its programs and makes its
  // buffers, and meshes and textures are uploaded again as they are drawn.
  // False (with a log line) when no renderer can be made; nothing happens
  // when graphics were not lost.
  bool GraphicsRestored();
  bool graphicsLost() const { return graphicsLost_; }

  // The UI drawn over the 3D view in the next Draw phase (copied).
  void SetOverlay(const ui::DrawList& list);
  void ClearOverlay();
  // Writes the last drawn frame as PNG; false with a log line when no frame
  // has been drawn (headless) or the file cannot be written.
  bool SaveScreenshot(const std::string& path);

  RenderSettings& settings() { return settings_; }
  const RenderStats& stats() const { return stats_; }
  // What each camera drew in the last Draw phase (benchmarks look at the
  // batches; empty headless).
  const std::vector<RenderQueue>& lastQueues() const { return queues_; }

  // Enabled cameras in drawing order.
  const std::vector<Camera*>& cameras();
  Camera* mainCamera();
  // Builds what `camera` draws this frame from the visibility computed in
  // the last UpdateVisibility (CPU only; the benchmark times it).
  void BuildQueue(const Camera& camera, RenderQueue& out);

  // ---- frame phases ----
  void BeginFrame(float unscaledDeltaTime) override;
  void UpdateVisibility() override;
  void Draw() override;

  // ---- registration (components call these) ----
  void Register(MeshRenderer* r);
  void Unregister(MeshRenderer* r);
  void Register(Camera* c);
  void Unregister(Camera* c);
  void Register(Light* l);
  void Unregister(Light* l);
  void Register(ParticleSystem* p);
  void Unregister(ParticleSystem* p);

 private:
  void SortCameras();
  void BuildLights(const Camera& camera, RenderQueue& out);
  void BuildParticles(const Camera& camera, RenderQueue& out);

  core::Engine& engine_;
  Window* window_ = nullptr;
  int windowListener_ = 0;
  std::unique_ptr<Renderer> renderer_;
  bool graphicsLost_ = false;
  RenderSettings settings_;
  RenderStats stats_;
  ui::DrawList overlay_;

  void CompactRenderers();
  // In creation order once compacted; unregistered entries are null until then.
  std::vector<MeshRenderer*> renderers_;
  bool renderersDirty_ = false;  // out of order or holding nulls
  uint64_t lastRendererSequence_ = 0;
  std::vector<Camera*> cameras_;
  bool camerasDirty_ = false;
  // The cameras of the last visibility pass; renderer masks index this list.
  std::vector<const Camera*> maskCameras_;
  std::vector<Light*> lights_;
  std::vector<ParticleSystem*> particles_;
  std::vector<RenderQueue> queues_;           // reused frame to frame
  std::vector<MeshRenderer*> casterScratch_;  // BuildQueue: shadow casters still to test
  struct LightCandidate {
    PointLightData data;
    float score;   // distance to the camera less the range: nearest first
    size_t order;  // ties: the order met
  };
  std::vector<LightCandidate> lightScratch_;  // BuildLights
  // BuildParticles: the systems with particles, with their registration order.
  std::vector<std::pair<const ParticleSystem*, size_t>> particleScratch_;
  // UpdateVisibility: the renderers whose visibility changed, and the
  // components of one of them being told (reused frame to frame).
  std::vector<core::Ref<MeshRenderer>> visibilityChanged_;
  std::vector<std::shared_ptr<core::Component>> visibilityListeners_;
  struct BatchIndex;
  std::unique_ptr<BatchIndex> batchIndex_;
  // The visibility pass's copy of each renderer's box and layer, slot for
  // slot beside renderers_.
  std::unique_ptr<RendererTable> table_;
};

}  // namespace platform::render
