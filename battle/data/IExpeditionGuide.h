#pragma once

namespace siege::battle {

// The battle tutorial panel as the mission banner sees it: it shows one step.
class IExpeditionGuide {
 public:
  virtual ~IExpeditionGuide() = default;

  virtual void OnShowCurrent(int step) = 0;
};

}  // namespace siege::battle
