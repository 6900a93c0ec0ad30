#include "shell/ApplicationManager.h"

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/Handle.h"
#include "hub/analytics/AnalyticsDataRangers.h"
#include "hub/analytics/AnalyticsSensors.h"
#include "hub/QXHub.h"
#include "hub/TTAbuAndroidNativeAds.h"
#include "hub/analytics/TrackingIOAdReport.h"

namespace siege::shell {

namespace {
engine::Handle<ApplicationManager> g_instance;
}

ApplicationManager* ApplicationManager::Instance() { return g_instance.Get(); }

void ApplicationManager::Awake() {
  if (g_instance && g_instance.Get() != this) {
    GetEngine().Destroy(GetGameObject());
    return;
  }
  g_instance = this;
  GetEngine().DontDestroyOnLoad(GetGameObject());
  Init();
  StartRoutine(ReportLater());
}

void ApplicationManager::OnDestroy() {
  if (g_instance.Get() == this) g_instance.Reset();
}

void ApplicationManager::Init() {
  std::vector<std::shared_ptr<hub::IAnalytics>> analytics{std::make_shared<hub::AnalyticsDataRangers>(),
                                                          std::make_shared<hub::AnalyticsSensors>()};
  std::vector<std::shared_ptr<hub::IAdReport>> reports{std::make_shared<hub::TrackingIOAdReport>()};
  hub::QXHub::Init(std::move(analytics), std::make_shared<hub::TTAbuAndroidNativeAds>(), std::move(reports));
}

void ApplicationManager::ReportTracking() {
  reported_ = true;
  hub::TrackingIOAdReport::ReportSensor(*this);
}

engine::Routine ApplicationManager::ReportLater() {
  co_await engine::WaitGameSeconds(kReportDelaySeconds);
  ReportTracking();
}

}  // namespace siege::shell
