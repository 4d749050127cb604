/*
 * Runs the renderer's share of each frame for the components that register here. BeginFrame copies
 * the window size to the device, UpdateVisibility gives each mesh renderer a bit mask of the
 * cameras that see it and sends the reports, and Draw turns those masks into one queue per camera
 * and passes the queues, then the overlay, to the GL renderer. Renderer slots, table entries and
 * camera bits are positions in lists, so compaction and sorting come before the loops that use
 * them. The GL renderer exists only while a window with GL is attached and its context is not
 * reported lost; without it Draw returns at once.
 */
#include "platform/render/RenderSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/BatchIndex.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/RendererTable.h"
#include "platform/render/Window.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>

namespace platform::render {

namespace {
using Clock = std::chrono::steady_clock;
float MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<float, std::milli>(Clock::now() - start).count();
}

// CPU time of the calling thread (std::clock counts the whole process).
double ThreadCpuMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

// Erases by shifting, not by swapping with the last, so the lists keep registration order, which
// settles ties between equally bright suns and between particle systems. An item not in the list
// is ignored.
template <class T>
void Remove(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}
}  // namespace

RenderSystem::RenderSystem(core::Engine& engine)
    : engine_(engine), batchIndex_(std::make_unique<BatchIndex>()), table_(std::make_unique<RendererTable>()) {}

// Components may outlive the system, so their back pointers are cleared. Unregistered renderers
// leave nulls in the list until compaction, hence the test. Detaching the window last removes the
// close listener, which holds this pointer.
RenderSystem::~RenderSystem() {
  for (auto* r : renderers_)
    if (r) {
      r->system_ = nullptr;
      r->slot_ = ~size_t{0};
    }
  for (auto* c : cameras_) c->system_ = nullptr;
  for (auto* l : lights_) l->system_ = nullptr;
  for (auto* p : particles_) p->system_ = nullptr;
  AttachWindow(nullptr);
}

void RenderSystem::AttachWindow(Window* window) {
  renderer_.reset();  // while the old window's context is still alive
  graphicsLost_ = false;
  if (window_ && windowListener_) window_->RemoveCloseListener(windowListener_);
  windowListener_ = 0;
  window_ = window;
  if (!window_) return;
  // Here the window goes away on its own: the renderer is dropped first, and the cleared window
  // and listener number keep a later AttachWindow from touching it.
  windowListener_ = window_->AddCloseListener([this] {
    renderer_.reset();
    window_ = nullptr;
    windowListener_ = 0;
  });
  if (!window_->headless()) {
    renderer_ = Renderer::Create(*window_);
    if (!renderer_) core::Log::Line("Renderer: no GL renderer; drawing is off");
  }
  core::DeviceState& device = engine_.device();
  if (!device.onResolutionRequest) {
    device.onResolutionRequest = [this](int w, int h, bool fullScreen) {
      if (window_) window_->SetSize(w, h, fullScreen);
    };
  }
  WindowSize size = window_->drawableSize();
  if (size.width > 0 && size.height > 0) {
    device.screenWidth = size.width;
    device.screenHeight = size.height;
  }
}

void RenderSystem::GraphicsLost() {
  if (graphicsLost_ || !renderer_) return;
  graphicsLost_ = true;
  renderer_.reset();
  core::Log::Line("Renderer: the GL context is lost; drawing waits for it to come back");
}

bool RenderSystem::GraphicsRestored() {
  if (!graphicsLost_) return renderer_ != nullptr;
  // Cleared even when no renderer can be made, so a further call returns false without trying
  // again.
  graphicsLost_ = false;
  if (window_ && !window_->headless()) renderer_ = Renderer::Create(*window_);
  core::Log::Line(renderer_ ? "Renderer: the GL context is back; everything is uploaded again"
                            : "Renderer: the GL context is back but no renderer could be made; drawing is off");
  return renderer_ != nullptr;
}

void RenderSystem::SetOverlay(const ui::DrawList& list) {
  overlay_ = list;
}
void RenderSystem::ClearOverlay() {
  overlay_.Clear();
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
  if (!renderer_) {
    core::Log::Line("Screenshot " + path + " not written: nothing is drawn without a window");
    return false;
  }
  return renderer_->SaveScreenshot(path);
}

// ---- registration ----

