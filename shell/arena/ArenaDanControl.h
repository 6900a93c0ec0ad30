#pragma once

#include <vector>

#include "battle/data/records/ArenaTypes.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/RectF.h"

namespace siege::economy {
class ArenaRewardItem;
class RewardItem;
}  // namespace siege::economy

namespace siege::engine {
class Image;
}

namespace siege::shell {

// The dan badge: the tier's picture (named by the dan row's display name),
// the frame of the tier, and one star per step (none for 最强王者).
class ArenaDanControl : public engine::Component {
 public:
  static constexpr int kStars = 5, kTiers = 8;

  std::vector<engine::ObjectRef> starObjs;
  engine::Handle<engine::Image> image_Dan;
  std::vector<engine::ObjectRef> danObjs;

  // A badge filling rect (square art is centred in it), the stars along its foot.
  static ArenaDanControl* Build(engine::GameObject* parent, const std::string& name,
                                const engine::RectF& rect);

  void SetDanEffect(battle::RankDan rankDan);
  int ShownStars() const;
};

// Reward views in a row: view i shows reward i and is shown for i below the
// number of rewards; the others are hidden.
void ShowRewards(const std::vector<engine::Handle<economy::RewardItem>>& views,
                 const std::vector<economy::ArenaRewardItem>& rewards);
// count reward cells side by side from (x, y), scaled to cellWidth.
std::vector<engine::Handle<economy::RewardItem>> RewardRow(engine::GameObject* parent, int count, float x,
                                                           float y, float cellWidth);

}  // namespace siege::shell
