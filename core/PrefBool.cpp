/*
 * Maps a bool to a stored integer through two functions handed to PrefValue. A stored 2 reads as
 * false, even when the default is true.
 */
#include "core/PrefBool.h"

namespace siege::core {

namespace {
bool ReadBool(const std::string& key, const bool& defaultValue) {
  return PrefStore().GetInt(key, defaultValue ? 1 : 0) == 1;
}
void WriteBool(const std::string& key, const bool& value) { PrefStore().SetInt(key, value ? 1 : 0); }
}  // namespace

PrefBool::PrefBool(std::string key, bool defaultValue)
    : PrefValue<bool>(&ReadBool, &WriteBool, std::move(key), defaultValue) {}

}  // namespace siege::core