void RenderSystem::Register(MeshRenderer* r) {
  // A second registration of a listed renderer is ignored; comparing the pointer as well as the
  // slot guards against a stale slot number.
  if (r->slot_ < renderers_.size() && renderers_[r->slot_] == r) return;
  // Creation order breaks only when a renderer arrives with a lower sequence than the highest so
  // far: after 5 and 9, a 7 marks the list for compaction, a 12 does not.
  if (r->sequence() < lastRendererSequence_) renderersDirty_ = true;
  lastRendererSequence_ = std::max(lastRendererSequence_, r->sequence());
  r->slot_ = renderers_.size();
  renderers_.push_back(r);
  table_->Add(*r);
  r->visible_ = false;
  r->cameraMask_ = 0;
}
// Nulling the entry in place keeps the slots of the others valid until CompactRenderers renumbers
// them.
void RenderSystem::Unregister(MeshRenderer* r) {
  if (r->slot_ < renderers_.size() && renderers_[r->slot_] == r) {
    renderers_[r->slot_] = nullptr;  // removed for good at the next compaction
    table_->Remove(r->slot_);
    renderersDirty_ = true;
  }
  r->slot_ = ~size_t{0};
  r->visible_ = false;
  r->cameraMask_ = 0;
  r->system_ = nullptr;
}
void RenderSystem::CompactRenderers() {
  if (!renderersDirty_) return;
  renderersDirty_ = false;
  // The table and the list must keep the same slots, so they are compacted together; afterwards no
  // entry is null, which the loops over renderers_ rely on.
  table_->Compact(renderers_);
  for (size_t i = 0; i < renderers_.size(); ++i) renderers_[i]->slot_ = i;
}
void RenderSystem::Register(Camera* c) {
  if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
  // Set even for a camera already listed, so registering it again makes the next use sort by its
  // present depth.
  camerasDirty_ = true;
}
void RenderSystem::Unregister(Camera* c) {
  Remove(cameras_, c);
  c->system_ = nullptr;
  // The entry is nulled, not erased, so the other cameras keep their bits: with three cameras,
  // dropping the first leaves the others on bits 1 and 2.
  std::replace(maskCameras_.begin(), maskCameras_.end(), static_cast<const Camera*>(c),
               static_cast<const Camera*>(nullptr));
}
void RenderSystem::Register(Light* l) {
  if (std::find(lights_.begin(), lights_.end(), l) == lights_.end()) lights_.push_back(l);
}
void RenderSystem::Unregister(Light* l) {
  Remove(lights_, l);
  l->system_ = nullptr;
}
void RenderSystem::Register(ParticleSystem* p) {
  if (std::find(particles_.begin(), particles_.end(), p) == particles_.end()) particles_.push_back(p);
}
void RenderSystem::Unregister(ParticleSystem* p) {
  Remove(particles_, p);
  p->system_ = nullptr;
}

void RenderSystem::SortCameras() {
  if (!camerasDirty_) return;
  camerasDirty_ = false;
  std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->sequence() < b->sequence();
  });
}

const std::vector<Camera*>& RenderSystem::cameras() {
  SortCameras();
  return cameras_;
}

// A tagged camera wins, the first in drawing order if several are tagged; otherwise the oldest by
// sequence is taken whatever its depth. Null when there are no cameras.
Camera* RenderSystem::mainCamera() {
  SortCameras();
  Camera* first = nullptr;
  uint64_t firstSeq = ~0ull;
  for (Camera* c : cameras_) {
    if (c->gameObject().CompareTag(kMainCameraTag)) return c;
    if (c->sequence() < firstSeq) {
      first = c;
      firstSeq = c->sequence();
    }
  }
  return first;
}

// ---- frame phases ----

void RenderSystem::BeginFrame(float) {
  if (!window_) return;
  WindowSize size = window_->drawableSize();
  if (size.width > 0 && size.height > 0) {
    engine_.device().screenWidth = size.width;
    engine_.device().screenHeight = size.height;
  }
}

