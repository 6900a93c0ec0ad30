#include "hub/QXHub.h"

#include "core/AnalyticsGate.h"
#include "engine/Log.h"

namespace siege::hub {

namespace {

struct HubAnalytics {
  std::vector<std::shared_ptr<IAnalytics>> adaptors;
};

std::unique_ptr<HubAnalytics>& Analytics() {
  static std::unique_ptr<HubAnalytics> analytics;
  return analytics;
}

void TrackThroughGate(const std::string& eventId, const core::AnalyticsGate::Info& info) {
  QXHub::TrackCustomEvents(eventId, info);
}

}  // namespace

void QXHub::Init(std::vector<std::shared_ptr<IAnalytics>> analytics, std::function<void()> onInitComplete) {
  if (!Analytics()) {
    auto hub = std::make_unique<HubAnalytics>();
    for (auto& adaptor : analytics) {
      if (!adaptor) continue;
      adaptor->Init();
      hub->adaptors.push_back(std::move(adaptor));
    }
    Analytics() = std::move(hub);
    core::AnalyticsGate::Install(&QXHub::IsAnalyticsEnabled, &TrackThroughGate);
  }
  if (onInitComplete) onInitComplete();
}

bool QXHub::IsAnalyticsEnabled() { return Analytics() != nullptr; }

void QXHub::TrackCustomEvents(const std::string& eventId, const IAnalytics::Info& info) {
  std::string joined = "null";
  if (info) {
    joined.clear();
    for (size_t i = 0; i < info->size(); ++i) {
      if (i > 0) joined += ",";
      joined += (*info)[i];
    }
  }
  engine::Log::Info("[QXHub]统计-自定义：" + eventId + " - (" + joined + ")");
  if (!Analytics()) return;
  for (auto& adaptor : Analytics()->adaptors) adaptor->TrackCustomEvents(eventId, info);
}

void QXHub::ResetForTests() {
  Analytics().reset();
  core::AnalyticsGate::Uninstall();
}

}  // namespace siege::hub
