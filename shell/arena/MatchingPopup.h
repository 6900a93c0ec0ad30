#pragma once

#include <optional>
#include <vector>

#include "arena/MatchingSession.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace siege::engine {
class Text;
class ViewManager;
}  // namespace siege::engine

namespace siege::battle {
class ArenaDanControl;
}

namespace siege::shell {

using battle::ArenaDanControl;
class MatchingPopup;

// One side of the matching popup: the player's own row, or an opponent
// while it is searched for and once it is found.
class MatchPlayerInfo : public engine::Component {
 public:
  bool isPlayer = false;
  engine::ObjectRef 匹配完成, 匹配中;
  engine::Handle<ArenaDanControl> arenaDanControl;
  engine::Handle<engine::Text> playerName, powerText, danScoreText;
  bool isOver = false;

  // Shows the slot: found (its badge, name, power and score) or still searching.
  void Show(const arena::MatchingSession::Slot& slot);
  // Neither searching nor found (before the opponents are drawn).
  void Clear();
};

// The popup "竞技场匹配弹窗": the player and the generated opponents, each
// found after a short search (the rules are arena::MatchingSession's). The
// first search that ends uses one of the day's matches and takes the cancel
// button away; once all have ended the "匹配成功" effect shows with the
// button that enters the arena battle.
class MatchingPopup : public engine::Component {
 public:
  static constexpr const char* PopupName = arena::MatchingSession::PopupName;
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
  void OnDisable() override { session_.reset(); }
  void Update() override;

 private:
  engine::Routine AfterShow();
  std::optional<arena::MatchingSession> session_;
};

}  // namespace siege::shell
