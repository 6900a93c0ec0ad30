#pragma once

#include <memory>
#include <vector>

#include "hub/IAdReport.h"

namespace siege::hub {

// Hands every report to each adaptor, in the order added.
class CompositeAdReport : public IAdReport {
 public:
  AnalyticsVendor Vendor() const override { return AnalyticsVendor::None; }
  void Init(const AnalyticsConfig::ConfigItem&) override {}
  std::string Name() const override { return "CompositeAdReport"; }
  void OnUserGuideComplete() override;
  void OnApplicationFocusChanged(bool focus) override;
  void ReportAd(ReportAction action, const std::string& provider, const std::string& adId,
                bool success) override;

  // Skips an adaptor already in the list; logs "CompositeAdReport add: <name>".
  void Add(std::shared_ptr<IAdReport> report);
  const std::vector<std::shared_ptr<IAdReport>>& Reports() const { return _reports; }

 private:
  std::vector<std::shared_ptr<IAdReport>> _reports;
};

}  // namespace siege::hub
