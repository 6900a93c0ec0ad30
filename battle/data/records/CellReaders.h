#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/data/records/ArenaTypes.h"
#include "core/TableRow.h"
#include "economy/ArenaRewardItem.h"
#include "engine/Random.h"

namespace siege::battle {

// The services' random numbers; tables may load before the app has set them
// up, and then a fixed generator stands in.
engine::Random& ConfigRandom();

// Cell forms shared by the battle, arena and AI rows.

// "20|30|50" -> 0.2, 0.3, 0.5.
std::vector<float> ReadPercents(const core::TableRow& row, std::string_view key);
// A "|"-separated list of reward texts.
std::vector<economy::ArenaRewardItem> ReadRewards(const core::TableRow& row, std::string_view key);
// One whole reward text.
economy::ArenaRewardItem ReadReward(const core::TableRow& row, std::string_view key);
RankDan ReadRankDan(const core::TableRow& row, std::string_view key);
// "lo,hi" with lo <= hi; the text is kept, this only checks it.
std::string ReadRange(const core::TableRow& row, std::string_view key);
// Bounds of a range text; throws std::invalid_argument when it is not "lo,hi".
std::pair<int, int> ParseRange(const std::string& range);

}  // namespace siege::battle
