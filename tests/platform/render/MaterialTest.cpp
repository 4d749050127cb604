// Shared materials, per-renderer instances and textures by property name.
#include "tests/platform/render/RenderTestScene.h"
#include "tests/support/TestWorld.h"

#include "platform/render/ImageFile.h"

#include <filesystem>

using namespace render_test;

// Checks that a renderer can change its look without touching a material others share, that
// textures are stored by property name and unusable ones refused, and that pixels survive a trip
// through a PNG file. The fixture adds nothing to TestWorld; the tests use its log capture and
// data folder.
class RenderMaterial : public testing_support::TestWorld {};

TEST_F(RenderMaterial, InstanceChangesOneRendererOnly) {
  MaterialPtr cloth = Material::Make("Cloth", Vec4(0.5f, 0.5f, 0.5f, 1.0f));
  MeshRenderer& a = MakeBox("A", Vec3(0.0f), 0, cloth);
  MeshRenderer& b = MakeBox("B", Vec3(0.0f), 0, cloth);
  auto suit = core::Image::Make("suit", 2, 2);
  // The call also puts the new instance into the renderer's slot, so sharedMaterial() returns it
  // from here on while b still holds cloth.
  Material& own = a.material();
  own.SetTexture(kMainTex, suit);
  own.color = Vec4(1, 0, 0, 1);
  EXPECT_EQ(a.material().GetTexture("_MainTex"), suit);
  EXPECT_EQ(&a.material(), &own);  // the instance is made once
  EXPECT_EQ(a.sharedMaterial().get(), &own);
  EXPECT_EQ(b.sharedMaterial(), cloth);
  EXPECT_EQ(cloth->GetTexture(kMainTex), nullptr);
  EXPECT_EQ(cloth->color, Vec4(0.5f, 0.5f, 0.5f, 1.0f));
  // Every material of the renderer gets its own instance.
  b.SetSharedMaterials({cloth, cloth});
  // Both slots hold the same cloth, yet each must get a copy of its own, or a change to one would
  // show in the other.
  const auto& mats = b.materials();
  ASSERT_EQ(mats.size(), 2u);
  EXPECT_NE(mats[0], cloth);
  EXPECT_NE(mats[0], mats[1]);
  for (auto& m : mats) m->SetMainTexture(suit);
  EXPECT_EQ(cloth->mainTexture(), nullptr);
}

TEST_F(RenderMaterial, TexturesByNameAndBadImages) {
  Material m("M");
  EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
  auto img = core::Image::Make("img", 4, 4);
  m.SetTexture("_MainTex", img);
  m.SetTexture("_Detail", img);
  EXPECT_TRUE(m.HasTexture("_Detail"));
  EXPECT_EQ(m.mainTexture(), img);
  m.SetTexture("_Detail", nullptr);
  EXPECT_FALSE(m.HasTexture("_Detail"));
  auto broken = std::make_shared<core::Image>();
  broken->width = 8;
  broken->height = 8;  // no pixels
  // The image claims 8 by 8 pixels but its buffer is empty, so it is refused and the earlier
  // texture stays; a null image, as above, removes the entry instead.
  m.SetTexture("_MainTex", broken);
  EXPECT_EQ(m.mainTexture(), img);
  m.SetTexture("", img);
  EXPECT_TRUE(log.Contains("no valid pixels"));
  EXPECT_TRUE(log.Contains("property name is empty"));
}

TEST_F(RenderMaterial, ImageFilesRoundTripAndMissingFilesLog) {
  auto img = core::Image::Make("checker", 3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      uint8_t* p = img->pixel(x, y);
      // Steps of 100 and 200 stay within a byte and make the six pixels differ, so a flipped or
      // swapped image would fail the comparison: pixel (2, 1) holds 200, 200, 7, 255.
      p[0] = static_cast<uint8_t>(x * 100);
      p[1] = static_cast<uint8_t>(y * 200);
      p[2] = 7;
      p[3] = 255;
    }
  std::string path = (std::filesystem::path(dataDir.path()) / "checker.png").string();
  ASSERT_TRUE(ImageFile::SavePng(*img, path));
  core::ImagePtr back = ImageFile::Load(path);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->rgba, img->rgba);
  EXPECT_EQ(ImageFile::Load(path + ".missing"), nullptr);
  EXPECT_TRUE(log.Contains("Cannot read image"));
}
