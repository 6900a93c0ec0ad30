#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace siege::battle {
class PVPEnemyData;
}

namespace siege::engine {
class Text;
class ViewManager;
}  // namespace siege::engine

namespace siege::shell {

class ArenaDanControl;
class MatchingPopup;

// One side of the matching popup: the player's own row, or an opponent
// being searched for (a fake search of 2 to 5 seconds).
class MatchPlayerInfo : public engine::Component {
 public:
  static constexpr float kMinSearch = 2, kMaxSearch = 5;

  bool isPlayer = false;
  engine::ObjectRef 匹配完成, 匹配中;
  engine::Handle<ArenaDanControl> arenaDanControl;
  engine::Handle<engine::Text> playerName, powerText, danScoreText;
  bool isOver = false;
  engine::Handle<MatchingPopup> matchingPopup;

  // The player's panel shows the player's row.
  void ShowPlayer();
  // Fills the panel for an opponent and starts its search.
  void StarMatching(const battle::PVPEnemyData& data, const std::string& name);

 private:
  engine::Routine 匹配过程();
};

// The popup "竞技场匹配弹窗": the player and the generated opponents, each
// found after a short search. The first search that ends uses one of the
// day's matches and takes the cancel button away; once all have ended the
// "匹配成功" effect shows with the button that enters the arena battle.
class MatchingPopup : public engine::Component {
 public:
  static constexpr const char* PopupName = "竞技场匹配弹窗";
  // When the show animation has ended, the opponents are drawn.
  static constexpr float kShowSeconds = 0.3f;

  std::vector<engine::Handle<MatchPlayerInfo>> playerInfos;  // the opponent slots
  engine::Handle<MatchPlayerInfo> playerInfo;
  engine::ObjectRef 取消按钮, 匹配成功特效;

  static void Register(engine::ViewManager& views);
  static MatchingPopup* ShowMatchingPopup();

  void SetPlayerInfo();
  void CheckGameStart();
  // The enter button: the battle plays the match shown here.
  void EnterGame();

  void OnEnable() override;

 private:
  engine::Routine AfterShow();
};

}  // namespace siege::shell
