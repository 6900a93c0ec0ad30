#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/BonusType.h"
#include "economy/Currency.h"
#include "economy/HeroIconType.h"
#include "economy/MoneyMethods.h"
#include "economy/PlayAssetType.h"
#include "economy/PlayerAssetsConfig.h"

namespace siege::economy {

// The player's four stored balances and the shared pictures of the economy.
// Every currency change goes through ChangeFinancial with its reason.
class PlayerAssetsManager {
 public:
  using OnAssetChanged = std::function<void(PlayAssetType type)>;

  static constexpr const char* PrefGold = "goldNumberData";
  static constexpr const char* PrefDiamond = "diamondNumberData";
  static constexpr const char* PrefDan = "danNumberData";
  static constexpr const char* PrefPassCard = "passCardNumberData";
  // What every balance reads during a flagged tutorial step.
  static constexpr int CheatingBalance = 99999;

  // The tutorial's free-step flag: balances read CheatingBalance and the next
  // change is dropped (answering 1), which clears the flag.
  inline static bool Cheating = false;

  static PlayerAssetsManager& Instance();

  // Stored balance, 0 when absent.
  int GetFinancial(Currency currency) const;
  // Adds the signed amount (a price is passed negated) and returns the new
  // balance; -1, with "不能欠债哦" and nothing changed, when it would go below
  // 0. A credit past the 32-bit top stores the top instead of wrapping. Each
  // accepted change is stored, raised on the asset event and reported.
  int ChangeFinancial(Currency currency, int amountDelta, MoneyMethods method);

  // The asset-changed event that currency counters follow.
  int AddAssetListener(OnAssetChanged listener);
  void RemoveAssetListener(int id);
  bool HasAssetListeners() const { return !listeners_.empty(); }

  // "goldNumberData" etc.; "PlayerAssets.<n>" for a value outside the list.
  static std::string GetKey(Currency currency);
  // "金币", "钻石", "段位积分", "通行证积分"; empty outside the list.
  static std::string GetDisplayName(Currency currency);

  // Picture look-ups answer sprite (or template) names, none when absent.
  std::optional<std::string> GetIcon(Currency currency);
  // The name itself when the icon set has a sprite of exactly that name.
  std::optional<std::string> GetIcon(std::string_view name);
  // None for a hero outside the hero table; std::out_of_range naming "type"
  // for a type above Portrait.
  std::optional<std::string> GetHeroIcon(int heroId, HeroIconType type);
  std::optional<std::string> GetSignInIcon(BonusType bonusType, int index);
  std::optional<std::string> GetHeroMode(int heroType);
  std::string GetHeroReviveEffectGlow();
  std::optional<std::string> GetLeftDialogueIcon(int heroType);
  std::optional<PlayerAssetsConfig::PVPGameOverIconData> GetPVPGameOverIcon(int ranking, bool isTimeOver);

  // Replaces the pictures asset (loaded from the packaged assets on first use).
  void SetConfig(PlayerAssetsConfig config);
  // The names of the icon set; none means every sprite the renderer can draw.
  void SetIconNames(std::optional<std::vector<std::string>> names);

  // Drops the instance, its listeners and the tutorial flag.
  static void ResetForTests();

 private:
  PlayerAssetsManager() = default;
  const PlayerAssetsConfig& Config();

  std::optional<PlayerAssetsConfig> config_;
  std::optional<std::vector<std::string>> iconNames_;
  std::vector<std::pair<int, OnAssetChanged>> listeners_;
  int nextListener_ = 1;
};

}  // namespace siege::economy
