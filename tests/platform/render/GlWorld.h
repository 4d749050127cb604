#pragma once
// Fixture for tests that draw through real GL: the TestWorld engine with a
// hidden 320x240 window attached to its RenderSystem, plus helpers to save
// and read back frames and to add coloured quads to a UI draw list. Tests
// skip when no display or no GL 3.3 context can be had.
#include "tests/support/HiddenView.h"
#include "tests/support/TestWorld.h"

#include "platform/render/ImageFile.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/ui/DrawList.h"

#include <filesystem>
#include <memory>
#include <string>

namespace render_test {

struct Rgb {
  int r, g, b;
};

inline Rgb At(const platform::core::Image& img, int x, int y) {
  const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
  return {p[0], p[1], p[2]};
}

inline void AddQuad(platform::ui::DrawList& list, float x, float y, float w, float h, uint32_t rgba) {
  auto base = static_cast<uint32_t>(list.vertices.size());
  list.vertices.push_back({{x, y}, {0, 0}, rgba});
  list.vertices.push_back({{x + w, y}, {1, 0}, rgba});
  list.vertices.push_back({{x + w, y + h}, {1, 1}, rgba});
  list.vertices.push_back({{x, y + h}, {0, 1}, rgba});
  platform::ui::DrawCommand cmd;
  cmd.firstIndex = static_cast<uint32_t>(list.indices.size());
  cmd.indexCount = 6;
  list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  list.commands.push_back(cmd);
}

class GlWorld : public testing_support::TestWorld {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

  void SetUp() override {
    const std::string why =
        testing_support::OpenHiddenView(engine(), "render test", kWidth, kHeight, window, system, gles);
    if (!why.empty()) GTEST_SKIP() << why;
  }
  void TearDown() override {
    if (system) system->AttachWindow(nullptr);
    TestWorld::TearDown();
    window.reset();
  }
  // Saves the last drawn frame under the test's data folder and reads it back.
  platform::core::ImagePtr Shoot(const std::string& name) {
    std::string path = (std::filesystem::path(dataDir.path()) / name).string();
    EXPECT_TRUE(system->SaveScreenshot(path));
    return platform::render::ImageFile::Load(path);
  }

  bool gles = false;  // set before SetUp: a GLES 3.0 context (the phones' shaders)
  std::unique_ptr<platform::render::Window> window;
  platform::render::RenderSystem* system = nullptr;
};

}  // namespace render_test
