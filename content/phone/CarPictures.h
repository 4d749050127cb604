#pragma once
// Side-view pictures of the cars the phone orders, drawn from rounded boxes
// and circles: a body picture (white, tinted by the card with the car's own
// paint) and a wheel picture (white, drawn dark over it), both 256 x 128
// pixels. Each is built on first use and shared for the rest of the run.
#include "content/cars/OrderCars.h"
#include "platform/core/Image.h"
#include "platform/core/Math.h"

namespace content::phone {

struct CarPicture {
  platform::core::ImagePtr body;
  platform::core::ImagePtr wheels;
  platform::Vec4 color{1.0f};  // the body's paint
};

const CarPicture& PictureOf(cars::OrderCar car);

}  // namespace content::phone
