#include "core/PersistCdTimer.h"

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
  return 0;
}

}  // namespace

PersistCdTimer::PersistCdTimer(std::optional<std::string> prefKey) : _prefKey(std::move(prefKey)) {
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

int64_t PersistCdTimer::GetRemaining() const { return _cd + _startTime - TimeManger::GetTimeStamp(); }

}  // namespace siege::core
