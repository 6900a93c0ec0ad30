#include "battle/units/IMarchContext.h"

namespace siege::battle {

IMarchContext& IMarchContext::Default() {
  static IMarchContext none;
  return none;
}

}  // namespace siege::battle
