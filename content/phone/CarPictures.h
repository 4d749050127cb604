#pragma once
// Side-view pictures of the eight cars the phone orders, drawn from rounded
// boxes and circles: a body picture (white, tinted by the card) and a wheel
// picture (white, drawn dark over it), both 256 x 128 pixels. Built once per
// run and shared.
#include "platform/core/Image.h"
#include "platform/core/Math.h"

namespace content::phone {

enum class CarKind { Drifty, Lambo, Rampy, Buggati, Kart, Quad, Skate, Delorean };
inline constexpr int kCarKindCount = 8;

struct CarPicture {
  platform::core::ImagePtr body;
  platform::core::ImagePtr wheels;
  platform::Vec4 color{1.0f};  // the body's paint
};

const CarPicture& PictureOf(CarKind kind);

}  // namespace content::phone
