#pragma once

#include <string>
#include <vector>

#include "hub/INativeAds.h"

namespace siege::hub {

// Desktop stand-in for the Android native-ad mediator: there is no ad
// network here, so every slot answers "not loaded". Load requests are kept
// so tests can see them.
class TTAbuAndroidNativeAds : public INativeAds {
 public:
  void Load(const std::string& slotId) override { loadRequests.push_back(slotId); }
  bool IsLoaded(const std::string&) const override { return false; }

  std::vector<std::string> loadRequests;
};

}  // namespace siege::hub
