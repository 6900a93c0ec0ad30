#pragma once

#include <optional>
#include <string>
#include <vector>

#include "economy/ArenaRewardItem.h"
#include "economy/BonusType.h"
#include "engine/Handle.h"
#include "shell/DirtyAwareBehaviour.h"

namespace siege::economy {
class RewardItem;
}

namespace siege::engine {
class GameObject;
class Image;
class Text;
}  // namespace siege::engine

namespace siege::shell {

// One arena reward cell as an icon and an amount.
class ArenaRewardComponent : public DirtyAwareBehaviour {
 public:
  economy::BonusType type = economy::BonusType::Gold;
  int amount = 0;
  int heroId = 0;
  engine::Image* icon = nullptr;
  engine::Text* text = nullptr;  // may be absent

  // The sprite for a reward of type (a hero fragment: its hero's); none for
  // a type without one, which leaves the icon as it is.
  static std::optional<std::string> IconFor(economy::BonusType type, int heroId);

  void SetItem(const economy::ArenaRewardItem& item);
  void Start() override { InvalidateNow(); }
  void Reload() override;
};

// Reward views in a row: view i shows reward i and is shown for i below the
// number of rewards; the others are hidden.
void ShowRewards(const std::vector<engine::Handle<economy::RewardItem>>& views,
                 const std::vector<economy::ArenaRewardItem>& rewards);
// count reward cells side by side from (x, y), scaled to cellWidth.
std::vector<engine::Handle<economy::RewardItem>> RewardRow(engine::GameObject* parent, int count, float x,
                                                           float y, float cellWidth);

}  // namespace siege::shell
