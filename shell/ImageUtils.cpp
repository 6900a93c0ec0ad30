/*
 * Sets an image's grey flag; a null image is ignored.
 */
#include "shell/ImageUtils.h"

#include "engine/Image.h"

namespace siege::shell {

void ImageUtils::SetGray(engine::Image* image, bool gray) {
  if (image) image->grey = gray;
}

}  // namespace siege::shell
