#pragma once

#include "economy/BonusResult.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Image.h"
#include "engine/Text.h"

namespace siege::economy {

// One reward cell: the reward's icon and its amount text.
class RewardItem : public engine::Component {
 public:
  BonusResult bonusResult;
  engine::Handle<engine::Image> icon;
  engine::Handle<engine::Text> text;

  void UpdateRewardItem(const BonusResult& bonus);
  // Draws the cell from bonusResult (also when the cell starts).
  void InitRewardItem();
  void Start() override { InitRewardItem(); }
};

// The reward cell of the reward popups.
class GameBonusItemView : public RewardItem {};

}  // namespace siege::economy
