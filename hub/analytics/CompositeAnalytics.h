#pragma once

#include <memory>
#include <vector>

#include "hub/IAnalytics.h"

namespace siege::hub {

// Hands every event and property to each adaptor in the order they were
// added. An adaptor that throws is logged and skipped for that call: the
// adaptors after it still get it.
class CompositeAnalytics : public IAnalytics {
 public:
  // Appends, even an adaptor that is already in the list.
  void Add(std::shared_ptr<IAnalytics> impl);

  void CustomEvent(const std::string& eventId, const Info& info) override;
  void UpdateCommonProperty(const std::string& key, const std::string& value) override;
  void UpdateUserProperty(const std::string& key, const std::string& value) override;

  size_t Size() const { return list_.size(); }

 private:
  template <typename Call>
  void ForEach(const char* what, const std::string& name, Call call);

  std::vector<std::shared_ptr<IAnalytics>> list_;
};

}  // namespace siege::hub
