#pragma once

#include <functional>
#include <string>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "engine/Component.h"
#include "engine/EventBus.h"
#include "hub/analytics/StatData.h"

namespace siege::battle {

class ExpeditionSceneMgr;

// A battle event: the player's line-up goes with it as extras.
class BattleData : public hub::StatData {
 protected:
  using StatData::StatData;
  // Heroes of slots 1..4 (name, level, grade; "空", 0, 0 when empty), then the
  // soldier and building kinds' levels and grades.
  void BeforeReport() override;
};

class RoundStart : public BattleData {
 public:
  static constexpr const char* Key = "start_play";
  RoundStart() : BattleData(Key) {}
  std::string lucky1 = "空", lucky2 = "空";  // the two battle buffs: name and quality
  std::string ectype_name;                   // "主线" or "支线"
  std::string ectype_chapter;
  int ectype_id = 0;  // the level id, + 10000 for a branch level

 protected:
  explicit RoundStart(const char* key) : BattleData(key) {}
  void AppendFields(std::vector<std::string>& items) const override;
};

class RoundEnd : public RoundStart {
 public:
  static constexpr const char* Key = "end_play";
  RoundEnd() : RoundStart(Key) {}
  std::string result = "中途退出";
  int duration = 0;
  int total_hero_use = 0, total_skill_use = 0;

 protected:
  void AppendFields(std::vector<std::string>& items) const override;
};

class start_pvp : public BattleData {
 public:
  static constexpr const char* Key = "start_pvp";
  start_pvp() : BattleData(Key) {}
  int total_pvp_num = 0;

 protected:
  void AppendFields(std::vector<std::string>& items) const override;
};

class end_pvp : public BattleData {
 public:
  static constexpr const char* Key = "end_pvp";
  end_pvp() : BattleData(Key) {}
  std::string result;
  int total_pvp_num = 0, duker_num = 0, score = 0, pvp_rank = 0, duration = 0, total_skill_use = 0;

 protected:
  void AppendFields(std::vector<std::string>& items) const override;
};

// Reports a battle's start and end: "start_play"/"end_play" for main and
// branch levels (a battle left or restarted before its end: "中途退出"),
// "start_pvp"/"end_pvp" for the arena. Put on the scene root by Install.
class BattleReporter : public engine::Component {
 public:
  // What only the arena knows: battles so far, and at the end the pass-card
  // and dan-score amounts and the player's rank. Unset: zeros.
  struct ArenaNumbers {
    int total_pvp_num = 0, duker_num = 0, score = 0, pvp_rank = 0;
  };
  static inline std::function<ArenaNumbers(bool atEnd)> arenaNumbers;
  // The first and second battle buff as "name" + quality, "空" when none.
  static inline std::function<std::vector<std::string>()> luckyTexts;

  // Adds the reporter to every battle scene (chains the scene's hook).
  static void Install();

  void OnEnable() override;
  void OnDestroy() override;

 private:
  void OnStart();
  void OnEnd(bool isWin);
  // The end report of a main or branch battle, filled at its start.
  void SendRoundEnd(const std::string& result);
  int Duration();

  engine::Subscription start_, end_, skill_;
  bool started_ = false, ended_ = false, pvp_ = false;
  double startGameTime_ = 0;
  int skillUses_ = 0;
  RoundEnd round_;
};

}  // namespace siege::battle
