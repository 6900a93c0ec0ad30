#pragma once

#include <functional>
#include <optional>
#include <string>

#include "battle/data/BattleTypes.h"
#include "battle/data/IExpeditionScene.h"
#include "engine/Component.h"
#include "engine/EventBus.h"
#include "engine/Routine.h"

namespace siege::campaign {
class BranchDialoguePlotManager;
}

namespace siege::battle {

class BattleMap;
class ExpeditionBuildMgr;
class GameTimeScaleMgr;
class MissionTipsMgr;
class PathSelectionMgr;
class SectionData;
class UnitDispatchSink;

// The root of a battle scene. It takes the level chosen before the scene was
// loaded (BattleEntry), reads its record, builds the map with the registry,
// the route search, the marching units, the clock and the mission banner,
// opens the battle for its level type, keeps the strength bars and ends the
// battle once.
class ExpeditionSceneMgr : public engine::Component, public IExpeditionScene {
 public:
  static ExpeditionSceneMgr* Instance;
  static constexpr float kOrthographicSize = 64.21f;
  static constexpr float kOrthographicSizePVPVP = 80;
  static constexpr const char* kHomeScene = "merge";
  // Game seconds between the end and the result screen.
  static constexpr double kGameOverDelay = 1;
  // Real seconds the stand-in result banner stays before going home.
  static constexpr double kFallbackResultSeconds = 2;

  // The static level state lives in BattleEntry; these forward to it.
  static void SetLevelID(int level, SectionType type);
  static int GetLevelID();
  static SectionType GetSectionType();
  static bool IsPVP();
  static bool IsPVPVP();

  // Seams for the parts of the battle built elsewhere. Each is optional.
  // Refills an arena level record before anything reads it (the arena puts
  // the opponents of the entered match there).
  static inline std::function<void(SectionData&)> preparePVPSection;
  // Called once the registry, the route search and the units exist and the
  // map is loaded, before any building starts: heroes, AI, skills plug in.
  static inline std::function<void(ExpeditionSceneMgr&)> onBattleBuilt;
  // Called once the registry, the route search and the units exist, before
  // the map loads: what buildings attach when they wake (the building AI)
  // plugs in here.
  static inline std::function<void(ExpeditionSceneMgr&)> onRegistryBuilt;
  // The pre-battle buff choice; it raises "OnShowMission" when done. Without
  // one the banner comes straight away.
  static inline std::function<void(ExpeditionSceneMgr&)> openBuffChoice;
  // Makes the dialogue box shown before a branch fight (shown, not yet
  // filled). Without one, or for a level without a story row, the fight
  // opens at once.
  static inline std::function<campaign::BranchDialoguePlotManager*(ExpeditionSceneMgr&)> createBranchDialogue;
  // The result screen, opened 1 s after the end with the outcome. Without one
  // a plain result banner shows and the game returns home.
  static inline std::function<void(ExpeditionSceneMgr&, bool isWin)> openResult;
  // Opens the battle tutorial panel on a step (the panel already open shows
  // the step); false when there is no tutorial (then no tutorial step runs
  // and the battle plays normally).
  static inline std::function<bool(ExpeditionSceneMgr&, int guideid)> openGuide;
  // Completes a step of the running battle tutorial (the lightning skill of
  // the third fight completes step 14); unset or ignored when none runs.
  static inline std::function<void(int step)> completeGuideStep;
  // Seconds of game time the black cover takes to fade in or out.
  static constexpr double kCoverFadeSeconds = 1.5;

  // Level played when no screen chose one (the scene's test values).
  int testLevelId = 1;

  // IExpeditionScene.
  const SectionData* OnGetCurrentSectionData() const override { return m_cfg_Section; }
  bool IsShowGuide() const override { return isShowGuide; }
  void OnCompleteGame(bool isWin) override;

  MissionType OnGetMissionType() const;
  // The completion test of the main record with level id.
  bool OnCheckMissionCompelet(int id, bool result) const;
  bool SetGuideUI(int guideid);
  // The tutorial of the main tutorial fight at that level (1 to 4) runs.
  bool IsGuideFight(int guideLevel) const;
  bool IsSecondGuide() const;
  bool IsThirdGuide() const;
  bool IsFourthGuide() const;
  // Show or hide the content of the hero bar and of the skill bar (the bars
  // read these flags).
  void OnShowAndHideHeroPanel(bool value) { heroPanelShown = value; }
  void OnShowAndHideSkillPanel(bool value) { skillPanelShown = value; }
  // The black cover: fades out from opaque; fades in and then enters the
  // battle of the current campaign level (the end of the first tutorial fight).
  void OnBackCover();
  void OnOpenCover();
  void ShowGameOver(bool value);
  void ArenaGameStart();
  void OnPauseGame();
  void OnContinue();
  void TestRest();
  void OnBack();

  // Scene state.
  ExpeditionBuildMgr* buildMgr = nullptr;
  PathSelectionMgr* paths = nullptr;
  UnitDispatchSink* units = nullptr;
  GameTimeScaleMgr* timeScaleMgr = nullptr;
  MissionTipsMgr* m_MissionTips = nullptr;
  BattleMap* map = nullptr;
  bool isPauseGame = false;
  bool isShowGuide = false;
  // No pause button while a tutorial step runs.
  bool pauseButtonShown = true;
  bool heroPanelShown = true;
  bool skillPanelShown = true;
  // The full-screen black cover of the fades.
  bool coverActive = false;
  float coverAlpha = 0;
  bool isEnd = false;
  bool started = false;  // "OnGameStart" came
  int playernum = 0, enemynum = 0;
  // Fill of the player's strength bar (the enemy's is 1 minus it); half each
  // while both are 0.
  float playerBar = 0.5f;
  // The two strengths as the bars show them: the short number form (12.3K).
  std::string playerNumText = "0", enemyNumText = "0";
  float orthographicSize = kOrthographicSize;
  // Shown by the stand-in result banner, and when the level cannot be played.
  std::optional<bool> shownResult;
  std::string errorText;
  // The map loader's own message when the map could not be built (for tools).
  std::string loadError;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void BuildMap();
  void UpdateStrength();
  // The strengths the texts were made from.
  std::optional<int> playerTextOf_, enemyTextOf_;
  void PrepareGuide();
  void OpenBuffChoice();
  engine::Routine BranchOpening();
  engine::Routine GameOverRoutine(bool value);
  engine::Routine FallbackResult(bool value);
  engine::Routine LeaveAfterError();
  engine::Routine FadeCover(float from, float to, bool enterAfter);

  const SectionData* m_cfg_Section = nullptr;
  SectionType sectionType_ = SectionType::Main;
  int level_ = -1;
  bool mapBuilt_ = false;
  engine::Routine gameOver_;
  engine::Routine cover_;
  engine::EventBus* bus_ = nullptr;
  engine::Subscription onGameStart_;
};

}  // namespace siege::battle
