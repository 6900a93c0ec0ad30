/*
 * Carries 64-bit settings through the store's text calls, converting on each read and write.
 */
#include "core/PrefLong.h"

#include "core/NumberParse.h"

namespace siege::core {

namespace {
int64_t ReadLong(const std::string& key, const int64_t& defaultValue) {
  // The default is applied after parsing, so digits beyond the 64-bit range give it too.
  auto value = NumberParse::Int64(PrefStore().GetString(key, ""));
  return value ? *value : defaultValue;
}
void WriteLong(const std::string& key, const int64_t& value) {
  PrefStore().SetString(key, std::to_string(value));
}
}  // namespace

PrefLong::PrefLong(std::string key, int64_t defaultValue)
    : PrefValue<int64_t>(&ReadLong, &WriteLong, std::move(key), defaultValue) {}

}  // namespace siege::core
