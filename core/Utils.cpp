/*
 * Reads and writes the integer through PrefStore on each call, caching nothing.
 */
#include "core/Utils.h"

#include "core/PrefValue.h"

namespace siege::core {

int Utils::PrefInt::Get() const { return PrefStore().GetInt(_key, _defaultValue); }
void Utils::PrefInt::Set(int value) const { PrefStore().SetInt(_key, value); }

}  // namespace siege::core
