/*
 * Unpacks one wide table row into a map from hero id to stats, reading each column name except
 * "Level" as an id.
 */
#include "progression/HeroLevelData.h"

#include "core/NumberParse.h"

namespace siege::progression {

HeroLevelData::HeroLevelData(const core::TableRow& row) : Level(row.Int("Level")) {
  row.ForEachCell([&](const std::string& key, const std::string&) {
    if (key == "Level") return;
    auto heroId = core::NumberParse::Int32(key);
    if (!heroId) row.Fail(key, "a hero column key must be a hero id");
    heroPropertyDict.emplace(*heroId, row.Parse(key, [&](const std::string& text) {
      // Level was set in the initialiser list before this body runs, so the stats can carry the
      // row's level.
      return Hero::HeroPropertyData(*heroId, Level, core::SplitText(text, '|'));
    }));
  });
}

}  // namespace siege::progression
