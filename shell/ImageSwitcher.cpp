/*
 * Copies the sprite name at the chosen index into the image.
 */
#include "shell/ImageSwitcher.h"

#include "engine/Image.h"
#include "engine/Log.h"

namespace siege::shell {

void ImageSwitcher::Show() {
  // Recorded before the range check, or Update would retry a bad index every frame.
  _lastIndex = index;
  if (index < 0 || index >= ImageCount()) {
    engine::Log::Error("ImageSwitcher: index " + std::to_string(index) + " outside " +
                       std::to_string(ImageCount()) + " sprites on " + Name());
    return;
  }
  if (engine::Image* i = image.Get()) i->sprite = sprites[static_cast<size_t>(index)];
}

}  // namespace siege::shell
