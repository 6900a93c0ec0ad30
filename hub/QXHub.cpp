/*
 * Forwards the facade's analytics calls to QXHubAnalytics and installs the same path in
 * core::AnalyticsGate, so events sent to the gate arrive at TrackCustomEvents. Both entry points
 * share one set-up that takes effect once; only StartAnalytics goes on to the app start.
 */
#include "hub/QXHub.h"

#include "core/AnalyticsGate.h"
#include "hub/analytics/QXHubAnalytics.h"

namespace siege::hub {

namespace {

void TrackThroughGate(const std::string& eventId, const core::AnalyticsGate::Info& info) {
  QXHub::TrackCustomEvents(eventId, info);
}

}  // namespace

namespace {

// false when analytics had been set up already.
bool SetUpAnalytics(std::vector<std::shared_ptr<IAnalytics>> analytics, const AnalyticsConfig* config) {
  // A repeated call drops its adaptors and config here and leaves the installed gate as it is.
  if (QXHubAnalytics::IsInitiated()) return false;
  QXHubAnalytics::Init(std::move(analytics), config);
  core::AnalyticsGate::Install(&QXHub::IsAnalyticsEnabled, &TrackThroughGate);
  return true;
}

}  // namespace

void QXHub::Init(std::vector<std::shared_ptr<IAnalytics>> analytics, std::function<void()> onInitComplete) {
  SetUpAnalytics(std::move(analytics), &QXHubAnalytics::DesktopConfig());
  if (onInitComplete) onInitComplete();
}

void QXHub::StartAnalytics(std::vector<std::shared_ptr<IAnalytics>> analytics,
                           const AnalyticsConfig* config) {
  // After an earlier analytics-only Init the set-up answers false, so the app start is skipped
  // too.
  if (SetUpAnalytics(std::move(analytics), config)) QXHubAnalytics::OnAppStarted();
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
