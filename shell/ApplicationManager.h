#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

namespace siege::shell {

// The one start-up object, kept across scene loads: hands the analytics
// adaptors, the ad report and the native-ad provider to the hub, and sends
// the install-attribution report 5 seconds (game time) later. A second one
// made in a later scene removes itself.
class ApplicationManager : public engine::Component {
 public:
  static constexpr double kReportDelaySeconds = 5;

  // The living start-up object, or nullptr.
  static ApplicationManager* Instance();

  void Awake() override;
  void OnDestroy() override;

  void Init();
  void ReportTracking();

  bool ReportedTracking() const { return reported_; }

 private:
  engine::Routine ReportLater();
  bool reported_ = false;
};

}  // namespace siege::shell
