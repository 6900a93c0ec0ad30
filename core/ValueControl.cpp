/*
 * Keeps campaign progress, switches and unlock rules behind static calls over two stores found
 * through the services. The three progress values are cached in file-level variables: their
 * getters fill the cache from the encrypted store, and their writers update cache and store
 * together. Values in the plain store are read afresh on each call. Unlock checks all rest on
 * GameLevel.
 */
#include "core/ValueControl.h"

#include <cmath>
#include <stdexcept>

#include "core/AnalyticsGate.h"
#include "core/PlayerPrefsKeys.h"
#include "engine/EncryptedValues.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"

namespace siege::core {

namespace {

// For all three cached numbers, 0 or less means not loaded, which sends the getter to the store.
// For the victory count 0 is also a real value, so it is simply read again.
int g_gameLevel = -1;
int g_branchGameLevel = -1;
int g_continuousVictory = 0;
std::function<void()> g_bgmChanged;

engine::EncryptedValues& Secure() {
  engine::EncryptedValues* secure = engine::Services::Current().secure;
  if (secure == nullptr) throw std::logic_error("ValueControl: no encrypted store in the services");
  return *secure;
}

engine::ISettingsStore& Store() {
  engine::ISettingsStore* store = engine::Services::Current().store;
  if (store == nullptr) throw std::logic_error("ValueControl: no settings store in the services");
  return *store;
}

// Inverted flags: 0 or missing is true.
bool GetInverted(const char* key) { return Store().GetInt(key, 0) == 0; }
// True is stored as 0, the same as a missing key reads, so these flags start out true.
void SetInverted(const char* key, bool value) { Store().SetInt(key, value ? 0 : 1); }

}  // namespace

// An unlock level of 0 is open from the start, since GameLevel defaults to 1.
bool ValueControl::IsUnlocked(int unlockLevel) { return GameLevel() > unlockLevel; }

std::string ValueControl::UnlockCoverText(int unlockLevel) {
  return std::to_string(unlockLevel + 1) + "关解锁";
}

std::string ValueControl::UnlockNoteText(int unlockLevel, const std::string& feature) {
  // Names the level to clear, hence no + 1 as in UnlockCoverText.
  return "通过第" + std::to_string(unlockLevel) + "关解锁" + feature;
}

int ValueControl::GameLevel() {
  if (g_gameLevel <= 0) g_gameLevel = Secure().GetInt(GameLevelKey, 1);
  return g_gameLevel;
}

void ValueControl::UpgradeGameLevel() {
  // Goes through GameLevel() because the variable may still be -1; adding to that directly would
  // write 0 over the stored progress.
  g_gameLevel = GameLevel() + 1;
  Secure().SetInt(GameLevelKey, g_gameLevel);
}

void ValueControl::GMGameLevel(int level) {
  g_gameLevel = level;
  Secure().SetInt(GameLevelKey, level);
}

int ValueControl::BranchGameLevel() {
  if (g_branchGameLevel <= 0) g_branchGameLevel = Secure().GetInt(BranchGameLevelKey, 1);
  return g_branchGameLevel;
}

void ValueControl::UpgradeBranchGameLevel() {
  g_branchGameLevel = BranchGameLevel() + 1;
  Secure().SetInt(BranchGameLevelKey, g_branchGameLevel);
}

int ValueControl::GetCurrentBranchGameLevel() {
  int level = GameLevel();
  if (level < BranchUnlock) return 1;
  // Derived from the main level, not from the stored BranchGameLevel: levels 10 to 14 give 2 and
  // 15 gives 3, while anything below 10 gave 1 above.
  return level / BranchLevelRatio;
}

int ValueControl::ContinuousVictory() {
  if (g_continuousVictory <= 0) g_continuousVictory = Secure().GetInt(ContinuousVictoryKey, 0);
  return g_continuousVictory;
}

void ValueControl::AddContinuousVictoryNum() {
  g_continuousVictory = ContinuousVictory() + 1;
  Secure().SetInt(ContinuousVictoryKey, g_continuousVictory);
}

void ValueControl::ClearContinuousVictoryNum() {
  g_continuousVictory = 0;
  // The store must be cleared too: a cached 0 makes the next ContinuousVictory read it, and the
  // old count would come back.
  Secure().SetInt(ContinuousVictoryKey, 0);
}

bool ValueControl::是否首次失败() { return GetInverted(FirstDefeatedKey); }
void ValueControl::Set是否首次失败(bool value) { SetInverted(FirstDefeatedKey, value); }
bool ValueControl::是否能展示辅助技能光圈() { return GameLevel() > 3; }

bool ValueControl::SettingsIsPlayBGM() { return GetInverted(PlayerPrefsKeys::SettingsBGM); }

void ValueControl::SetSettingsIsPlayBGM(bool value) {
  SetInverted(PlayerPrefsKeys::SettingsBGM, value);
  // The handler is optional, and calling an empty std::function would throw.
  if (g_bgmChanged) g_bgmChanged();
}

bool ValueControl::SettingsIsPlaySound() { return GetInverted(PlayerPrefsKeys::SettingsSound); }
void ValueControl::SetSettingsIsPlaySound(bool value) { SetInverted(PlayerPrefsKeys::SettingsSound, value); }

bool ValueControl::SettingsIsVibration() {
  // Not inverted, unlike the music and sound switches: a missing key means off.
  return Store().GetInt(PlayerPrefsKeys::SettingsVibration, 0) == 1;
}
void ValueControl::SetSettingsIsVibration(bool value) {
  Store().SetInt(PlayerPrefsKeys::SettingsVibration, value ? 1 : 0);
}

bool ValueControl::PlayerFirstADLuckyDraw() { return GetInverted(PlayerFirstADLuckyDrawKey); }
void ValueControl::SetPlayerFirstADLuckyDraw(bool value) { SetInverted(PlayerFirstADLuckyDrawKey, value); }

int ValueControl::BuyFreeGoldCount() { return Store().GetInt(ShopFreeNumberKey, 0); }
void ValueControl::SetBuyFreeGoldCount(int value) { Store().SetInt(ShopFreeNumberKey, value); }

// Each count adds 500, so 3 gives 1500 and a missing key gives 0.
int ValueControl::GetFreeGold() { return static_cast<int>(std::lround(BuyFreeGoldCount() * 500.0)); }

void ValueControl::SendEvent(const std::string& events) {
  if (AnalyticsGate::IsEnabled()) {
    AnalyticsGate::Track(events, std::nullopt);
  } else {
    engine::Log::Info("统计不可用");
  }
}

void ValueControl::SetBgmChangedHandler(std::function<void()> handler) { g_bgmChanged = std::move(handler); }

// Only the cached copies go; the stored values and the music handler stay.
void ValueControl::ResetCaches() {
  g_gameLevel = -1;
  g_branchGameLevel = -1;
  g_continuousVictory = 0;
}

void ValueControl::ResetForTests() {
  ResetCaches();
  g_bgmChanged = nullptr;
}

}  // namespace siege::core
