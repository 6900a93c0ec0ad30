#pragma once

#include <cstdint>

#include "economy/Currency.h"

namespace siege::economy {

// One hero-fragment offer of a reward. Cost and AdCount matter only to the
// mystery shop; everywhere else HeroId and Count do.
struct HeroFragment {
  int32_t HeroId = 0;
  int32_t Count = 0;
  // Diamond when the offer carries a diamond price, else Gold.
  economy::Currency Currency = economy::Currency::Gold;
  int32_t Cost = 0;
  int32_t AdCount = 0;

  bool operator==(const HeroFragment&) const = default;
};

}  // namespace siege::economy
