#pragma once

#include <string_view>

namespace siege::engine {

enum class HapticImpact { Light, Medium, Heavy };

// A short vibration of the device. Phones give the pulse; the desktop has no
// motor, so it writes a log line ("Haptic: heavy") instead.
class IHaptics {
 public:
  virtual ~IHaptics() = default;
  virtual void Pulse(HapticImpact impact) = 0;

  // The process's haptics (the log one unless replaced).
  static IHaptics& Current();
  // Replaces it; nullptr goes back to the log one. Returns the previous one.
  static IHaptics* SetCurrent(IHaptics* haptics);
};

std::string_view HapticImpactName(HapticImpact impact);

class LogHaptics : public IHaptics {
 public:
  void Pulse(HapticImpact impact) override;
};

// Puts haptics in place for a scope (tests).
class ScopedHaptics {
 public:
  explicit ScopedHaptics(IHaptics& haptics) : previous_(IHaptics::SetCurrent(&haptics)) {}
  ~ScopedHaptics() { IHaptics::SetCurrent(previous_); }
  ScopedHaptics(const ScopedHaptics&) = delete;
  ScopedHaptics& operator=(const ScopedHaptics&) = delete;

 private:
  IHaptics* previous_;
};

}  // namespace siege::engine
