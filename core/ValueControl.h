#pragma once

#include <array>
#include <functional>
#include <string>

namespace siege::core {

// Campaign progress, sound switches, one-off flags and the fixed unlock levels.
// The three progress values go through the encrypted layer, the rest through
// the plain settings store.
class ValueControl {
 public:
  static constexpr int LevelActivityUnlock = 27;
  static constexpr int LevelUnlockArena = 20;
  static constexpr int HeroSlot1Unlock = 0;
  static constexpr int HeroSlot2Unlock = 6;
  static constexpr int HeroSlot3Unlock = 20;
  static constexpr int HeroSlot4Unlock = 40;
  static constexpr std::array<int, 4> HeroSlotUnlocks{HeroSlot1Unlock, HeroSlot2Unlock, HeroSlot3Unlock,
                                                      HeroSlot4Unlock};
  static constexpr int MilitaryUnLock = 5;
  static constexpr int LowSoldierUnlock = 0;
  static constexpr int HighSoldierUnLock = 10;
  static constexpr int LowBarracksUnlock = 0;
  static constexpr int TurrentUnlock = 5;
  static constexpr int HightBarracksUnlock = 10;
  static constexpr int BranchUnlock = 10;
  static constexpr int FirstGuideLevel = 1;
  static constexpr int SecondGuideLevel = 2;
  static constexpr int ThirdGuideLevel = 3;
  static constexpr int FourthGuideLevel = 4;
  static constexpr int BreakThroughStep = 5;
  static constexpr int BranchLevelRatio = 5;

  // Encrypted keys.
  static constexpr const char* GameLevelKey = "GameLevel";
  static constexpr const char* BranchGameLevelKey = "BranchGameLevel";
  static constexpr const char* ContinuousVictoryKey = "ContinuousVictory";
  // Plain keys (FirtstDefeated, SettingsBGM, SettingsSound, PlayerFirstADLuckyDraw are inverted).
  static constexpr const char* FirstDefeatedKey = "FirtstDefeated";
  static constexpr const char* PlayerFirstADLuckyDrawKey = "PlayerFirstADLuckyDraw";
  static constexpr const char* ShopFreeNumberKey = "shop_free_number";

  // A feature with unlock level U opens once main level U is cleared
  // (GameLevel > U). Every cover, note and badge of a feature goes through here.
  static bool IsUnlocked(int unlockLevel);
  // "21关解锁" for U = 20: the first level the feature is open at (tab covers).
  static std::string UnlockCoverText(int unlockLevel);
  // "通过第20关解锁竞技场" for U = 20 (lock notes).
  static std::string UnlockNoteText(int unlockLevel, const std::string& feature);

  static int GameLevel();
  static void UpgradeGameLevel();
  static void GMGameLevel(int level);

  static int BranchGameLevel();
  static void UpgradeBranchGameLevel();
  static int GetCurrentBranchGameLevel();

  static int ContinuousVictory();
  static void AddContinuousVictoryNum();
  static void ClearContinuousVictoryNum();

  static bool 是否首次失败();
  static void Set是否首次失败(bool value);
  static bool 是否能展示辅助技能光圈();

  static bool SettingsIsPlayBGM();
  // Stores the switch, then tells the sound control (see SetBgmChangedHandler).
  static void SetSettingsIsPlayBGM(bool value);
  static bool SettingsIsPlaySound();
  static void SetSettingsIsPlaySound(bool value);
  static bool SettingsIsVibration();
  static void SetSettingsIsVibration(bool value);

  static bool PlayerFirstADLuckyDraw();
  static void SetPlayerFirstADLuckyDraw(bool value);

  static int BuyFreeGoldCount();
  static void SetBuyFreeGoldCount(int value);
  static int GetFreeGold();

  // A custom analytics event without extra data, or "统计不可用" when analytics is off.
  static void SendEvent(const std::string& events);

  // The sound control registers its SettinsChangeBGM here; called after every
  // write of the music switch.
  static void SetBgmChangedHandler(std::function<void()> handler);

  // Forgets the cached progress so the next read goes to the store (after the
  // store was wiped or replaced).
  static void ResetCaches();
  // ResetCaches and drops the music handler.
  static void ResetForTests();
};

}  // namespace siege::core
