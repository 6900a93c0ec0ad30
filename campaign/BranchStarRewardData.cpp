/*
 * Reads one row into a star number and two rewards; Cell wraps the item constructor, which cannot
 * itself be passed to Parse as a function.
 */
#include "campaign/BranchStarRewardData.h"

namespace siege::campaign {

namespace {
economy::ArenaRewardItem Cell(const std::string& text) { return economy::ArenaRewardItem(text); }
}  // namespace

BranchStarRewardData::BranchStarRewardData(const core::TableRow& row)
    : star(row.Int("ID")),
      free_reward(row.Parse("freereward", Cell)),
      ad_reward(row.Parse("ADreward", Cell)) {}

}  // namespace siege::campaign
