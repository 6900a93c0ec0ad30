#pragma once

#include <array>
#include <string>
#include <vector>

#include "arena/ArenaManager.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace siege::engine {
class Button;
class Image;
class ScrollView;
class Text;
}  // namespace siege::engine

namespace siege::battle {
class ArenaDanControl;
}

namespace siege::shell {

using battle::ArenaDanControl;

// How a leaderboard row looks at its placing (0 for the top row).
struct RankRowLook {
  size_t placingSprite = 0;  // index into the medals: the place, or 3 from the fourth on
  bool showNumber = false;   // from the fourth row on, the number p + 1
  std::string number;
  size_t colorIndex = 0;
  size_t fontSizeIndex = 0;  // the second, smaller size from the tenth row on
  bool top = false;          // the top three: the warm row and the red power plate
  bool ranked = true;        // false: "未上榜" instead of a placing

  static RankRowLook Of(int placling);
};

// One leaderboard row: placing, dan badge, name (plain text, as typed), power and dan score.
class RankItemComponent : public engine::Component {
 public:
  static constexpr float kWidth = 1040, kHeight = 112;

  engine::Handle<ArenaDanControl> arenaDanControl;
  engine::Handle<engine::Image> placing, powerBg, itemBg;
  engine::Handle<engine::Text> placlingText, playerName, powerText, danScoreText;
  std::array<std::string, 4> placingBg{"rank_medal_1", "rank_medal_2", "rank_medal_3", "rank_medal_other"};
  std::string redPowerBg = "rank_power_red", grayPowerBg = "rank_power_gray";
  std::string itemBg1 = "rank_row_top", itemBg2 = "rank_row", itemBgPlayer = "rank_row_player";
  std::array<engine::Color, 4> colors{engine::Color::Rgb(0xFFD23F), engine::Color::Rgb(0xE8EEF4),
                                      engine::Color::Rgb(0xF0A060), engine::Color::Rgb(0xFFF4DA)};
  std::array<float, 2> fontSize{46, 38};
  engine::ObjectRef placingObj, 未上榜;

  static RankItemComponent* Build(engine::GameObject* parent, const std::string& name, float y);

  void SetData(const arena::RankItemDataEntity& entity);
  // The player's row again, at the placing it was given.
  void UpdatePlayerRankItem();
  // The entry shown, nullptr before the first SetData.
  const arena::RankItemDataEntity* Bound() const { return bound_ ? &entity_ : nullptr; }

 private:
  arena::RankItemDataEntity entity_;
  bool bound_ = false;
};

// The page behind the home scene's arena tab: the player's dan and name, the
// top 50 of the local leaderboard with the player's own row below it, the
// matches left today, and the buttons to match (or buy three matches with an
// ad), to edit the line-up, and to see the dan rewards, the pass card and
// the rules. Each time it shows it lets the board drift and offers every dan
// reward earned and not yet taken, one popup per dan.
class ArenaPanel : public engine::Component {
 public:
  static constexpr const char* kTab = "竞技场";
  static constexpr const char* kLockedText = "通过{0}关后开放";

  engine::ObjectRef 解锁, 未解锁, rankList;
  engine::Handle<engine::Text> lockText, text_Time, headerName, headerDan, headerPower;
  engine::Handle<ArenaDanControl> headerBadge;
  engine::Handle<RankItemComponent> playerRankItem;
  engine::Handle<engine::Button> button_Matching, button_AD;
  engine::Handle<engine::ScrollView> rankScroll;
  std::vector<engine::Handle<RankItemComponent>> rows;

  // The page, built into parent (stretched over it).
  static engine::GameObject* Build(engine::GameObject& parent);
  // The page in the scene, if one is built.
  static ArenaPanel* Find();
  // Registers the page with the home tabs and its popups.
  static void Install();

  bool CheckUnlock();
  void InitRank();
  void UpdatePlayerRankItem();
  void UpdateMatchTime();
  // What showing the page does: drift, rows, owed dan rewards, the counter.
  void Refresh();

  void EnterArenaFightScene();
  void EnterArenaFightSceneByAD();
  void OnShowArenaHeroPopup();
  void OnShowRankDanRewardPopup();
  void OnShowPassCardRewardPopup();
  void OnShowRulePopup();
  void OnShowChangeNamePopup();

  void OnEnable() override { Refresh(); }

  static std::string RuleText();
  static std::string MatchTimeText(int left);

 private:
  bool buyingMatches_ = false;
};

}  // namespace siege::shell
