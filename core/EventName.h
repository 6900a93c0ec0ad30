/*
 * Holds event names as compile-time strings, so that the code raising an event and the code
 * listening for it can share one spelling that the compiler checks. There is no state and no
 * behaviour here, and nothing ties a name to the types of its payload.
 */
#pragma once

namespace siege::core {

// Names of the typed events of the battle and the interface; each value is
// its own name. The payload of each is fixed by whoever raises it.
struct EventName {
  // Static constexpr members are implicitly inline, so a new name needs no definition in a source
  // file. They are plain character pointers: compare them by content, since == on two of them
  // compares addresses.
  static constexpr const char* OnShowMission = "OnShowMission";
  static constexpr const char* OnGameStart = "OnGameStart";
  static constexpr const char* OnCompletedGame = "OnCompletedGame";
  static constexpr const char* SkillTimeState = "SkillTimeState";
  static constexpr const char* OnShowSkillTips = "OnShowSkillTips";
  static constexpr const char* OnShowBuffTips = "OnShowBuffTips";
  static constexpr const char* OnMissionOccupyClock = "OnMissionOccupyClock";
  static constexpr const char* OnMissionOccupyAll = "OnMissionOccupyAll";
  static constexpr const char* OnShowHurtTips = "OnShowHurtTips";
  static constexpr const char* OnShowBuildTips = "OnShowBuildTips";
  static constexpr const char* OnBuffGet = "OnBuffGet";
  static constexpr const char* OnAddBuildLevel = "OnAddBuildLevel";
  static constexpr const char* OnHurtEnemyBuild = "OnHurtEnemyBuild";
  static constexpr const char* OnAddBuildExtraSpace = "OnAddBuildExtraSpace";
  // This text is also the beginning of OnAddGrowthRateByHurt, so a lookup has to match the whole
  // name and not a prefix.
  static constexpr const char* OnAddGrowthRate = "OnAddGrowthRate";
  static constexpr const char* OnAddShield = "OnAddShield";
  static constexpr const char* OnAddGrowthRateByHurt = "OnAddGrowthRateByHurt";
  static constexpr const char* OnReduceSkillCD = "OnReduceSkillCD";
  // Likewise the beginning of OnExecuteSkillTips, which is a separate event.
  static constexpr const char* OnExecuteSkill = "OnExecuteSkill";
  static constexpr const char* OnConfirmExecuteSkill = "OnConfirmExecuteSkill";
  static constexpr const char* OnExecuteSkillTips = "OnExecuteSkillTips";
  static constexpr const char* OnDragSkill = "OnDragSkill";
  static constexpr const char* OnEndDragSkill = "OnEndDragSkill";
  static constexpr const char* OnSkillTimeEnable = "OnSkillTimeEnable";
  static constexpr const char* OnReversePath = "OnReversePath";
  static constexpr const char* OnConfirmExecuteHero = "OnConfirmExecuteHero";
  // This name and the two after it do not begin with "On", so a filter on that prefix would miss
  // them.
  static constexpr const char* AIGetAttackEvent = "AIGetAttackEvent";
  static constexpr const char* event_rewardPopupClose = "event_rewardPopupClose";
  static constexpr const char* event_RegisterRecycleAnimatorTarget = "event_RegisterRecycleAnimatorTarget";
  static constexpr const char* OnClearHeroFromBuild = "OnClearHeroFromBuild";
  static constexpr const char* OnSetHeroToBuild = "OnSetHeroToBuild";
  static constexpr const char* OnHeroBattle = "OnHeroBattle";
  static constexpr const char* OnHeroRevive = "OnHeroRevive";
  // The battle tutorial: (int step, bool done), done false when its hint shows.
  static constexpr const char* OnGuideStep = "OnGuideStep";
  // From here on, identifiers and values are Chinese. The compiler must read the file in its real
  // encoding, or the text will differ from the same name written elsewhere.
  static constexpr const char* 建筑死亡 = "建筑死亡";
  static constexpr const char* 建筑升级 = "建筑升级";
  static constexpr const char* 建筑血量 = "建筑血量";
  static constexpr const char* 士兵主动出击事件 = "士兵主动出击事件";
  static constexpr const char* 云特效播放 = "云特效播放";
};

}  // namespace siege::core
