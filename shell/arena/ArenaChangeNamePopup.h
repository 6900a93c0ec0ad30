#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace siege::engine {
class Button;
class InputField;
class ViewManager;
}  // namespace siege::engine

namespace siege::shell {

// The rename popup "竞技场改名弹窗": the name field holding the current name
// and the confirm button, which carries the ad mark once the free change is
// used. The rules are ArenaChangeNameManager's; the name field and every
// place that shows the name draw it as plain text.
class ArenaChangeNameView : public engine::Component {
 public:
  engine::Handle<engine::Button> button_ChangeName;
  engine::Handle<engine::InputField> inputField_Name;
  engine::ObjectRef ADIcon;

  static void Register(engine::ViewManager& views);
  static ArenaChangeNameView* ShowChangeNamePopup();

  void OnEnable() override;
  void OnDestroy() override;
  // The confirm button.
  void ChangeName();

 private:
  void Done();
  int endEditListener_ = 0;
  bool buying_ = false;
};

}  // namespace siege::shell
