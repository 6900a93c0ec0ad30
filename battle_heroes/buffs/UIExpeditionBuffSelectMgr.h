#pragma once

#include <array>
#include <optional>
#include <vector>

#include "battle_heroes/buffs/ExpeditionBuffMgr.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace siege::engine {
class Button;
class GameObject;
class Image;
class Popup;
class RectTransform;
class Text;
}  // namespace siege::engine

namespace siege::battle_heroes {

class UIExpeditionBuffSelectMgr;

// One card on a reel: item 0 of a reel is the offered buff (a tap buys it),
// the others are decoys the reel spins through.
class BuffItem : public engine::Component {
 public:
  std::optional<ExpeditionBuffData> info;
  engine::Image* icon_bg = nullptr;  // the quality ring
  engine::Image* m_Icon = nullptr;
  engine::Image* m_Back = nullptr;   // the card, tinted by quality
  engine::Image* m_Frame = nullptr;  // its border, in the same colour
  engine::GameObject* m_ADIcon = nullptr;
  engine::Text* m_ItemName = nullptr;
  engine::Text* m_Describe = nullptr;
  engine::Text* m_Level = nullptr;
  engine::GameObject* 推荐 = nullptr;
  engine::Button* button = nullptr;
  UIExpeditionBuffSelectMgr* mgr = nullptr;
  bool 是否推荐 = false;
  int reel = 0;  // 1 to 3

  // Shows a buff, or an empty card where the pool ran out.
  void OnSetBuff(const std::optional<ExpeditionBuffData>& buff, int index);
  void InitBuffInfo();
  void OnSelectBuff();
};

// The buff choice popup "幸运祝福弹窗": title, three spinning reels, the
// close button (4 s after the spin starts) and, at the second pick, the
// re-roll button (3 s after the offer shows). Its taps go to the battle's
// buff manager, which answers the choice.
class UIExpeditionBuffSelectMgr : public engine::Component {
 public:
  static constexpr const char* kPopupName = "幸运祝福弹窗";
  static constexpr double kSpinDelay = 0.5;
  static constexpr double kSpinSeconds = 1.5, kSpinStagger = 0.5;
  static constexpr double kBackButtonAfterSpin = 4;
  static constexpr double kReRollAfter = 3;

  engine::Text* titleName = nullptr;
  engine::GameObject* backbtn = nullptr;
  engine::GameObject* 换一换 = nullptr;
  std::array<std::vector<BuffItem*>, 3> m_BuffItems;         // reels 1 to 3
  std::array<engine::RectTransform*, 3> m_BuffScrollList{};  // each reel's content
  BuffOffer selectbuffs;
  float posY = 0;
  int times = 1;
  engine::Popup* popup = nullptr;
  engine::Handle<ExpeditionBuffMgr> choice;

  bool 加倍祝福() const { return times > 1; }
  // The reels' spin has ended.
  bool IsSpinDone() const { return spun_; }

  void Awake() override;
  void SetBuffData(BuffOffer datas, int time);
  void InitBuff();
  void InitItemBuff(std::vector<BuffItem*>& its, const std::optional<ExpeditionBuffData>& buff, bool 推荐);
  // The re-roll and close buttons.
  void OnChange();
  void OnClose();
  void OnBuyItem(int reel);

 private:
  engine::Routine ShowReRollLater();
  engine::Routine Spin();

  engine::Routine spin_, reroll_;
  bool spun_ = false;
};

}  // namespace siege::battle_heroes
