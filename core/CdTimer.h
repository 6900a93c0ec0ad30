#pragma once

namespace siege::core {

// A cooldown in game time (scaled seconds since start); lives in memory only.
// A start of 0 means not started.
class CdTimer {
 public:
  void SetCd(float cd) { _cd = cd; }
  float GetCd() const { return _cd; }

  void MarkStart();
  void SetStartTime(float time) { _startTime = time; }
  void Reset() { _startTime = 0; }

  float GetRemaining() const;
  float GetWhen() const { return static_cast<float>(_startTime + _cd); }
  bool UnderCd() const;

 private:
  float _cd = 0;
  // Kept wide: a float start loses whole frames after some hours of play.
  double _startTime = 0;
};

}  // namespace siege::core
