/*
 * Assembles an analytics event and sends it through QXHub. Report runs the BeforeReport chain
 * first, because ad events add their placement extras there, and only then collects the items.
 */
#include "hub/analytics/StatData.h"

#include <stdexcept>

#include "engine/Log.h"
#include "hub/QXHub.h"

namespace siege::hub {

StatData::StatData(std::string key) : key_(std::move(key)) {
  if (key_.empty()) throw std::logic_error("事件必须有[ReportEventAttribute]");
}

void StatData::AppendExtra(const std::string& key, const std::string& value) {
  // Replacing in place lets an ad event be reported twice without doubling its placement extras.
  for (auto& [k, v] : extra_) {
    if (k == key) {
      v = value;
      return;
    }
  }
  extra_.emplace_back(key, value);
}

std::vector<std::string> StatData::Items() const {
  std::vector<std::string> items;
  AppendFields(items);
  for (const auto& [k, v] : extra_) items.push_back(k + ":" + v);
  return items;
}

void StatData::Report() {
  // Cleared on each call so that a repeated Report checks the chain again.
  baseRan_ = false;
  BeforeReport();
  if (!baseRan_) throw std::logic_error("必须调用父类的BeforeReport");
  if (!QXHub::IsAnalyticsEnabled()) {
    engine::Log::Info("没有开启埋点上报");
    return;
  }
  QXHub::TrackCustomEvents(key_, Items());
}

namespace {
AdStatData::CardLookup& Lookup() {
  static AdStatData::CardLookup lookup;
  return lookup;
}
}  // namespace

void AdStatData::SetCardLookup(CardLookup lookup) { Lookup() = std::move(lookup); }

void AdStatData::BeforeReport() {
  StatData::BeforeReport();
  // Without a lookup or a matching card, the raw id becomes ad_position and no type is added.
  std::optional<CardPlace> card = Lookup() ? Lookup()(cardId) : std::nullopt;
  if (card) {
    AppendExtra("ad_position_type", card->type);
    AppendExtra("ad_position", card->title);
  } else {
    AppendExtra("ad_position", cardId);
  }
}

}  // namespace siege::hub
