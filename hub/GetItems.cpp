/*
 * Turns an item record into "name:value" texts and sends them under the record's key, or only logs
 * when analytics is off.
 */
#include "hub/GetItems.h"

#include "engine/Log.h"
#include "hub/QXHub.h"

namespace siege::hub {

std::vector<std::string> GetItems::Items() const {
  return {"item_type:" + item_type, "item_num:" + std::to_string(item_num), "method:" + method,
          "item_left:" + std::to_string(item_left)};
}

void GetItems::Report() const {
  if (!QXHub::IsAnalyticsEnabled()) {
    engine::Log::Info("没有开启埋点上报");
    return;
  }
  QXHub::TrackCustomEvents(key_, Items());
}

}  // namespace siege::hub
