#pragma once
// Internal to the GL renderer: GPU copies of meshes and images, uploaded on
// first use and again when their version grows, released when their source
// is gone or has not been drawn for a while.
#include "platform/core/Image.h"
#include "platform/render/Mesh.h"

#include "platform/render/gl/GlApi.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace platform::render::gl {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  uint64_t version = 0;
  uint64_t generation = 0;  // new for every set of GL buffers made (never 0)
  int64_t lastUsed = 0;
};

class GlResources {
 public:
  void Init();
  void Destroy();
  // Call once a frame; releases what has not been used for many frames.
  void NextFrame();
  const GpuMesh& MeshFor(const Mesh& mesh);
  // GL texture of an image (white when null).
  GLuint TextureFor(const core::ImagePtr& image);
  GLuint white() const { return white_; }
  GLuint dot() const { return dot_; }
  // Points attributes 0 to 3 (position, normal, uv, colour) into the bound
  // array buffer, laid out as MeshFor uploads a mesh.
  static void PointMeshAttributes();

 private:
  struct GpuTexture {
    std::weak_ptr<core::Image> source;
    GLuint id = 0;
    uint64_t version = 0;
    int64_t lastUsed = 0;
  };
  static void Upload(GLuint id, const core::Image& image);
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::unordered_map<const core::Image*, GpuTexture> textures_;
  GLuint white_ = 0, dot_ = 0;
  int64_t frame_ = 0;
  uint64_t generations_ = 0;
};

}  // namespace platform::render::gl
