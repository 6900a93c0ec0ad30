#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace siege::engine {
class Image;
}

namespace siege::shell {

// Shows the sprite at `index` of its list and follows later changes of index.
// An index outside the list is logged once and leaves the picture as it was.
class ImageSwitcher : public engine::Component {
 public:
  engine::Handle<engine::Image> image;
  std::vector<std::string> sprites;
  int index = 0;

  int ImageCount() const { return static_cast<int>(sprites.size()); }

  void Start() override { Show(); }
  void Update() override {
    if (index != _lastIndex) Show();
  }

 private:
  void Show();
  int _lastIndex = -1;
};

}  // namespace siege::shell
