#pragma once
// An image that a page holds by id.

#include "image/image.h"
#include "resources/resource_table.h"

namespace orvanta {

struct ImageResource : Resource {
  explicit ImageResource(Image value) : image(std::move(value)) {}
  Image image;
};

}  // namespace orvanta
