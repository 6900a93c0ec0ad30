#pragma once

#include <array>
#include <optional>
#include <string>

#include "battle/data/records/ArenaTypes.h"
#include "engine/Component.h"
#include "engine/RectF.h"

namespace siege::engine {
class GameObject;
class Image;
}  // namespace siege::engine

namespace siege::battle {

// The dan badge of the battle, the arena page and its popups: the emblem
// named by the dan row's rankName over the frame of its tier, and one star
// per step (none for the strongest dan).
class ArenaDanControl : public engine::Component {
 public:
  static constexpr int kStars = 5;
  static constexpr int kTiers = 8;

  std::array<engine::GameObject*, kStars> starObjs{};
  engine::Image* image_Dan = nullptr;
  std::array<engine::GameObject*, kTiers> danObjs{};

  // The tier shown (dan / 5) and how many stars light (dan % 5 + 1; 0 for 最强王者).
  static int Tier(RankDan dan) { return static_cast<int>(dan) / 5; }
  static int StarCount(RankDan dan);
  // The emblem sprite, named by the dan row's rankName; none without a row or a sprite.
  static std::optional<std::string> EmblemSprite(RankDan dan);

  void SetDanEffect(RankDan dan);
  int ShownStars() const;

  // A badge in rect of parent: frames, emblem and a row of stars under it.
  static ArenaDanControl* Build(engine::GameObject* parent, const std::string& name, const engine::RectF& rect);
};

}  // namespace siege::battle
