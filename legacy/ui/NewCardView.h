#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "legacy/merge/MergeCards.h"

namespace siege::engine {
class Image;
class Text;
}  // namespace siege::engine

namespace siege::legacy::ui {

// The card announcing a soldier type new on the board; it covers the board
// (no dragging) until closed.
class NewCard : public engine::Component {
 public:
  engine::Handle<engine::Image> image;
  engine::Handle<engine::Text> name, desc;
  engine::ObjectRef btn_close, btn_ads, btn_closeall, Image_f, Image_t;

  void OnSetCard(int index, bool isGameLevel);
  // Its close button: the older guide's event 108 first on level 2.
  void OnClose();
  void OnCloseAll();

 private:
  void Close();
  NewCardState state_;
};

}  // namespace siege::legacy::ui
