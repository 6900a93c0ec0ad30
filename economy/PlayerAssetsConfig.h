#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "economy/BonusType.h"
#include "economy/Currency.h"

namespace siege::economy {

// Shared pictures of the economy and the heroes. Pictures are sprite names
// and models are template names: the renderer and the template loader resolve
// them by name.
struct PlayerAssetsConfig {
  struct IconData {
    economy::Currency currency = economy::Currency::Gold;
    std::string icon;
  };
  struct SignInIconData {
    economy::BonusType bonusType = economy::BonusType::Gold;
    std::vector<std::string> icons;
  };
  struct HeroMode {
    int HeroType = 0;
    std::string Mode;
  };
  struct HeroLeftDialogueIcon {
    int HeroType = 0;
    std::string icon;
  };
  struct PVPGameOverIconData {
    int ranking = 0;  // arena placing, 0 = first
    std::string icon_Bg;
    std::string icon_Title;
    std::string icon_Ranking;
    bool operator==(const PVPGameOverIconData&) const = default;
  };

  static constexpr const char* ResourcePath = "settings/DefaultPlayerAssetsConfig.json";

  std::vector<IconData> iconData;
  std::vector<SignInIconData> signInIconDatas;
  std::vector<HeroMode> heroModes;
  std::string heroReviveEffectGlow;
  std::vector<HeroLeftDialogueIcon> heroLeftDialogueIcons;
  std::vector<PVPGameOverIconData> pvpGameOverIconDatas;
  std::vector<PVPGameOverIconData> pvpGameOverByTimeOverIconDatas;

  // The built-in currency icons, used while no asset is shipped.
  static PlayerAssetsConfig Defaults();
  // Reads the JSON form (members named as the fields); throws
  // std::invalid_argument naming what is wrong.
  static PlayerAssetsConfig FromJson(std::string_view text);
  // The packaged asset; the defaults, with a logged reason, when it is
  // missing or broken.
  static PlayerAssetsConfig Load();
};

}  // namespace siege::economy
