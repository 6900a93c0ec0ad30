#include "battle/result/ResultUi.h"

namespace siege::battle {

const engine::Color ResultUi::kGold = engine::Color::Rgb(0xFFE9A8);
const engine::Color ResultUi::kInk = engine::Color::Rgb(0x5E3A1C);

}  // namespace siege::battle
