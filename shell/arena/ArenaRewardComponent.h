#pragma once

#include <optional>
#include <string>

#include "economy/ArenaRewardItem.h"
#include "economy/BonusType.h"
#include "shell/DirtyAwareBehaviour.h"

namespace siege::engine {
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

}  // namespace siege::shell
