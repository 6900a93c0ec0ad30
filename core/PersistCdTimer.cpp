/*
 * Keeps a cooldown's length and start in memory and copies every change to the settings store when
 * there is a prefix. The constructor loads both values once; later reads use the members, so a
 * change made to the store elsewhere is not noticed. The remaining time is worked out from the
 * current timestamp on each call.
 */
#include "core/PersistCdTimer.h"

#include <cstdint>
#include <stdexcept>
#include <variant>

#include "core/NumberParse.h"
#include "core/TimeManger.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"

namespace siege::core {

namespace {

engine::ISettingsStore& Store() {
  engine::ISettingsStore* store = engine::Services::Current().store;
  if (store == nullptr) throw std::logic_error("PersistCdTimer: no settings store in the services");
  return *store;
}

// Older saves hold the start as an integer; newer ones as decimal text.
int64_t ReadStart(const std::string& key) {
  std::optional<engine::StoredValue> value = Store().Find(key);
  if (!value) return 0;
  if (const int32_t* legacy = std::get_if<int32_t>(&*value)) return *legacy;
  if (const std::string* text = std::get_if<std::string>(&*value))
    return NumberParse::Int64(*text).value_or(0);
  // A value of any other stored type counts as not started.
  return 0;
}

// A start edited by hand may be anywhere in 64 bits: sums with it stop at the ends.
int64_t AddSaturated(int64_t a, int64_t b) {
  // The test comes before the sum because signed overflow is undefined in C++.
  if (b > 0 && a > INT64_MAX - b) return INT64_MAX;
  if (b < 0 && a < INT64_MIN - b) return INT64_MIN;
  return a + b;
}

}  // namespace

PersistCdTimer::PersistCdTimer(std::optional<std::string> prefKey) : _prefKey(std::move(prefKey)) {
  // Without a prefix the store is not touched, so such a timer works even when the services have
  // none.
  if (_prefKey) {
    _cd = Store().GetInt(*_prefKey + KeyCd, 0);
    _startTime = ReadStart(*_prefKey + KeyStartTime);
  }
}

void PersistCdTimer::SetCd(int cd) {
  _cd = cd;
  if (_prefKey) Store().SetInt(*_prefKey + KeyCd, cd);
}

void PersistCdTimer::SetStartTime(int64_t time) {
  _startTime = time;
  if (_prefKey) Store().SetString(*_prefKey + KeyStartTime, std::to_string(time));
}

void PersistCdTimer::MarkStart() { SetStartTime(TimeManger::GetTimeStamp()); }

int64_t PersistCdTimer::GetRemaining() const {
  // With a cooldown of 60 started at 1000, the end is 1060: at 1030 this gives 30, at 1070 it
  // gives -10.
  return AddSaturated(GetWhen(), -TimeManger::GetTimeStamp());
}

int64_t PersistCdTimer::GetWhen() const { return AddSaturated(_cd, _startTime); }

}  // namespace siege::core
