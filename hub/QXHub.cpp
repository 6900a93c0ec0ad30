#include "hub/QXHub.h"

#include "core/AnalyticsGate.h"
#include "hub/analytics/QXHubAnalytics.h"

namespace siege::hub {

namespace {

void TrackThroughGate(const std::string& eventId, const core::AnalyticsGate::Info& info) {
  QXHub::TrackCustomEvents(eventId, info);
}

}  // namespace

void QXHub::Init(std::vector<std::shared_ptr<IAnalytics>> analytics, std::function<void()> onInitComplete) {
  if (!QXHubAnalytics::IsInitiated()) {
    QXHubAnalytics::Init(std::move(analytics), &QXHubAnalytics::DesktopConfig());
    core::AnalyticsGate::Install(&QXHub::IsAnalyticsEnabled, &TrackThroughGate);
  }
  if (onInitComplete) onInitComplete();
}

bool QXHub::IsAnalyticsEnabled() { return QXHubAnalytics::IsEnabled(); }

void QXHub::TrackCustomEvents(const std::string& eventId, const IAnalytics::Info& info) {
  QXHubAnalytics::TrackCustomEvent(eventId, info);
}

void QXHub::UpdateCommonProperty(const std::string& key, const std::string& value) {
  QXHubAnalytics::UpdateCommonProperty(key, value);
}

void QXHub::UpdateUserProperty(const std::string& key, const std::string& value) {
  QXHubAnalytics::UpdateUserProperty(key, value);
}

void QXHub::ResetForTests() {
  QXHubAnalytics::ResetForTests();
  core::AnalyticsGate::Uninstall();
}

}  // namespace siege::hub
