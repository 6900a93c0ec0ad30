#pragma once

#include <string>
#include <vector>

#include "economy/BonusResult.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/RectF.h"

namespace siege::battle {

// A row of reward icons with their amounts, centred in its rect.
class ResultRewardList : public engine::Component {
 public:
  struct Entry {
    std::string sprite;
    std::string count;
  };

  // Width of one reward cell in canvas pixels.
  static constexpr float kCellWidth = 200;

  // Replaces the rewards on show; the icons are rebuilt at once.
  void SetData(const std::vector<economy::BonusResult>& bonusList);
  const std::vector<economy::BonusResult>& Data() const { return data_; }
  // What each cell shows, in order.
  const std::vector<Entry>& Entries() const { return entries_; }

  // The icon and the amount text of one reward.
  static Entry Describe(const economy::BonusResult& bonus);

 private:
  void Rebuild();

  std::vector<economy::BonusResult> data_;
  std::vector<Entry> entries_;
  std::vector<engine::Handle<engine::GameObject>> cells_;
};

}  // namespace siege::battle
