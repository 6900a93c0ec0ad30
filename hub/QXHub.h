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
  // Sets up the hub analytics once with the given adaptors (a later call keeps
  // the first adaptors) and then runs onInitComplete.
  static void Init(std::vector<std::shared_ptr<IAnalytics>> analytics,
                   std::function<void()> onInitComplete = {});

  // Analytics as above, then the ads once with the native-ad provider and the
  // ad reports (QXHubAds.cpp); a later call only runs onInitComplete.
  static void Init(std::vector<std::shared_ptr<IAnalytics>> analytics, std::shared_ptr<INativeAds> ad,
                   std::vector<std::shared_ptr<IAdReport>> report, std::function<void()> onInitComplete = {});
  static bool IsAdsInitialized();
  static INativeAds* NativeAds();
  static const std::vector<std::shared_ptr<IAdReport>>& AdReports();

  static bool IsAnalyticsEnabled();
  // Logs "统计-自定义：{id} - ({info joined by ','})" ("null" for no info) and
  // sends the event to every adaptor.
  static void TrackCustomEvents(const std::string& eventId, const IAnalytics::Info& info);
  static void UpdateCommonProperty(const std::string& key, const std::string& value);
  static void UpdateUserProperty(const std::string& key, const std::string& value);
  // The analytics step of the start-up, once per process: the adaptors with
  // the entries of config (nullptr: analytics stays off), then the app start
  // (launch count, enter times, "app_enter"). Init above is the same without
  // the app start, for code that only needs events to flow.
  static void StartAnalytics(std::vector<std::shared_ptr<IAnalytics>> analytics,
                             const AnalyticsConfig* config);

  static void ResetForTests();
  // Forgets the ads set-up too (QXHubAds.cpp).
  static void ResetAdsForTests();
};

}  // namespace siege::hub
