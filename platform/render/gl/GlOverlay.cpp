/*
 * Turns a UI draw list into one vertex buffer and a short series of non-indexed draws. Draw walks
 * the commands in order, asks SlotFor for each one's texture unit and appends its vertices, while
 * the runs record where a draw starts and which images it needs. The upload and the GL draws
 * follow once the whole list is gathered. Both vectors are cleared at the start of Draw, so
 * nothing in them carries over to the next call. Init must have made the vertex array first.
 */
#include "platform/render/gl/GlOverlay.h"

#include <algorithm>
#include <cstddef>

namespace platform::render::gl {

void GlOverlay::Init() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, rgba)));
  glEnableVertexAttribArray(3);
  // The integer variant keeps clip and slot as whole numbers, which the shader's ivec4 and int
  // inputs require; glVertexAttribPointer would convert them to floats.
  glVertexAttribIPointer(3, 4, GL_INT, stride, reinterpret_cast<void*>(offsetof(Vertex, clip)));
  glEnableVertexAttribArray(4);
  glVertexAttribIPointer(4, 1, GL_INT, stride, reinterpret_cast<void*>(offsetof(Vertex, slot)));
  glBindVertexArray(0);
}

void GlOverlay::Destroy() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vao_ = vbo_ = 0;
}

// Must run before command c's vertices are appended, because a new run starts at the current end
// of vertices_. Images are matched by address: images A, B, A get units 0, 1, 0 in one run, and a
// ninth different image opens a new run at unit 0. Searching only the last run keeps the paint
// order.
int GlOverlay::SlotFor(const ui::DrawList& list, size_t c) {
  const core::Image* image = list.commands[c].image.get();
  if (!runs_.empty()) {
    Run& run = runs_.back();
    for (int i = 0; i < run.imageCount; ++i)
      if (list.commands[run.imageCommand[static_cast<size_t>(i)]].image.get() == image) return i;
    if (run.imageCount < kImageSlots) {
      run.imageCommand[static_cast<size_t>(run.imageCount)] = c;
      return run.imageCount++;
    }
  }
  Run run;
  run.firstVertex = vertices_.size();
  run.imageCommand[0] = c;
  run.imageCount = 1;
  runs_.push_back(run);
  return 0;
}

GlOverlay::Counts GlOverlay::Draw(const ui::DrawList& list, int width, int height, const UiProgram& program,
                                  GlResources& resources) {
  Counts counts;
  vertices_.clear();
  runs_.clear();
  const float sw = static_cast<float>(list.screenWidth > 0 ? list.screenWidth : width);
  const float sh = static_cast<float>(list.screenHeight > 0 ? list.screenHeight : height);
  const float kx = static_cast<float>(width) / sw, ky = static_cast<float>(height) / sh;
  for (size_t c = 0; c < list.commands.size(); ++c) {
    const ui::DrawCommand& cmd = list.commands[c];
    const size_t first = cmd.firstIndex, end = first + cmd.indexCount;
    // This check and the next come before SlotFor, so a skipped command adds no vertices and opens
    // no run.
    if (cmd.indexCount == 0 || end > list.indices.size()) continue;
    if (std::any_of(list.indices.begin() + static_cast<std::ptrdiff_t>(first),
                    list.indices.begin() + static_cast<std::ptrdiff_t>(end),
                    [&](uint32_t i) { return i >= list.vertices.size(); }))
      continue;
    int32_t clip[4] = {0, 0, width, height};  // no clip: the whole frame
    if (cmd.clip.width > 0.0f) {
      clip[0] = static_cast<int32_t>(cmd.clip.x * kx);
      // The list counts y from the top and GL counts rows from the bottom, hence the flip. With sh
      // 540, a frame 1080 high (ky 2), y 10 and height 20, the clip covers rows 1020 up to 1060.
      clip[1] = static_cast<int32_t>((sh - cmd.clip.y - cmd.clip.height) * ky);
      clip[2] = clip[0] + std::max(0, static_cast<int32_t>(cmd.clip.width * kx));
      clip[3] = clip[1] + std::max(0, static_cast<int32_t>(cmd.clip.height * ky));
    }
    const int32_t slot = SlotFor(list, c);
    for (size_t k = first; k < end; ++k) {
      const ui::DrawVertex& v = list.vertices[list.indices[k]];
      vertices_.push_back({v.position, v.uv, v.rgba, {clip[0], clip[1], clip[2], clip[3]}, slot});
    }
    counts.triangles += static_cast<int>(cmd.indexCount / 3);
  }
  if (runs_.empty()) return counts;
  glUseProgram(program.id);
  glUniform2f(program.screen, sw, sh);
  GLint units[kImageSlots];
  for (int i = 0; i < kImageSlots; ++i) units[i] = i;
  glUniform1iv(program.tex, kImageSlots, units);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  for (size_t r = 0; r < runs_.size(); ++r) {
    const Run& run = runs_[r];
    // Every image is made ready before any unit is bound: an upload binds
    // its texture on the active unit.
    GLuint ids[kImageSlots];
    for (int i = 0; i < run.imageCount; ++i)
      ids[i] = resources.TextureFor(list.commands[run.imageCommand[static_cast<size_t>(i)]].image);
    for (int i = 0; i < run.imageCount; ++i) {
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
      glBindTexture(GL_TEXTURE_2D, ids[i]);
    }
    // A run stores no length: it ends where the next one begins, or at the end of the buffer for
    // the last.
    const size_t end = r + 1 < runs_.size() ? runs_[r + 1].firstVertex : vertices_.size();
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.firstVertex), static_cast<GLsizei>(end - run.firstVertex));
    ++counts.drawCalls;
  }
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
  return counts;
}

}  // namespace platform::render::gl
