#pragma once

#include <stdexcept>

namespace siege::campaign {

// A stored stamina value that is not a number.
class StaminaFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The stored stamina counter, as the battle result reads and tops it up. The
// home widget with its regeneration and daily reset is built on top of it.
class ExpeditionStaminaMgr {
 public:
  static constexpr const char* StaminaRecord = "StaminaRecord";
  static constexpr int maxStaminaNum = 30;

  // The stored stamina; when nothing (or an empty text) is stored, the
  // maximum is stored first and returned. Throws StaminaFormatError, storing
  // nothing, when the stored text is not a whole number.
  static int OnGetStamina();
  // Stores num as decimal text, with no upper bound.
  static void SetStamina(int num);
};

}  // namespace siege::campaign
