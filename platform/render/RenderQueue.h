#pragma once
// What one camera draws in one frame, built on the CPU by the RenderSystem
// and consumed by the Renderer: instanced batches (one per mesh and look,
// the colour per instance),
// camera-facing particle quads grouped by texture and blend, the lights and
// the shadow box. Plain data, no GPU objects.
#include "platform/core/Image.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"

#include <vector>

namespace platform::render {

class Mesh;
class Material;

struct RenderBatch {
  const Mesh* mesh = nullptr;
  // The look shared by every instance, but for the colour: opaque instances
  // of one mesh and texture batch whatever their colours, each with its own.
  const Material* material = nullptr;
  std::vector<Mat4> instances;  // world matrices
  std::vector<Vec4> tints;      // the material colour of each instance (none for shadow casters)
  float sortDistance = 0.0f;    // transparent batches: far to near
  uint32_t order = 0;           // the build's order of first meeting (kept by ties of that sort)
  bool receiveShadows = true;
};

struct ParticleVertex {
  Vec3 position;
  Vec2 uv;
  Vec4 color;
};

struct ParticleBatch {
  core::ImagePtr texture;  // null: the built-in soft dot
  bool additive = false;
  uint32_t firstVertex = 0;
  uint32_t vertexCount = 0;  // 6 per particle
};

struct PointLightData {
  Vec3 position{0.0f};
  Vec3 color{1.0f};  // colour times intensity
  float range = 10.0f;
};

inline constexpr int kMaxPointLights = 4;

struct RenderQueue {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 cameraPosition{0.0f};
  ViewportRect rect;
  CameraClear clear = CameraClear::Sky;
  Vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
  float blur = 0.0f;  // the camera's dim-and-blur amount
  RenderSettings settings;

  bool hasSun = false;
  Vec3 sunDirection{0, -1, 0};  // direction the light travels
  Vec3 sunColor{1.0f};          // colour times intensity
  bool shadows = false;
  bool softShadows = false;  // wider filtering (sun Soft and settings All)
  Mat4 shadowViewProjection{1.0f};
  std::vector<PointLightData> pointLights;

  std::vector<RenderBatch> opaque;
  std::vector<RenderBatch> transparent;
  std::vector<RenderBatch> shadowCasters;
  std::vector<ParticleVertex> particleVertices;
  std::vector<ParticleBatch> particleBatches;

  int instanceCount() const {
    int n = 0;
    for (auto& b : opaque) n += static_cast<int>(b.instances.size());
    for (auto& b : transparent) n += static_cast<int>(b.instances.size());
    return n;
  }
};

}  // namespace platform::render
