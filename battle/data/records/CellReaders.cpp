/*
 * Turns table cells into the values the records hold: fractions, reward items, dans and checked
 * number ranges. Bad dan names are reported through the row, while range errors are thrown from
 * the parser that the row is given to run.
 */
#include "battle/data/records/CellReaders.h"

#include <stdexcept>

#include "core/NumberParse.h"
#include "engine/Services.h"

namespace siege::battle {

engine::Random& ConfigRandom() {
  // Looked up on every call, so a generator set up later takes over from the fallback.
  if (engine::Random* random = engine::Services::Current().random) return *random;
  static engine::Random fallback;
  return fallback;
}

std::vector<float> ReadPercents(const core::TableRow& row, std::string_view key) {
  const std::vector<int> percents = row.IntList(key);
  std::vector<float> values;
  values.reserve(percents.size());
  for (int percent : percents) values.push_back(static_cast<float>(percent) / 100.0f);
  return values;
}

std::vector<economy::ArenaRewardItem> ReadRewards(const core::TableRow& row, std::string_view key) {
  return row.Parse(key, [](const std::string& cell) { return economy::ArenaRewardItem::ParseList(cell); });
}

economy::ArenaRewardItem ReadReward(const core::TableRow& row, std::string_view key) {
  return row.Parse(key, [](const std::string& cell) { return economy::ArenaRewardItem(cell); });
}

RankDan ReadRankDan(const core::TableRow& row, std::string_view key) {
  const std::string& cell = row.Text(key);
  auto dan = ParseRankDan(cell);
  if (!dan) row.Fail(key, "not a dan name: \"" + cell + "\"");
  // Relies on row.Fail not returning, since an empty dan has no value to read.
  return *dan;
}

std::pair<int, int> ParseRange(const std::string& range) {
  std::vector<std::string> parts = core::SplitText(range, ',');
  if (parts.size() != 2) throw std::invalid_argument("range \"" + range + "\" is not \"low,high\"");
  auto low = core::NumberParse::Int32(parts[0]);
  auto high = core::NumberParse::Int32(parts[1]);
  if (!low || !high) throw std::invalid_argument("range \"" + range + "\" is not two whole numbers");
  // Equal bounds pass, so "3,3" is a valid range of one value.
  if (*low > *high) throw std::invalid_argument("range \"" + range + "\" has low above high");
  return {*low, *high};
}

std::string ReadRange(const core::TableRow& row, std::string_view key) {
  // The parsed pair is dropped; the call is here so that a malformed range is reported with its
  // column at load.
  row.Parse(key, ParseRange);
  return row.Text(key);
}

}  // namespace siege::battle
