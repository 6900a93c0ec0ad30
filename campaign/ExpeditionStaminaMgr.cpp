/*
 * Keeps a stamina counter in the settings store and shows it in a widget that refills it over
 * time. Enabling the component loads the counter and the daily deadline, then starts a one-second
 * routine if an anchor time is stored. Spending stamina writes that anchor, and each tick turns
 * the whole periods since then into points. m_StaminaNum is the working copy of the stored
 * counter, and the methods that change it here also store it.
 */
#include "campaign/ExpeditionStaminaMgr.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <variant>

#include "core/TimeManger.h"
#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/Text.h"

namespace siege::campaign {

namespace {

using core::TimeManger;

engine::Handle<ExpeditionStaminaMgr> g_instance;

engine::ISettingsStore& Store() {
  engine::ISettingsStore* store = engine::Services::Current().store;
  if (!store) throw std::logic_error("ExpeditionStaminaMgr: no settings store");
  return *store;
}

// A stored 64-bit time; empty, missing or unreadable: none.
std::optional<int64_t> ReadTime(const char* key) {
  const std::string text = Store().GetString(key, "");
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The number must fill the whole text: "12x" parses as 12 but stops at the x, so it counts as no
  // time.
  if (ec != std::errc() || ptr != end) {
    engine::Log::Warning(std::string("体力时间记录不是数字：") + key + " = \"" + text + "\"");
    return std::nullopt;
  }
  return value;
}

void WriteTime(const char* key, std::optional<int64_t> time) {
  Store().SetString(key, time ? std::to_string(*time) : std::string());
}

}  // namespace

ExpeditionStaminaMgr* ExpeditionStaminaMgr::Instance() { return g_instance.Get(); }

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
  // A bad time record only logs a warning, but a bad counter throws, so it is not silently
  // replaced by a full one.
  if (ec != std::errc() || ptr != end)
    throw StaminaFormatError(std::string("体力记录不是数字：") + StaminaRecord + " = \"" + text + "\"");
  return value;
}

void ExpeditionStaminaMgr::SetStamina(int num) { Store().SetString(StaminaRecord, std::to_string(num)); }

void ExpeditionStaminaMgr::Awake() { g_instance = this; }

void ExpeditionStaminaMgr::OnDestroy() {
  // Another instance may have taken the slot in its own Awake; clearing it then would lose that
  // one.
  if (g_instance.Get() == this) g_instance.Reset();
}

void ExpeditionStaminaMgr::OnEnable() {
  if (engine::Button* b = m_AddStaminaBtn.Get()) {
    // The listener keeps a handle instead of a bare pointer and checks it on each click.
    engine::Handle<ExpeditionStaminaMgr> self(this);
    addListener_ = b->onClick.AddListener([self] {
      if (ExpeditionStaminaMgr* s = self.Get()) s->OnAddStaminaAD();
    });
  }
  InitInfo();
}

void ExpeditionStaminaMgr::OnDisable() {
  if (engine::Text* t = m_ClickTime.Get()) t->text.clear();
  if (engine::Button* b = m_AddStaminaBtn.Get(); b && addListener_ >= 0)
    b->onClick.RemoveListener(addListener_);
  addListener_ = -1;
  // The component's routines stop with it; the next enable starts a fresh one.
  ticking_ = false;
}

void ExpeditionStaminaMgr::InitInfo() {
  m_StaminaNum = OnGetStamina();
  const std::optional<int64_t> stored = ReadTime(endTimeRecord);
  if (!stored) {
    Reset();
  } else {
    endTime = *stored;
    RefreshText();
  }
  // The comparison is strict, so in the very second of the deadline the old value still stands.
  if (TimeManger::GetTimeStamp() > endTime) Reset();
  // ticking_ keeps a repeated InitInfo from starting a second routine beside the first.
  if (ReadTime(consumeRecord) && !ticking_ && IsActiveAndEnabled()) {
    ticking_ = true;
    timeclick = StartRoutine(TimeClick());
  }
}

