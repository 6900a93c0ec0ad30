#pragma once

namespace siege::battle {

// A hero card of the hero bar, as a building that holds its hero sees it.
// The bar and its cards live as long as the battle's buildings.
class IHeroCastItem {
 public:
  virtual ~IHeroCastItem() = default;
  // The card's hero left its building with the whole garrison: the card's
  // cooldown runs again.
  virtual void StartCalculateCD() = 0;
};

}  // namespace siege::battle
