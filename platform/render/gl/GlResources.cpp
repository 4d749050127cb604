/*
 * Keeps the GL copies of meshes and images, made on first use and refreshed when the source's
 * version changes. MeshFor and TextureFor stamp an entry with the current frame, and NextFrame
 * uses those stamps to delete what has gone unused. Init makes the two built-in textures and must
 * run before TextureFor, which falls back on the white one. All of it needs the GL context
 * current.
 */
#include "platform/render/gl/GlResources.h"

#include <cmath>
#include <vector>

namespace platform::render::gl {

namespace {
constexpr int64_t kKeepFrames = 600;
}

void GlResources::Init() {
  auto white = core::Image::Make("white", 1, 1);
  glGenTextures(1, &white_);
  Upload(white_, *white);
  // A soft round dot for particles without a texture.
  constexpr int kSize = 32;
  auto dot = core::Image::Make("dot", kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Distances are taken at pixel centres, so the dot is symmetric: the 32 columns run from
      // -0.96875 to 0.96875.
      float dx = (x + 0.5f) / kSize * 2.0f - 1.0f, dy = (y + 0.5f) / kSize * 2.0f - 1.0f;
      float a = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
      uint8_t* p = dot->pixel(x, y);
      p[0] = p[1] = p[2] = 255;
      // Alpha falls evenly in the middle and faster towards the rim. Halfway out a is 0.5, which
      // gives 0.8 * 0.5 * 255 = 102.
      p[3] = static_cast<uint8_t>(std::min(1.0f, a * 1.6f) * a * 255.0f);
    }
  }
  glGenTextures(1, &dot_);
  Upload(dot_, *dot);
}

void GlResources::Destroy() {
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  meshes_.clear();
  for (auto& [ptr, t] : textures_) glDeleteTextures(1, &t.id);
  textures_.clear();
  if (white_) glDeleteTextures(1, &white_);
  if (dot_) glDeleteTextures(1, &dot_);
  white_ = dot_ = 0;
}

// Sweeps only every 120th frame, so an idle entry goes 601 to 720 frames after its last use. A
// texture also goes at the first sweep after its image has been freed.
void GlResources::NextFrame() {
  ++frame_;
  if (frame_ % 120 != 0) return;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired() || frame_ - it->second.lastUsed > kKeepFrames) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// A changed version refills the same buffers and keeps the generation, so vertex arrays built
// elsewhere on those buffers stay valid. New buffers get a new generation, which tells
// GlInstanceSlots to point its arrays again. Generations start at 1, so a fresh slot's 0 never
// matches.
const GpuMesh& GlResources::MeshFor(const Mesh& mesh) {
  GpuMesh& g = meshes_[mesh.id()];
  g.lastUsed = frame_;
  if (g.vao && g.version == mesh.version()) return g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    g.generation = ++generations_;
  }
  g.version = mesh.version();
  size_t n = mesh.positions.size();
  std::vector<float> data;
  data.reserve(n * 12);
  for (size_t i = 0; i < n; ++i) {
    const Vec3& p = mesh.positions[i];
    // Short or missing streams are filled up: normal straight up, UV zero, and white, which leaves
    // the tint unchanged when multiplied.
    Vec3 nn = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
    Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.0f);
    Vec4 c = i < mesh.colors.size() ? mesh.colors[i] : Vec4(1.0f);
    data.insert(data.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
  }
  // Indices out of range would read past the buffers: drop such meshes.
  bool valid = mesh.Validate();
  // The vertex array comes first because it records the index buffer binding made below.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, valid ? static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)) : 0,
               valid ? mesh.indices.data() : nullptr, GL_STATIC_DRAW);
  g.indexCount = valid ? static_cast<GLsizei>(mesh.indices.size()) : 0;
  PointMeshAttributes();
  glBindVertexArray(0);
  return g;
}

// Acts on whatever vertex array and GL_ARRAY_BUFFER are bound, so callers bind both first.
// Position, normal, UV and colour start at bytes 0, 12, 24 and 32 of a 48-byte vertex, the order
// MeshFor writes.
void GlResources::PointMeshAttributes() {
  const GLsizei stride = 12 * sizeof(float);
  const int sizes[4] = {3, 3, 2, 4};
  size_t offset = 0;
  for (GLuint a = 0; a < 4; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
    offset += static_cast<size_t>(sizes[a]);
  }
}

// Leaves the texture bound on the active unit, replacing what was there.
void GlResources::Upload(GLuint id, const core::Image& image) {
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  GLint filter = image.filterNearest ? GL_NEAREST : GL_LINEAR;
  GLint minFilter = image.filterNearest ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  GLint wrap = image.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// The size check keeps glTexImage2D from reading past the pixels: a 64 x 64 image must hold
// exactly 16384 bytes.
GLuint GlResources::TextureFor(const core::ImagePtr& image) {
  if (!image || image->width <= 0 || image->height <= 0 ||
      image->rgba.size() != static_cast<size_t>(image->width) * image->height * 4)
    return white_;
  GpuTexture& t = textures_[image.get()];
  t.lastUsed = frame_;
  // Entries are keyed by address, and a new image can land where a freed one was. The old weak
  // reference then no longer matches, so the new pixels are uploaded even if the versions are
  // equal.
  if (t.id && t.source.lock() == image && t.version == image->version) return t.id;
  if (!t.id) glGenTextures(1, &t.id);
  t.source = image;
  t.version = image->version;
  Upload(t.id, *image);
  return t.id;
}

}  // namespace platform::render::gl
