#pragma once

#include <gtest/gtest.h>

#include "engine/InMemoryServices.h"

#include <memory>
#include <string>
#include <vector>

#include "battle/data/BattleEntry.h"
#include "battle/data/BattleFeedback.h"
#include "battle/data/ExpeditionManager.h"
#include "battle/data/IExpeditionScene.h"
#include "battle/data/ITimeOverReferee.h"
#include "battle/data/SectionData.h"
#include "battle/rules/TimeOverRules.h"
#include "core/EventName.h"
#include "core/ValueControl.h"
#include "engine/Engine.h"
#include "engine/Services.h"

namespace siege::battle::testing {

// A level record built in code: mission OccupyAll, 120 s, decisive moment at
// 90 s with 1.5.
inline core::RowMap LevelCells() {
  // Cells stay text, as a table row would hold them. A test can copy the map and change one cell
  // before calling MakeSection.
  return {{"ID", "12"},
          {"prefab", "Main_012"},
          {"prefab_type", "1"},
          {"chapterid", "3"},
          {"chaptername", "黄巾之乱"},
          {"main_map", "m"},
          {"battle_map", "b"},
          {"time", "120"},
          {"fight_time", "90"},
          {"fight_mul", "1.5"},
          {"mission_type", "1"},
          {"mission_des", "消灭所有敌人"},
          {"para", "0"},
          {"winreward", "1,100"},
          {"losereward", "1,20"},
          {"roadName", "road_01"},
          {"boss", "0"},
          {"AIaction_pro", "25|25|25|25"},
          {"AIaction_rate", "4"},
          {"enemy_qorl_level", "1"},
          {"enemy_brastle_level", "1"},
          {"enemy_qorlbingying_level", "1"},
          {"enemy_brastlebingying_level", "1"},
          {"enemy_jianta_level", "1"},
          {"wujiang_kill_AIaction_level", "1"},
          {"wujiang_kill_AIaction_rate", "0.5"},
          {"AItype", "1"}};
}

inline SectionData MakeSection(const core::RowMap& cells, SectionType type = SectionType::Main) {
  return SectionData(core::TableRow(cells), type);
}

// The scene root as the clock and the banner see it: ends the battle once and
// raises "OnCompletedGame" as the real one does.
class FakeScene : public IExpeditionScene {
 public:
  // Keeps its own copy of the section, so the pointer handed out below stays valid for as long as
  // the fake lives.
  explicit FakeScene(SectionData s) : section(std::move(s)) {}
  const SectionData* OnGetCurrentSectionData() const override { return &section; }
  bool IsShowGuide() const override { return showGuide; }
  void OnCompleteGame(bool isWin) override {
    // The first result stands. It is stored before the event is raised, so a listener that calls
    // back in here returns at once.
    if (!results.empty()) return;
    results.push_back(isWin);
    engine::EventBus::Current().Raise(core::EventName::OnCompletedGame, isWin);
  }

  SectionData section;
  bool showGuide = false;
  std::vector<bool> results;
};

// A referee deciding the arena time-over from fixed strengths.
class FakeReferee : public ITimeOverReferee {
 public:
  // Holds a reference, so the scene must outlive the referee.
  explicit FakeReferee(FakeScene& scene) : scene_(scene) {}
  void OnCheckPVPResultByTimeOver() override { Decide(TimeOverRules::PVP(player, enemy)); }
  void OnCheckPVPVPResultByTimeOver() override { Decide(TimeOverRules::PVPVP(player, enemy, yellow)); }

  // Read when a time-over check is called, so a test may set them after construction; yellow
  // counts only in the PVPVP check.
  int player = 0, enemy = 0, yellow = 0;
  std::vector<ArenaRanking> rankings;

 private:
  void Decide(TimeOverResult r) {
    // Recorded before the scene ends, so a listener to the end event already finds it. It is
    // recorded even when the scene ignores a second result.
    rankings.push_back(r.ranking);
    scene_.OnCompleteGame(r.win);
  }
  FakeScene& scene_;
};

// Store, encrypted progress and an engine installed as the current services;
// the static battle state is reset around each test. Counts "OnGameStart" and
// records the sounds and alerts of the battle.
class BattleClockTest : public ::testing::Test, protected engine::InMemoryServices {
 protected:
  BattleClockTest() : InMemoryServices(1ULL) {
    // Runs before the hooks go in, so that the reset cannot undo them.
    Reset();
    BattleFeedback::SetSoundPlayer([this](const std::string& name) {
      sounds.push_back(name + "@" + std::to_string(engine.Time().FrameCount()));
    });
    BattleFeedback::SetAlert([this](const std::string& text, float seconds) {
      // Keeps three characters of the number: 1.5 becomes "1.500000" and then "1.5", while 12.5
      // would become "12.".
      alerts.push_back(text + "/" + std::to_string(seconds).substr(0, 3));
    });
    onStart_ = engine.Events().AddListener(core::EventName::OnGameStart, [this] { ++gameStarts; });
  }
  // The hooks capture this; resetting in the destructor body happens while the engine and the
  // lists still exist.
  ~BattleClockTest() override { Reset(); }

  static void Reset() {
    BattleEntry::ResetForTests();
    BattleFeedback::ResetForTests();
    ExpeditionManager::ResetForTests();
    core::ValueControl::ResetForTests();
  }

  void SetGameLevel(int level) { core::ValueControl::GMGameLevel(level); }
  void Raise(const char* name) { engine.Events().Raise(name); }
  template <class T>
  void Raise(const char* name, T value) {
    // T comes from the argument, so 1 raises an int and 1.0f a float.
    engine.Events().Raise(name, value);
  }
  float Scale() { return engine.Time().TimeScale(); }

  std::vector<std::string> sounds, alerts;
  int gameStarts = 0;
  engine::Subscription onStart_;

 protected:
  engine::Engine engine;
};

}  // namespace siege::battle::testing
