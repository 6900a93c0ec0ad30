#pragma once

#include <string>
#include <vector>

namespace siege::battle {

// The one way into a battle scene, the stored flags of the scripted tutorial
// fights still pending, the home scene's after-battle flags and the analytics
// names of the tutorial steps. Callers choose the level with
// BattleEntry::SetLevelID first.
class ExpeditionManager {
 public:
  static constexpr const char* SectionSceneName = "Expedition";
  static constexpr const char* ArenaSceneName = "ExpeditionArena";
  // Prefix of the per-step done keys of the battle tutorial.
  static constexpr const char* ExpeditionGuide = "ExpeditionGuide_";
  static constexpr const char* GuideStatEvent = "guide";

  // Set by the result screen, cleared by the home scene's tab bar.
  static inline bool autoChooseHero = false;
  static inline bool autoChooseMilitary = false;
  static inline bool autoChooseBranchLine = false;

  // Analytics names of the tutorial steps, indexed from 0 (58 names).
  static const std::vector<std::string>& guidename_List();

  // Main and branch levels.
  static void OnEneterSectionScene();
  static void OnEnterArenaScene();

  // Inverted stored flags: 0 or a missing key reads true; true is stored as 0.
  static bool PlayerFirstExpeditionFight();
  static void SetPlayerFirstExpeditionFight(bool value);
  static bool PlayerSecondExpeditionFight();
  static void SetPlayerSecondExpeditionFight(bool value);
  static bool PlayerThreeExpeditionFight();
  static void SetPlayerThreeExpeditionFight(bool value);
  static bool PlayerFourExpeditionFight();
  static void SetPlayerFourExpeditionFight(bool value);
  static bool StartFight();
  static void SetStartFight(bool value);
  static bool BranchGuide();
  static void SetBranchGuide(bool value);

  static bool IsCompleteGuideById(int id);
  static void OnSetGuideRecord(int id);

  // Index into guidename_List for a step, or -1 when nothing is to be sent.
  // Out-of-battle step 10 counts once per install: the first call clears StartFight.
  static int GuideReportIndex(int guideid, bool isFight);
  // Sends GuideStat ("guide": guide_id = index + 1, guide_name) for the step.
  static void OnGuideReportEvent(int guideid, bool isFight);

  // Clears the three after-battle flags.
  static void ResetForTests();
};

}  // namespace siege::battle