void RenderSystem::UpdateVisibility() {
  auto start = Clock::now();
  // Both calls must come before the loops: bits follow camera order, and the prefetch below goes
  // through entries without a null test.
  SortCameras();
  CompactRenderers();
  struct View {
    Frustum frustum;
    Vec3 position;
    Vec3 forward;
    const Camera* camera;
  };
  std::array<View, 32> views;  // a renderer's mask holds 32 cameras
  size_t viewCount = 0;
  maskCameras_.clear();
  for (Camera* c : cameras_) {
    // Cameras beyond the 32nd get no bit; BuildQueue finds them missing from maskCameras_ and
    // culls for them itself.
    if (viewCount == views.size()) break;
    const core::Transform& t = c->transform();
    views[viewCount++] = {c->frustum(), t.position(), glm::normalize(t.forward()), c};
    maskCameras_.push_back(c);
  }
  std::vector<core::Ref<MeshRenderer>>& changed = visibilityChanged_;
  changed.clear();
  int visibleCount = 0;
  // Only the table's entries and each renderer's mesh are read here; the
  // renderer itself is written only when what it sees changed.
  table_->BeginPass(engine_);
  constexpr size_t kAhead = 8;  // the renderers are scattered: ask for their mesh pointers early
  for (size_t slot = 0; slot < renderers_.size(); ++slot) {
    if (slot + kAhead < renderers_.size()) __builtin_prefetch(&renderers_[slot + kAhead]->mesh);
    MeshRenderer* r = renderers_[slot];
    RendererTable::Entry& e = table_->Current(slot, *r);
    uint32_t mask = 0;
    if (e.mesh && !e.mesh->positions.empty()) {
      int layer = e.layer;
      for (size_t i = 0; i < viewCount; ++i) {
        const Camera& cam = *views[i].camera;
        // Layers outside 0 to 31 have no bit in the culling mask and are not dropped by it.
        if (layer >= 0 && layer < 32 && !((cam.cullingMask >> layer) & 1u)) continue;
        float distance = cam.CullDistanceForLayer(layer);
        // A renderer seen by views 0 and 2 gets mask 1 + 4 = 5.
        if (views[i].frustum.IntersectsWithin(e.bounds, views[i].position, views[i].forward, distance)) mask |= 1u << i;
      }
    }
    bool visible = mask != 0;
    visibleCount += visible ? 1 : 0;
    if (mask == e.cameraMask) continue;
    bool wasVisible = e.cameraMask != 0;
    e.cameraMask = mask;
    r->cameraMask_ = mask;
    // Going from one camera to another, say mask 1 to 2, changes the mask but is not reported;
    // only a step from or to zero is.
    if (visible != wasVisible) {
      r->visible_ = visible;
      changed.push_back(r->MakeRef<MeshRenderer>());
    }
  }
  stats_.visibleRenderers = visibleCount;
  stats_.cameras = static_cast<int>(viewCount);
  // Reports, in renderer creation order; a report may switch off or destroy
  // later renderers, which then get no report of their own.
  for (auto& ref : changed) {
    MeshRenderer* r = ref.get();
    if (!r || !r->system_) continue;
    bool visible = r->visible_;
    std::vector<std::shared_ptr<core::Component>>& components = visibilityListeners_;
    // The list is copied because a report may add or remove components; the shared pointers also
    // keep each one alive while it is called.
    components = r->gameObject().components();
    for (auto& c : components) {
      if (c->IsDestroyed() || !c->enabled()) continue;
      if (visible)
        c->OnBecameVisible();
      else
        c->OnBecameInvisible();
    }
  }
  changed.clear();
  visibilityListeners_.clear();
  stats_.visibilityMilliseconds = MillisecondsSince(start);
}

void RenderSystem::Draw() {
  if (!renderer_ || !window_) return;
  auto start = Clock::now();
  const double cpuStart = ThreadCpuMilliseconds();
  SortCameras();
  queues_.resize(cameras_.size());
  int batches = 0, particles = 0;
  for (size_t i = 0; i < cameras_.size(); ++i) {
    BuildQueue(*cameras_[i], queues_[i]);
    batches += static_cast<int>(queues_[i].opaque.size() + queues_[i].transparent.size());
    // Each particle is six vertices, so 3000 vertices are 500 particles; one drawn for two cameras
    // counts twice.
    particles += static_cast<int>(queues_[i].particleVertices.size() / 6);
  }
  stats_.batches = batches;
  stats_.particles = particles;
  stats_.buildMilliseconds = MillisecondsSince(start);
  auto drawStart = Clock::now();
  WindowSize size = window_->renderSize();
  renderer_->BeginFrame(size.width, size.height, settings_.antiAliasing);
  for (auto& q : queues_) renderer_->RenderCamera(q);
  renderer_->RenderOverlay(overlay_);
  renderer_->EndFrame();
  stats_.drawCalls = renderer_->drawCalls();
  stats_.shadowDrawCalls = renderer_->shadowDrawCalls();
  stats_.overlayDrawCalls = renderer_->overlayDrawCalls();
  stats_.triangles = renderer_->triangles();
  stats_.instanceUploads = renderer_->instanceUploads();
  stats_.drawMilliseconds = MillisecondsSince(drawStart);
  stats_.threadCpuMilliseconds = static_cast<float>(ThreadCpuMilliseconds() - cpuStart);
}

}  // namespace platform::render
