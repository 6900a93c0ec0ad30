/*
 * Passes each report call on to the adaptors collected by Add.
 */
#include "hub/ads/CompositeAdReport.h"

#include <algorithm>

#include "engine/Log.h"

namespace siege::hub {

void CompositeAdReport::OnUserGuideComplete() {
  for (auto& r : _reports) r->OnUserGuideComplete();
}

void CompositeAdReport::OnApplicationFocusChanged(bool focus) {
  for (auto& r : _reports) r->OnApplicationFocusChanged(focus);
}

void CompositeAdReport::ReportAd(ReportAction action, const std::string& provider, const std::string& adId,
                                 bool success) {
  // An exception from one adaptor would leave the loop, and those after it would miss the report.
  for (auto& r : _reports) r->ReportAd(action, provider, adId, success);
}

void CompositeAdReport::Add(std::shared_ptr<IAdReport> report) {
  // Duplicates are found by pointer, so two objects with the same name are both kept.
  if (!report || std::find(_reports.begin(), _reports.end(), report) != _reports.end()) return;
  engine::Log::Info("CompositeAdReport add: " + report->Name());
  _reports.push_back(std::move(report));
}

}  // namespace siege::hub
