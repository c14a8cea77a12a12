#pragma once

#include "engine/object.h"
#include "game/images.h"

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
