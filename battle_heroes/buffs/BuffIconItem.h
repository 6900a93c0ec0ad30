#pragma once

#include "battle/data/ExpeditionBuffData.h"
#include "engine/Component.h"
#include "engine/EventBus.h"
#include "engine/PointerEventData.h"
#include "engine/Routine.h"

namespace siege::engine {
class Image;
class RectTransform;
class Text;
}  // namespace siege::engine

namespace siege::battle_heroes {

using battle::ExpeditionBuffData;

// "buff" followed by the type number: the icon of a buff.
std::string BuffIconSprite(const ExpeditionBuffData& buff);
// The description with {0} replaced by the highlighted part in FF4500.
std::string BuffDescription(const ExpeditionBuffData& buff);

// One owned buff on the battle HUD. Held for 0.7 s of real time it shows the
// buff's tooltip ("OnShowBuffTips"), which goes again on release.
class BuffIconItem : public engine::Component, public engine::IPointerHandler {
 public:
  static constexpr double durationThreshold = 0.7;

  ExpeditionBuffData info;
  engine::Image* m_Icon = nullptr;
  engine::Text* m_ItemName = nullptr;  // may be absent
  bool IsNeedTip = true;
  bool longPressTriggered = false;

  void OnSetBuff(const ExpeditionBuffData& buff);

  void Start() override;
  void OnPointerDown(engine::PointerEventData&) override;
  void OnPointerUp(engine::PointerEventData&) override;

 private:
  engine::Routine LongPress();

  engine::Routine currentCorutine;
  engine::RectTransform* rect = nullptr;
};

// The tooltip of an owned buff: name and description beside the icon held.
class BuffTipsMgr : public engine::Component {
 public:
  engine::RectTransform* tooltipObject = nullptr;
  engine::Text* m_BuffName = nullptr;
  engine::Text* m_Desription = nullptr;

  void OnEnable() override;
  void OnDisable() override;
  void OnShowBuffTips(bool active, const ExpeditionBuffData& data, engine::RectTransform* anchor);

 private:
  engine::Subscription sub_;
};

}  // namespace siege::battle_heroes
