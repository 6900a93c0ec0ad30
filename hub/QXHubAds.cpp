#include "hub/QXHub.h"

#include "engine/Log.h"
#include "hub/analytics/QXHubAnalytics.h"
#include "hub/analytics/ReportManagers.h"
#include "hub/analytics/TrackingIOAdReport.h"

namespace siege::hub {

namespace {

struct HubAds {
  bool initialized = false;
  std::shared_ptr<INativeAds> nativeAds;
  std::vector<std::shared_ptr<IAdReport>> reports;
};

HubAds& Ads() {
  static HubAds ads;
  return ads;
}

}  // namespace

void QXHub::Init(std::vector<std::shared_ptr<IAnalytics>> analytics, std::shared_ptr<INativeAds> ad,
                 std::vector<std::shared_ptr<IAdReport>> report, std::function<void()> onInitComplete) {
  StartAnalytics(std::move(analytics), &QXHubAnalytics::DesktopConfig());
  HubAds& ads = Ads();
  if (!ads.initialized) {
    ads.initialized = true;
    ads.nativeAds = std::move(ad);
    const AnalyticsConfig& config = QXHubAnalytics::DesktopConfig();
    for (auto& r : report) {
      if (!r) continue;
      const AnalyticsConfig::ConfigItem* entry = config.Find(r->Vendor());
      if (!entry) {
        engine::Log::Error("[QXHub]ad report " + r->Name() + " has no settings entry: it is off");
        continue;
      }
      r->Init(*entry);
      ads.reports.push_back(std::move(r));
    }
  }
  if (onInitComplete) onInitComplete();
}

bool QXHub::IsAdsInitialized() { return Ads().initialized; }

INativeAds* QXHub::NativeAds() { return Ads().nativeAds.get(); }

const std::vector<std::shared_ptr<IAdReport>>& QXHub::AdReports() { return Ads().reports; }

void QXHub::ResetAdsForTests() {
  ResetForTests();
  Ads() = HubAds{};
  TrackingIOAdReport::ResetForTests();
  AdReportManager::ResetForTests();
}

}  // namespace siege::hub
