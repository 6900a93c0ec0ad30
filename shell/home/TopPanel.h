#pragma once

#include <vector>

#include "economy/Currency.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace siege::economy {
class CurrencyDisplay;
}

namespace siege::shell {

// The currency bar at the top of the home scene, with its shortcut to the shop tab.
class TopPanel : public engine::Component {
 public:
  engine::Handle<economy::CurrencyDisplay> gold, diamond;

  void Start() override;
  // Each display is shown exactly when its currency is in the list.
  void SetShownCurrency(const std::vector<economy::Currency>& currency);
  void OnMoveToShop();
};

}  // namespace siege::shell
