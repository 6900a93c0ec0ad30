#pragma once

#include <string>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "engine/Component.h"
#include "engine/RectF.h"

namespace siege::engine {
class GameObject;
class Image;
class Text;
}  // namespace siege::engine

namespace siege::battle {
class ArenaDanControl;
}

namespace siege::arena {

// One side's banner in an arena battle: its flag, its name, the dan (the
// player's, which the opponents share) and its present strength, renewed
// every frame. The second opponent's banner shows only in a three-sided battle.
class ArenaPlayerInfo : public engine::Component {
 public:
  battle::BuildBelong buildBelong = battle::BuildBelong::Player;
  // A name is shown as typed: the player chooses it, so no markup is read.
  engine::Text* text_Name = nullptr;
  engine::Text* text_Power = nullptr;
  battle::ArenaDanControl* arenaDanControl = nullptr;
  engine::Image* image_Flag = nullptr;
  engine::Image* image_PowerBg = nullptr;
  // Indexed 0 player, 1 first opponent, 2 second opponent.
  std::vector<std::string> sprite_Flags;
  std::vector<std::string> sprite_PowerBgs;

  static constexpr float kNameFont = 34, kSmallestNameFont = 20;

  // The strength text of a side now: the short form with four digits kept.
  static std::string PowerText(battle::BuildBelong side);
  // A font size that fits name into width on one line (a wide character
  // counts full, a narrow one a little over half), kNameFont at most.
  static float NameFontSize(const std::string& name, float width);

  void Start() override;
  void Update() override;

  // A banner for side in rect of parent.
  static ArenaPlayerInfo* Build(engine::GameObject* parent, battle::BuildBelong side, const engine::RectF& rect);

 private:
  bool filled_ = false;
};

}  // namespace siege::arena
