#pragma once

namespace siege::battle {

// The referee's decisions when an arena countdown reaches 0; the building
// registry implements them (TimeOverRules holds the comparison itself).
class ITimeOverReferee {
 public:
  virtual ~ITimeOverReferee() = default;

  virtual void OnCheckPVPResultByTimeOver() = 0;
  virtual void OnCheckPVPVPResultByTimeOver() = 0;
};

}  // namespace siege::battle
