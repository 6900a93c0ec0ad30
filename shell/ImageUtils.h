#pragma once

namespace siege::engine {
class Image;
}

namespace siege::shell {

struct ImageUtils {
  // true: the grey (disabled) material; false: back to the default look.
  static void SetGray(engine::Image* image, bool gray);
};

}  // namespace siege::shell
