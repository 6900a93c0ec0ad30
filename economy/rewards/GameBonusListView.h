#pragma once

#include <functional>
#include <vector>

#include "economy/BonusResult.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Vec2.h"

namespace siege::engine {
class RectTransform;
}

namespace siege::economy {

class RewardItem;

// The cells of a reward list: one cell per reward, rebuilt on the frame after
// the list changes. Cells can grow in one after another, or start hidden and
// be popped out one at a time (by a chest).
class GameBonusListView : public engine::Component {
 public:
  // Builds one cell under the parent; the view gives it its reward.
  std::function<RewardItem*(engine::GameObject* parent)> itemPrefab;
  engine::ObjectRef container;
  bool scaleAnimate = false;
  bool hideOnCreate = false;
  // Cells are laid out centred in rows of this many.
  int perRow = 4;
  engine::Vec2 cellSize{220, 250};

  static constexpr float kGrowSeconds = 0.5f, kGapSeconds = 0.3f;

  void SetData(const std::vector<BonusResult>& bonusList);
  const std::vector<BonusResult>& BonusList() const { return bonusList_; }
  // Cells not shown yet remain.
  bool Peek() const { return popCount_ < static_cast<int>(bonusList_.size()); }
  bool AllPopped() const { return popCount_ == static_cast<int>(bonusList_.size()); }
  int PopCount() const { return popCount_; }
  // Shows the next cell at once.
  void PopNow();
  // Cells still flying out land at once.
  void CompleteFlights();
  // Shows the next cell flying from `from` (the container's coordinates) to its place.
  engine::Routine Pop(engine::Vec2 from);
  // The cells in list order (built on the frame after SetData).
  std::vector<RewardItem*> Cells() const;

  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine GrowIn();
  engine::RectTransform* CellRect(int index) const;
  std::vector<BonusResult> bonusList_;
  std::vector<engine::Handle<RewardItem>> cells_;
  int popCount_ = 0;
  bool dataDirty_ = false;
  engine::Routine growIn_;
};

}  // namespace siege::economy
