/*
 * Gathers the texts under which settings are stored, so that screens sharing a setting use the
 * same key. The values are part of the saved data: changing one leaves what was stored under the
 * old text unread.
 */
#pragma once

namespace siege::core {

// Stored-setting keys shared by several screens. Families append an id, "_" and
// an index, or an enumeration name to the prefix.
struct PlayerPrefsKeys {
  // The identifier can be renamed freely; the quoted text cannot.
  static constexpr const char* SettingsBGM = "SettingsBGM";
  static constexpr const char* SettingsSound = "SettingsSound";
  static constexpr const char* SettingsVibration = "SettingsVibration";
  static constexpr const char* EarlierIPhone6sOnce = "EarlierIPhone6sOnce";
  static constexpr const char* HeroAmount = "HeroAmount";
  static constexpr const char* HeroAO = "HeroAO";
  static constexpr const char* HeroLevel = "HeroLevel";
  static constexpr const char* HeroFragment = "HeroFragment";
  static constexpr const char* HeroIcon = "HeroIcon";
  static constexpr const char* HeroUp = "HeroUp";
  static constexpr const char* ArenaHeroUp = "ArenaHeroUp";
  static constexpr const char* SoldierLevel = "SoldierLevel";
  static constexpr const char* BuildingLevel = "BuildingLevel";
  // Keep this text letter for letter, since a corrected spelling would be a different key.
  static constexpr const char* MysteryRewardInex = "MysteryRewardInex";
  static constexpr const char* MysteryCD = "MysteryCD";
  static constexpr const char* RewardAlreadyGet = "RewardAlreadyGet";
  static constexpr const char* HeroUnlocked = "HeroUnlocked";
  static constexpr const char* SoldierAwakened = "SoldierAwakened";
  static constexpr const char* BuildAwakened = "BuildAwakened";
  // The same holds here: existing saves are found only by this exact spelling.
  static constexpr const char* BreaktroughtTimeStr = "BreaktroughtTimeStr";
  static constexpr const char* MainPlotMapReward = "MainPlotMapReward";
  static constexpr const char* OnApplicationEnterPopupSignInOnce = "OnApplicationEnterPopupSignInOnce";
};

}  // namespace siege::core
