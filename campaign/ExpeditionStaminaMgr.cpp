#include "campaign/ExpeditionStaminaMgr.h"

#include <charconv>
#include <optional>
#include <string>
#include <variant>

#include "engine/Services.h"
#include "engine/SettingsStore.h"

namespace siege::campaign {

namespace {

engine::ISettingsStore& Store() {
  engine::ISettingsStore* store = engine::Services::Current().store;
  if (!store) throw std::logic_error("ExpeditionStaminaMgr: no settings store");
  return *store;
}

}  // namespace

int ExpeditionStaminaMgr::OnGetStamina() {
  const std::optional<engine::StoredValue> stored = Store().Find(StaminaRecord);
  // Written as an integer by an older build: still the player's stamina.
  if (stored && std::holds_alternative<int32_t>(*stored)) return std::get<int32_t>(*stored);
  if (stored && !std::holds_alternative<std::string>(*stored))
    throw StaminaFormatError(std::string("体力记录类型错误：") + StaminaRecord);
  const std::string text = stored ? std::get<std::string>(*stored) : std::string();
  if (text.empty()) {
    SetStamina(maxStaminaNum);
    return maxStaminaNum;
  }
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end)
    throw StaminaFormatError(std::string("体力记录不是数字：") + StaminaRecord + " = \"" + text + "\"");
  return value;
}

void ExpeditionStaminaMgr::SetStamina(int num) { Store().SetString(StaminaRecord, std::to_string(num)); }

}  // namespace siege::campaign
