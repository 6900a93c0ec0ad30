/*
 * Copies one chapter row into fields, turning each item of the reward cell into a bonus in the
 * order ParseList returns them.
 */
#include "campaign/ChapterData.h"

#include "economy/ArenaRewardItem.h"

namespace siege::campaign {

ChapterData::ChapterData(const core::TableRow& row)
    : ChapterId(row.Int("chapterid")), Cost(row.Int("cost")), chapterName(row.Text("name")) {
  for (const economy::ArenaRewardItem& item : row.Parse("reward", economy::ArenaRewardItem::ParseList))
    reward.push_back(item.ToBonus());
  plot = row.Text("plot");
}

}  // namespace siege::campaign
