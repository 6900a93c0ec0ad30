#include "hub/QXHub.h"

#include "hub/analytics/QXHubAnalytics.h"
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
  const bool firstStart = !QXHubAnalytics::IsInitiated();
  Init(std::move(analytics));
  if (firstStart) QXHubAnalytics::OnAppStarted();
  HubAds& ads = Ads();
  if (!ads.initialized) {
    ads.initialized = true;
    ads.nativeAds = std::move(ad);
    for (auto& r : report) {
      if (!r) continue;
      r->Init();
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
}

}  // namespace siege::hub
