#pragma once

#include "common/images.h"
#include "engine/object.h"

namespace trastes {

/// An object that shows one image, centred on its position, and answers touches over it.
class ImageObject : public Object {
 public:
  explicit ImageObject(const ImageAsset& asset) {
    image = asset.number;
    footprint = Footprint{-asset.width / 2, -asset.height / 2, asset.width / 2, asset.height / 2};
  }
  void on_draw(Context& ctx) override;
};

}  // namespace trastes
