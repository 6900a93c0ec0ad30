#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace siege::core {

// A cooldown in Unix seconds whose length and start survive a restart under
// prefKey + "_persistCd" / prefKey + "_persitsCdSt". Without a prefix it lives in
// memory only. A start of 0 means not started.
class PersistCdTimer {
 public:
  static constexpr const char* KeyCd = "_persistCd";
  static constexpr const char* KeyStartTime = "_persitsCdSt";

  explicit PersistCdTimer(std::optional<std::string> prefKey);

  void SetCd(int cd);
  float GetCd() const { return static_cast<float>(_cd); }

  // Stored as decimal text so times past 2038 keep.
  void SetStartTime(int64_t time);
  int64_t GetStartTime() const { return _startTime; }
  void MarkStart();
  void Reset() { SetStartTime(0); }

  // Negative once the cooldown is over.
  int64_t GetRemaining() const;
  // The Unix second the cooldown ends (whole, not a float that rounds to 128 s).
  // Both stop at the 64-bit ends for a start edited out of any range.
  int64_t GetWhen() const;
  bool UnderCd() const { return _startTime != 0 && GetRemaining() > 0; }

 private:
  int _cd = 0;
  int64_t _startTime = 0;
  std::optional<std::string> _prefKey;
};

}  // namespace siege::core
