#pragma once

#include <cstdint>

namespace siege::economy {

// The offline income's clock: the time of the last claim (and of the last
// focus loss), 64-bit Unix seconds stored as text. The time grows from the
// last claim whether the game runs or not.
class OfflineBonusManager {
 public:
  static constexpr const char* GotRewardsTimestampKey = "GotRewardsTimestamp";
  static constexpr const char* ApplicationLeftTimestampKey = "ApplicationLeftTimestamp";

  static OfflineBonusManager& Instance();

  // Seconds since the last claim, at most offlineTimeMax; a clock set back
  // before the claim counts as no time at all (never negative). The first
  // ask of all stores now and answers 0.
  int64_t GetOfflineTime(int64_t offlineTimeMax);
  void OnRewardsApplied();
  void OnLeftApplication();

  int64_t GotRewardsTimestamp() const;
  void SetGotRewardsTimestamp(int64_t t);
  int64_t ApplicationLeftTimestamp() const;
  void SetApplicationLeftTimestamp(int64_t t);
};

}  // namespace siege::economy
