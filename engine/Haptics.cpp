/*
 * Keeps one process-wide pointer to the current haptics, not owned here, and falls back to a
 * shared logging instance while it is null.
 */
#include "engine/Haptics.h"

#include <string>

#include "engine/Log.h"

namespace siege::engine {
namespace {

LogHaptics& Desktop() {
  static LogHaptics haptics;
  return haptics;
}

// Returned by reference so SetCurrent can write the same pointer that Current reads.
IHaptics*& Slot() {
  static IHaptics* current = nullptr;
  return current;
}

}  // namespace

IHaptics& IHaptics::Current() { return Slot() ? *Slot() : Desktop(); }

IHaptics* IHaptics::SetCurrent(IHaptics* haptics) {
  IHaptics* previous = Slot();
  Slot() = haptics;
  return previous;
}

std::string_view HapticImpactName(HapticImpact impact) {
  switch (impact) {
    case HapticImpact::Light:
      return "light";
    case HapticImpact::Medium:
      return "medium";
    case HapticImpact::Heavy:
      return "heavy";
  }
  // Reached only by a value outside the enumerators.
  return "light";
}

void LogHaptics::Pulse(HapticImpact impact) { Log::Info("Haptic: " + std::string(HapticImpactName(impact))); }

}  // namespace siege::engine
