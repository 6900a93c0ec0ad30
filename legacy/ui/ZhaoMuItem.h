#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace siege::engine {
class Button;
class Image;
class Text;
}  // namespace siege::engine

namespace siege::legacy::ui {

// The recruit card: tapped, it plays its frames, turns its face away and
// turns the soldier side in.
class ZhaoMuItem : public engine::Component {
 public:
  engine::Handle<engine::Button> zhaomu;  // the face
  engine::ObjectRef from;                 // the soldier side
  engine::Handle<engine::Image> picture, ima_ani;
  engine::Handle<engine::Text> name, desc;
  std::vector<std::string> spr_ani;

  void Awake() override;
  void Update() override;
  // The soldier the card shows once turned (the one just recruited).
  void SetSoldier(int type, int star);
  void OnClick();
  void OnReset();
  bool Flipping() const { return t_ >= 0; }

 private:
  float t_ = -1;  // seconds into the flip; below 0 when idle
  bool turned_ = false;
  int type_ = 1, star_ = 0;
};

}  // namespace siege::legacy::ui
