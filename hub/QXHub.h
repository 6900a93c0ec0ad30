#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hub/IAdReport.h"
#include "hub/IAnalytics.h"
#include "hub/INativeAds.h"

namespace siege::hub {

// The publisher hub: analytics for now; ads join behind the same entry later.
class QXHub {
 public:
  // Sets up the hub analytics once with the given adaptors and the desktop's
  // analytics entries (a later call keeps the first adaptors) and then runs
  // onInitComplete. Sends nothing by itself.
  static void Init(std::vector<std::shared_ptr<IAnalytics>> analytics,
                   std::function<void()> onInitComplete = {});

  // The start-up: analytics as above and, the first time, the app start
  // (launch count, enter times, "app_enter"); then the ads once with the
  // native-ad provider and the ad reports (QXHubAds.cpp); a later call only
  // runs onInitComplete.
  static void Init(std::vector<std::shared_ptr<IAnalytics>> analytics, std::shared_ptr<INativeAds> ad,
                   std::vector<std::shared_ptr<IAdReport>> report, std::function<void()> onInitComplete = {});
  static bool IsAdsInitialized();
  static INativeAds* NativeAds();
  static const std::vector<std::shared_ptr<IAdReport>>& AdReports();

  static bool IsAnalyticsEnabled();
  // Logs "统计-自定义：{id} - ({info joined by ','})" ("null" for no info) and
  // sends the event to every adaptor (QXHubAnalytics).
  static void TrackCustomEvents(const std::string& eventId, const IAnalytics::Info& info);
  static void UpdateCommonProperty(const std::string& key, const std::string& value);
  static void UpdateUserProperty(const std::string& key, const std::string& value);

  static void ResetForTests();
  // Forgets the ads set-up too (QXHubAds.cpp).
  static void ResetAdsForTests();
};

}  // namespace siege::hub
