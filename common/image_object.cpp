/*
 * Draws the object's image at its position, tinted; x_scale changes the width, while height stays
 * unscaled.
 */
#include "common/image_object.h"

#include "engine/context.h"
#include "platform/renderer.h"

namespace trastes {

void ImageObject::on_draw(Context& ctx) { ctx.draw.draw_image(image, x, y, x_scale, 1, tint); }

}  // namespace trastes
