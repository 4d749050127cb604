#pragma once
// The outfit textures people are dressed in (FxManager.clotheTextures):
// light grey patterns (stripes, checks, a zipped jacket, a collared shirt,
// dots, a hoodie, a sports top) that the clothing material's colour tints,
// so the palette colour of a person still shows through. Made once per run.
#include "platform/core/Image.h"

#include <vector>

namespace content::people {

const std::vector<platform::core::ImagePtr>& OutfitTextures();

}  // namespace content::people
