/*
 * Starts the two battle scenes, keeps the tutorial's progress flags in the settings store and
 * reports tutorial steps to analytics. The flag getters and setters go through GetInverted and
 * SetInverted, the per-step done marks through GuideKey, and both reach the store held by the
 * current services. A report runs from OnGuideReportEvent to GuideReportIndex, which turns a step
 * number into a position in guidename_List, and on to QXHub when that position is valid and
 * analytics is on. Out-of-battle step 10 joins the two halves, since its report reads and clears
 * the stored StartFight flag.
 */
#include "battle/data/ExpeditionManager.h"

#include <stdexcept>

#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "hub/QXHub.h"

namespace siege::battle {

namespace {

// Looked up anew on each call, so a store replaced in the services takes effect at once. With no
// store, reading or writing a flag or done mark throws instead of falling back to a default.
engine::ISettingsStore& Store() {
  engine::ISettingsStore* store = engine::Services::Current().store;
  if (store == nullptr) throw std::logic_error("ExpeditionManager: no settings store in the services");
  return *store;
}

// The default of 0 makes a missing key read true, so these flags start out true on a fresh store.
// A stored value other than 0 reads false.
bool GetInverted(const char* key) { return Store().GetInt(key, 0) == 0; }
// Must mirror GetInverted: SetStartFight(false) stores 1, and StartFight() then tests 1 == 0 and
// gives false.
void SetInverted(const char* key, bool value) { Store().SetInt(key, value ? 0 : 1); }

// Step 7 gives "ExpeditionGuide_7". The done marks are read and written through this one key, so a
// changed prefix would leave marks already stored unfound.
std::string GuideKey(int id) { return std::string(ExpeditionManager::ExpeditionGuide) + std::to_string(id); }

// A load that reports failure is logged and not passed on, so the callers cannot tell that the
// scene did not open.
void LoadBattleScene(const char* name) {
  if (!engine::SceneManager::Instance().LoadScene(name))
    engine::Log::Error(std::string("ExpeditionManager: cannot load the battle scene ") + name);
}

}  // namespace

// The order carries meaning: GuideReportIndex computes positions in this list, and position + 1 is
// sent as guide_id. A name inserted or removed in the middle shifts the later ids and breaks the
// fixed offsets there.
const std::vector<std::string>& ExpeditionManager::guidename_List() {
  static const std::vector<std::string> names{"苍天已死",
                                              "派兵镇压",
                                              "颜色代表势力",
                                              "滑动派遣士兵",
                                              "主公威武！打败所有黄巾",
                                              "连续滑过多个我方建筑即可同时派遣士兵",
                                              "恭喜打败所有敌人，进入下一关",
                                              "我替天行道",
                                              "打败你才是替天行道",
                                              "升级兵营可以容纳更多的士兵",
                                              "快速双击点击建筑进行升级",
                                              "派遣士兵打败张角吧！",
                                              "这次先放过你,进入结算界面",
                                              "武将界面",
                                              "武将解锁",
                                              "武将选中",
                                              "武将查看",
                                              "武将升级",
                                              "武将觉醒",
                                              "武将详情关闭",
                                              "武将上阵",
                                              "选择挑战",
                                              "开始挑战",
                                              "武将出征",
                                              "见识技能",
                                              "商店界面",
                                              "抽奖",
                                              "抽奖关闭",
                                              "抽完奖点击武将",
                                              "进度展示",
                                              "选择挑战_抽奖",
                                              "开始挑战_抽奖",
                                              "来势汹汹",
                                              "吕布来也",
                                              "貂蝉面子",
                                              "乌合之众",
                                              "军事描述",
                                              "1升级步兵",
                                              "2升级步兵",
                                              "3升级步兵",
                                              "切换建筑",
                                              "1升级步兵营",
                                              "2升级步兵营",
                                              "3升级步兵营",
                                              "选择挑战_军事",
                                              "开始挑战_军事",
                                              "支线解锁",
                                              "查看详情",
                                              "支线目标",
                                              "支线奖励",
                                              "支线开战",
                                              "支线任务",
                                              "支线任务目标",
                                              "竞技场解锁",
                                              "名字编辑",
                                              "输入名字",
                                              "名字修改",
                                              "进入匹配"};
  return names;
}

void ExpeditionManager::OnEneterSectionScene() { LoadBattleScene(SectionSceneName); }
void ExpeditionManager::OnEnterArenaScene() { LoadBattleScene(ArenaSceneName); }

// Getter and setter of a flag each spell out the key, and the two literals must stay equal or a
// set value would not be read back.
bool ExpeditionManager::PlayerFirstExpeditionFight() { return GetInverted("PlayerFirstExpeditionFight"); }
void ExpeditionManager::SetPlayerFirstExpeditionFight(bool value) {
  SetInverted("PlayerFirstExpeditionFight", value);
}
bool ExpeditionManager::PlayerSecondExpeditionFight() { return GetInverted("PlayerSecondExpeditionFight"); }
void ExpeditionManager::SetPlayerSecondExpeditionFight(bool value) {
  SetInverted("PlayerSecondExpeditionFight", value);
}
bool ExpeditionManager::PlayerThreeExpeditionFight() { return GetInverted("PlayerThreeExpeditionFight"); }
void ExpeditionManager::SetPlayerThreeExpeditionFight(bool value) {
  SetInverted("PlayerThreeExpeditionFight", value);
}
bool ExpeditionManager::PlayerFourExpeditionFight() { return GetInverted("PlayerFourExpeditionFight"); }
void ExpeditionManager::SetPlayerFourExpeditionFight(bool value) {
  SetInverted("PlayerFourExpeditionFight", value);
}
bool ExpeditionManager::StartFight() { return GetInverted("StartFight"); }
void ExpeditionManager::SetStartFight(bool value) { SetInverted("StartFight", value); }
bool ExpeditionManager::BranchGuide() { return GetInverted("BranchGuide"); }
void ExpeditionManager::SetBranchGuide(bool value) { SetInverted("BranchGuide", value); }

// Tests only that the key exists, whatever its value. Unlike the inverted flags, a missing key
// here means false.
bool ExpeditionManager::IsCompleteGuideById(int id) { return Store().HasKey(GuideKey(id)); }
void ExpeditionManager::OnSetGuideRecord(int id) { Store().SetInt(GuideKey(id), 1); }

int ExpeditionManager::GuideReportIndex(int guideid, bool isFight) {
  // In-battle and out-of-battle steps are numbered separately but share one name list, in
  // alternating runs, so each range of step numbers needs its own offset.
  int index;
  if (!isFight) {
    if (guideid == 10) {
      // The first call returns 22 and the next ones -1, until StartFight is set to true again.
      // Calling this just to look up the index therefore uses up the report.
      if (!StartFight()) return -1;
      SetStartFight(false);
      index = 22;
    } else if (guideid < 11) {
      // Steps 0 to 9 give 12 to 21, right before the 22 of step 10.
      index = guideid + 12;
    } else if (guideid <= 17) {
      // Steps 11 to 17 give 25 to 31, jumping over 23 and 24, which in-battle steps 13 and 14 use.
      index = guideid + 14;
    } else if (guideid <= 32) {
      // Steps 18 to 32 give 36 to 50, leaving 32 to 35 to in-battle steps 15 to 18.
      index = guideid + 18;
    } else {
      // Step 33 gives 53 and step 37 gives 57, the last name. In-battle steps 19 and 20 fill 51
      // and 52.
      index = guideid + 20;
    }
  } else if (guideid <= 12) {
    index = guideid;
  } else if (guideid <= 14) {
    index = guideid + 10;
  } else if (guideid <= 18) {
    index = guideid + 17;
  } else {
    index = guideid + 32;
  }
  const auto& names = guidename_List();
  // The ranges above are open at their ends, so unknown steps are stopped here: out-of-battle step
  // 38 gives 58, equal to the list size, and in-battle step -1 gives -1.
  if (index < 0 || index >= static_cast<int>(names.size())) return -1;
  if (names[static_cast<size_t>(index)].empty()) return -1;
  return index;
}

void ExpeditionManager::OnGuideReportEvent(int guideid, bool isFight) {
  // Runs before the analytics check, so step 10 clears StartFight even when nothing is sent.
  int index = GuideReportIndex(guideid, isFight);
  if (index < 0) return;
  if (!hub::QXHub::IsAnalyticsEnabled()) {
    engine::Log::Info("没有开启埋点上报");
    return;
  }
  // Index 22 goes out as "guide_id:23" with the name at position 22.
  hub::QXHub::TrackCustomEvents(
      GuideStatEvent, std::vector<std::string>{"guide_id:" + std::to_string(index + 1),
                                               "guide_name:" + guidename_List()[static_cast<size_t>(index)]});
}

void ExpeditionManager::ResetForTests() {
  // Only these in-memory flags are reset; the flags and done marks in the settings store keep
  // their values.
  autoChooseHero = false;
  autoChooseMilitary = false;
  autoChooseBranchLine = false;
}

}  // namespace siege::battle
