#pragma once

#include <string>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace siege::engine {
class Image;
class Text;
}  // namespace siege::engine

namespace siege::shell {

// One place of the campaign line-up on the hero list: the card of its hero,
// or its lock with the texts of its state, and the countdown of an ad unlock.
class HeroSlot : public engine::Component {
 public:
  static constexpr float kWidth = 240, kHeight = 300;

  int positionInPanel = 0;
  // The campaign's slots count down an ad unlock; the arena's have none.
  bool showsUnlockCountdown = true;
  engine::ObjectRef lockedImage;
  engine::Handle<engine::Text> lockText1, lockText2, lockText3;
  engine::Handle<engine::Image> background;
  engine::ObjectRef 解锁CD面板;
  engine::Handle<engine::Text> 解锁CD文字;
  engine::ObjectRef 容器;
  engine::WidgetEvent<HeroSlot*> OnClick;

  static HeroSlot* Build(engine::GameObject* parent, int index, engine::Vec2 topLeft);

  void SetLocked(bool locked, bool ad);
  void SetLockText(const std::string& line1, const std::string& line2, bool ad);
  void FireClick() { OnClick.Invoke(this); }
  // The first object in 容器, or nullptr.
  engine::GameObject* GetChild() const;
  void ClearChildren();

  void Update() override;
  void OnDestroy() override { OnClick.RemoveAllListeners(); }
};

}  // namespace siege::shell
