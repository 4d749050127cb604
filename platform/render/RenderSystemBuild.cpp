// The CPU half of drawing: per-camera culling, batching, lights and particle
// quads (RenderSystem::BuildQueue and its helpers).
#include "platform/core/GameObject.h"
#include "platform/render/BatchIndex.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <limits>

namespace platform::render {

namespace {
// One shared object, so renderers without a material can fall into common batches and the pointers
// kept in queues stay valid.
const Material& DefaultMaterial() {
  static const Material m("Default", Vec4(0.8f, 0.8f, 0.8f, 1.0f));
  return m;
}

// Builds the sun's orthographic view of a box around a point ahead of the camera. With a shadow
// distance of 70 the half size is 35 and the centre lies 28 ahead; depth reaches 300 each way
// along the sunlight, to take in casters well outside the box.
Mat4 ShadowMatrix(const Vec3& sunDir, const Vec3& cameraPos, const Vec3& cameraForward, const RenderSettings& s) {
  float radius = std::max(s.shadowDistance, 1.0f) * 0.5f;
  Vec3 center = cameraPos + cameraForward * (radius * 0.8f);
  // With the sun almost straight up or down, the usual up vector would be nearly parallel to it
  // and lookAt would break down, so another axis is used.
  Vec3 up = std::fabs(sunDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  // The view sits at the world origin, not at the camera, so the texel grid snapped to below stays
  // fixed in the world. A box of 70 over 2048 texels gives steps of about 0.034.
  Mat4 lightView = glm::lookAtLH(Vec3(0.0f), sunDir, up);
  Vec3 lc = Vec3(lightView * Vec4(center, 1.0f));
  // Snap to whole shadow texels so the shadows do not shimmer as the camera moves.
  float texel = 2.0f * radius / static_cast<float>(std::max(s.shadowResolution, 16));
  lc.x = std::floor(lc.x / texel) * texel;
  lc.y = std::floor(lc.y / texel) * texel;
  Mat4 proj = glm::orthoLH_NO(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius, lc.z - 300.0f, lc.z + 300.0f);
  return proj * lightView;
}
}  // namespace

// Fills the sun, shadow and point light parts of the queue. The brightest directional light is the
// sun, the first registered on a tie; other directional lights are ignored.
void RenderSystem::BuildLights(const Camera& camera, RenderQueue& out) {
  out.hasSun = false;
  out.shadows = false;
  out.softShadows = false;
  out.pointLights.clear();
  const Light* sun = nullptr;
  for (const Light* l : lights_)
    if (l->type == LightType::Directional && (!sun || l->intensity > sun->intensity)) sun = l;
  const core::Transform& ct = camera.transform();
  if (sun) {
    out.hasSun = true;
    out.sunDirection = glm::normalize(sun->transform().forward());
    out.sunColor = sun->color * sun->intensity;
    out.shadows = settings_.shadows != ShadowQuality::Disable && sun->shadows != LightShadows::None;
    // Soft shadows need both the light and the quality setting to ask for them.
    out.softShadows = out.shadows && sun->shadows == LightShadows::Soft && settings_.shadows == ShadowQuality::All;
    // The matrix is refreshed only with shadows on, so it has meaning only then.
    if (out.shadows) out.shadowViewProjection = ShadowMatrix(out.sunDirection, ct.position(), ct.forward(), settings_);
  }
  std::vector<LightCandidate>& candidates = lightScratch_;
  candidates.clear();
  Vec3 eye = ct.position();
  for (const Light* l : lights_) {
    if (l->type != LightType::Point || l->intensity <= 0.0f || l->range <= 0.0f) continue;
    Vec3 p = l->transform().position();
    // Subtracting the range ranks by distance to the lit sphere: a light 30 away with range 25
    // scores 5 and beats one 10 away with range 2, which scores 8. An eye inside the sphere gives
    // a negative score.
    candidates.push_back({{p, l->color * l->intensity, l->range}, glm::distance(p, eye) - l->range, candidates.size()});
  }
  for (const ParticleSystem* ps : particles_) {
    float flash = ps->flashNow();
    if (flash <= 0.0f || ps->flashRange <= 0.0f) continue;
    Vec3 p = ps->transform().position();
    candidates.push_back(
        {{p, ps->flashColor * flash, ps->flashRange}, glm::distance(p, eye) - ps->flashRange, candidates.size()});
  }
  // Ties keep the order met (a sort that needs no buffer of its own).
  std::sort(candidates.begin(), candidates.end(), [](const LightCandidate& a, const LightCandidate& b) {
    return a.score != b.score ? a.score < b.score : a.order < b.order;
  });
  for (size_t i = 0; i < candidates.size() && i < static_cast<size_t>(kMaxPointLights); ++i)
    out.pointLights.push_back(candidates[i].data);
}

// The order matters: lights come first, since culling casters needs the shadow matrix, then one
// pass over the renderers, then the casters, whose test needs the lowest receiver found by that
// pass. The visibility mask is used where the camera has a bit in it; otherwise culling is done
// here.
void RenderSystem::BuildQueue(const Camera& camera, RenderQueue& out) {
  const core::Transform& ct = camera.transform();
  out.view = camera.viewMatrix();
  out.projection = camera.projectionMatrix();
  out.cameraPosition = ct.position();
  out.rect = camera.rect;
  out.clear = camera.clearFlags;
  out.background = camera.backgroundColor;
  out.blur = camera.blur;
  out.settings = settings_;
  BatchIndex& index = *batchIndex_;
  index.Begin(out);
  BuildLights(camera, out);

  // Stays -1 for a camera not in the last visibility pass, which is then culled from scratch
  // below.
  int maskIndex = -1;
  for (size_t i = 0; i < maskCameras_.size(); ++i)
    if (maskCameras_[i] == &camera) maskIndex = static_cast<int>(i);
  Frustum frustum = camera.frustum();
  Vec3 forward = glm::normalize(ct.forward());
  Frustum shadowFrustum = Frustum::FromMatrix(out.shadowViewProjection);

  CompactRenderers();
  // Shadows land only where the shadow map reaches: within this distance
  // of the camera along its view (the map's box: 0.8 of its half size ahead,
  // that half size in every direction).
  const float shadowHalf = std::max(settings_.shadowDistance, 1.0f) * 0.5f;
  // 1.7321 is about the square root of 3, the distance from centre to corner of a cube with half
  // size 1: with a half size of 35 the reach is 35 * 2.5321, about 88.6.
  const float shadowReach = shadowHalf * (0.8f + 1.7321f);
  float floorY = std::numeric_limits<float>::max();  // lowest point of what is seen within that reach
  casterScratch_.clear();
  for (MeshRenderer* r : renderers_) {
    const Mesh* mesh = r->mesh.get();
    if (!mesh || mesh->indices.empty()) continue;
    bool seen;
    if (maskIndex >= 0) {
      seen = (r->cameraMask_ >> maskIndex) & 1u;
    } else {
      int layer = r->gameObject().layer();
      seen = (layer < 0 || layer >= 32 || ((camera.cullingMask >> layer) & 1u)) &&
             frustum.IntersectsWithin(r->bounds(), out.cameraPosition, forward, camera.CullDistanceForLayer(layer));
    }
    const Material& mat = r->sharedMaterials_.empty() ? DefaultMaterial() : *r->sharedMaterials_[0];
    bool casts = out.shadows && r->castShadows && !mat.transparent;
    if (casts && !seen) {
      // Off screen it may still cast into the view, but not once the camera's
      // distance for its layer (or its culling mask) has dropped it.
      int layer = r->gameObject().layer();
      const Bounds& b = r->bounds();
      // Depth of the box's nearest point along the view: a centre 100 ahead with a half depth of 5
      // gives 95, which a layer distance of 90 drops.
      float nearest = glm::dot(forward, b.center - out.cameraPosition) - glm::dot(glm::abs(forward), b.extents);
      bool layerShown = layer < 0 || layer >= 32 || ((camera.cullingMask >> layer) & 1u);
      casts = layerShown && nearest <= camera.CullDistanceForLayer(layer);
    }
    const bool drawn = seen && !r->shadowsOnly;
    if (!drawn && !casts) continue;
    const Mat4& world = r->transform().localToWorldMatrix();
    if (drawn) {
      auto& list = mat.transparent ? out.transparent : out.opaque;
      auto& map = mat.transparent ? index.transparent : index.opaque;
      bool added = false;
      RenderBatch& batch = index.Find(map, BatchKey::Of(mesh, mat, r->receiveShadows), list, added);
      if (added) {
        batch.mesh = mesh;
        batch.material = &mat;
        batch.receiveShadows = r->receiveShadows;
        // The renderer that opens the batch sets the distance by which the whole batch is sorted.
        batch.sortDistance = glm::distance(Vec3(world[3]), out.cameraPosition);
        batch.order = static_cast<uint32_t>(list.size() - 1);
      }
      batch.instances.push_back(world);
      // One tint per instance: DrawBatch uses tints only when both lists are equally long. Caster
      // batches have none.
      batch.tints.push_back(mat.color);
      if (out.shadows && r->receiveShadows && !mat.unlit &&
          frustum.IntersectsWithin(r->bounds(), out.cameraPosition, forward, shadowReach))
        floorY = std::min(floorY, r->bounds().min().y);
    }
    // Set aside, not batched yet, because floorY is final only after the last renderer.
    if (casts && shadowFrustum.Intersects(r->bounds())) casterScratch_.push_back(r);
  }
  // A caster counts only when its shadow can fall on something seen: its box
  // swept along the sunlight down to the lowest such receiver must meet the
  // view within the shadow map's reach.
  const Vec3 sun = out.sunDirection;
  for (MeshRenderer* r : casterScratch_) {
    const Bounds& b = r->bounds();
    if (floorY == std::numeric_limits<float>::max()) break;  // nothing seen takes shadows
    float drop = b.max().y - floorY;
    // Distance along the light to the floor: a drop of 10 with sun.y at -0.5 gives 20. A level or
    // rising light direction does not reach the floor and takes the 600 limit.
    float length = sun.y < -0.01f ? std::clamp(drop / -sun.y, 0.0f, 600.0f) : 600.0f;
    Bounds swept = b;
    swept.Encapsulate(Bounds{b.center + sun * length, b.extents});
    if (!frustum.IntersectsWithin(swept, out.cameraPosition, forward, shadowReach)) continue;
    const Mesh* mesh = r->mesh.get();
    bool added = false;
    RenderBatch& batch = index.Find(index.casters, mesh, out.shadowCasters, added);
    if (added) {
      batch.mesh = mesh;
      batch.material = r->sharedMaterials_.empty() ? &DefaultMaterial() : r->sharedMaterials_[0].get();
      batch.receiveShadows = true;
      batch.sortDistance = 0.0f;
      batch.order = static_cast<uint32_t>(out.shadowCasters.size() - 1);
    }
    batch.instances.push_back(r->transform().localToWorldMatrix());
  }
  // Blending needs far surfaces drawn before near ones; casters and opaque batches stay in the
  // order they were met.
  std::sort(out.transparent.begin(), out.transparent.end(), [](const RenderBatch& a, const RenderBatch& b) {
    return a.sortDistance != b.sortDistance ? a.sortDistance > b.sortDistance : a.order < b.order;
  });
  BuildParticles(camera, out);
}

// Turns live particles into camera-facing quads, with neighbouring systems of equal texture and
// blend mode joined in one batch.
void RenderSystem::BuildParticles(const Camera& camera, RenderQueue& out) {
  out.particleVertices.clear();
  out.particleBatches.clear();
  std::vector<std::pair<const ParticleSystem*, size_t>>& systems = particleScratch_;
  systems.clear();
  for (const ParticleSystem* ps : particles_)
    if (ps->particleCount() > 0) systems.emplace_back(ps, systems.size());
  // Alpha-blended before additive, then by texture; ties in registration order.
  std::sort(systems.begin(), systems.end(), [](const auto& x, const auto& y) {
    const ParticleSystem* a = x.first;
    const ParticleSystem* b = y.first;
    if (a->additive != b->additive) return !a->additive;
    if (a->texture.get() != b->texture.get()) return std::less<const void*>()(a->texture.get(), b->texture.get());
    return x.second < y.second;
  });
  const core::Transform& ct = camera.transform();
  Vec3 right = ct.right(), up = ct.up();
  for (const auto& entry : systems) {
    const ParticleSystem* ps = entry.first;
    if (out.particleBatches.empty() || out.particleBatches.back().texture != ps->texture ||
        out.particleBatches.back().additive != ps->additive) {
      ParticleBatch b;
      b.texture = ps->texture;
      b.additive = ps->additive;
      b.firstVertex = static_cast<uint32_t>(out.particleVertices.size());
      out.particleBatches.push_back(b);
    }
    for (const Particle& p : ps->particles()) {
      float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
      // Size runs linearly to endSize: size 2 with endSize 0.5 at half life gives 0.5 * 2 * 0.75 =
      // 0.75.
      float half = 0.5f * p.size * (1.0f + (ps->endSize - 1.0f) * t);
      Vec3 tint = Vec3(1.0f) + (ps->endTint - Vec3(1.0f)) * t;
      Vec4 color = p.color * Vec4(tint, 1.0f + (ps->endAlpha - 1.0f) * t);
      float a = p.rotation * kDegToRad;
      // The camera's right and up axes are turned by the rotation, so the quad spins but keeps
      // facing the camera.
      Vec3 r = (std::cos(a) * right + std::sin(a) * up) * half;
      Vec3 u = (-std::sin(a) * right + std::cos(a) * up) * half;
      ParticleVertex v0{p.position - r - u, {0, 0}, color}, v1{p.position + r - u, {1, 0}, color};
      ParticleVertex v2{p.position + r + u, {1, 1}, color}, v3{p.position - r + u, {0, 1}, color};
      // Two triangles share the v0 to v2 diagonal; Draw counts six vertices per particle.
      out.particleVertices.insert(out.particleVertices.end(), {v0, v1, v2, v0, v2, v3});
    }
    // Recomputed after each system, so a batch shared by several grows to cover them all.
    out.particleBatches.back().vertexCount =
        static_cast<uint32_t>(out.particleVertices.size()) - out.particleBatches.back().firstVertex;
  }
}

}  // namespace platform::render
