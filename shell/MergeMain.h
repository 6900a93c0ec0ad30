#pragma once

#include <string>

#include "engine/Component.h"

namespace siege::shell {

// Root behaviour of the home scene "merge". It also counts rewarded ads that
// ended (shown or failed) for the shop's ad counters.
class MergeMain : public engine::Component {
 public:
  static constexpr const char* kLookAdsNumberKey = "look_ads_number";
  static constexpr const char* kAdsNumberEvent = "ads_number_evt";
  static constexpr const char* kAdsNumberAllInfoEvent = "ads_number_allInfo_evt";

  // Shown by the home scene's gold text; no code writes it.
  int gold_number = 0;

  static MergeMain* GetInstance();

  void Awake() override;
  void OnDestroy() override;

  // Adds 1 to "look_ads_number", then broadcasts the two refresh messages,
  // each only when someone listens.
  static void SetAdsAdd();
  // Local wall-clock seconds since 1970 as text (the device's zone applied).
  static std::string getTimes();

  // Whether this process already ran the once-per-process home start-up.
  // The process's report managers and play-time report, once per process:
  // from the home scene, or before a battle entered straight from start-up.
  static void StartProcessReports(engine::Engine& engine);
  static bool ProcessStartupDone();
  static void ResetForTests();
};

}  // namespace siege::shell