// Runs when no deadline is stored or the stored one has passed. The counter becomes 30 even if it
// stood higher, and the anchor goes too, so the next spending starts a full period.
void ExpeditionStaminaMgr::Reset() {
  endTime = TimeManger::OnGetTwoentyFourTime();
  WriteTime(endTimeRecord, endTime);
  WriteTime(consumeRecord, std::nullopt);
  m_StaminaNum = maxStaminaNum;
  SetStamina(m_StaminaNum);
  RefreshText();
}

void ExpeditionStaminaMgr::RefreshText() {
  if (engine::Text* t = m_StaminaText.Get())
    t->text = std::to_string(m_StaminaNum) + "/" + std::to_string(maxStaminaNum);
}

void ExpeditionStaminaMgr::OnEnterExpedition() {
  if (m_StaminaNum < constNum) return;
  m_StaminaNum -= constNum;
  SetStamina(m_StaminaNum);
  RefreshText();
  // A running anchor is kept, so spending again does not lose time already waited: after spending
  // from 30 at 0 s and again at 200 s, the next point still comes at 300 s.
  if (!ReadTime(consumeRecord)) WriteTime(consumeRecord, TimeManger::GetTimeStamp());
}

void ExpeditionStaminaMgr::OnAddStaminaAD() {
  if (m_StaminaNum < maxStaminaNum) {
    if (showStaminaPopup) showStaminaPopup();
  } else if (showTip) {
    showTip(kFull, 1);
  }
}

bool ExpeditionStaminaMgr::Regenerate() {
  auto clearCountdown = [this] {
    if (engine::Text* t = m_ClickTime.Get()) t->text.clear();
  };
  // A counter already above 30 is left as it is; only the countdown text is cleared.
  if (m_StaminaNum >= maxStaminaNum) {
    clearCountdown();
    return false;
  }
  const std::optional<int64_t> anchor = ReadTime(consumeRecord);
  if (!anchor) return true;
  // A clock set back counts as no time at all.
  const int64_t elapsed = std::max<int64_t>(0, TimeManger::GetTimeStamp() - *anchor);
  if (elapsed < staminaCd) {
    if (engine::Text* t = m_ClickTime.Get())
      t->text = TimeManger::parseTimeSeconds(int(staminaCd - elapsed), 0);
    return true;
  }
  // With stamina 20, an anchor at 1000 and the time at 1700, 700 s have passed: 2 periods give
  // stamina 22, the anchor moves to 1600, and the countdown shows 300 + 600 - 700 = 200 s. Moving
  // the anchor by whole periods keeps the remaining 100 s.
  const int64_t periods = elapsed / staminaCd;
  // Added in 64 bits, so a very long absence cannot overflow before the comparison with the cap.
  const int64_t grown = int64_t(m_StaminaNum) + periods;
  bool more = true;
  if (grown < maxStaminaNum) {
    m_StaminaNum = static_cast<int>(grown);
    WriteTime(consumeRecord, *anchor + periods * staminaCd);
    if (engine::Text* t = m_ClickTime.Get())
      t->text = TimeManger::parseTimeSeconds(int(staminaCd + staminaCd * periods - elapsed), 0);
  } else {
    m_StaminaNum = maxStaminaNum;
    WriteTime(consumeRecord, std::nullopt);
    clearCountdown();
    more = false;
  }
  SetStamina(m_StaminaNum);
  RefreshText();
  engine::Log::Debug("增加体力:" + std::to_string(periods));
  return more;
}

// Regenerate runs before the first wait, so time passed while the widget was hidden is credited
// without a second's delay. Clearing ticking_ at the end lets a later InitInfo start the routine
// again.
engine::Routine ExpeditionStaminaMgr::TimeClick() {
  while (Regenerate()) co_await engine::WaitRealSeconds(1);
  ticking_ = false;
}

}  // namespace siege::campaign
