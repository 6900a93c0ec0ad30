/*
 * Sends the statistics of a battle's start and end. Install hooks into the building of a scene and
 * puts a BattleReporter on it; from then on events drive the reporter: OnStart, the skills counted
 * in between, and OnEnd, or OnDestroy when a main or branch battle is cut short. The flags
 * started_ and ended_ hold it to one start and one end report, and round_ carries what was learned
 * at the start over to the end. The event classes append their own fields and then call their
 * base, while BeforeReport adds the line-up.
 */
#include "battle/result/BattleReports.h"

#include <cmath>

#include "battle/data/SectionData.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "core/EventName.h"
#include "engine/Engine.h"
#include "engine/FrameTime.h"
#include "engine/GameObject.h"
#include "engine/Services.h"
#include "progression/HeroConfig.h"
#include "progression/HeroManager.h"
#include "progression/MilitaryManager.h"

namespace siege::battle {

using core::EventName;

namespace {

std::string Num(int v) { return std::to_string(v); }

}  // namespace

void BattleData::BeforeReport() {
  StatData::BeforeReport();
  for (int n = 1; n <= 4; ++n) {
    // Slots count from 0 and keys from 1: slot 0 goes out as "hero_1", "hero1_level" and
    // "hero1_star". An id of 0 and an id without a config row are both reported as an empty slot.
    const int heroId = progression::HeroManager::GetUpHeroId(n - 1);
    const progression::HeroData* hero = heroId != 0 ? progression::HeroConfig::GetHero(heroId) : nullptr;
    progression::HeroLevel level, next;
    if (hero) progression::HeroManager::GetLevel(heroId, level, next);
    AppendExtra("hero_" + Num(n), hero ? hero->Name : "空");
    AppendExtra("hero" + Num(n) + "_level", hero ? Num(level.Level) : "0");
    AppendExtra("hero" + Num(n) + "_star", hero ? Num(level.Grade) : "0");
  }
  using K = progression::MilitaryKind;
  const auto kind = [](K k) { return progression::MilitaryManager::GetLevel(k); };
  AppendExtra("soldier1_level", Num(kind(K::LowSoldier).Level));
  AppendExtra("soldier2_level", Num(kind(K::HighSoldier).Level));
  AppendExtra("soldier1_star", Num(kind(K::LowSoldier).Grade));
  AppendExtra("soldier2_star", Num(kind(K::HighSoldier).Grade));
  // The order of this array fixes the numbers in the keys, so LowBarracks is building1 and Turret
  // building3; reordering it would change what the reported keys mean.
  const K buildings[] = {K::LowBarracks, K::HighBarracks, K::Turret};
  for (int i = 0; i < 3; ++i) AppendExtra("building" + Num(i + 1) + "_level", Num(kind(buildings[i]).Level));
  for (int i = 0; i < 3; ++i) AppendExtra("building" + Num(i + 1) + "_star", Num(kind(buildings[i]).Grade));
}

void RoundStart::AppendFields(std::vector<std::string>& items) const {
  Field(items, "lucky1", lucky1);
  Field(items, "lucky2", lucky2);
  Field(items, "ectype_name", ectype_name);
  Field(items, "ectype_chapter", ectype_chapter);
  Field(items, "ectype_id", ectype_id);
  BattleData::AppendFields(items);
}

void RoundEnd::AppendFields(std::vector<std::string>& items) const {
  Field(items, "result", result);
  Field(items, "duration", duration);
  Field(items, "total_hero_use", total_hero_use);
  Field(items, "total_skill_use", total_skill_use);
  RoundStart::AppendFields(items);
}

void start_pvp::AppendFields(std::vector<std::string>& items) const {
  Field(items, "total_pvp_num", total_pvp_num);
  BattleData::AppendFields(items);
}

void end_pvp::AppendFields(std::vector<std::string>& items) const {
  Field(items, "result", result);
  Field(items, "total_pvp_num", total_pvp_num);
  Field(items, "duker_num", duker_num);
  Field(items, "score", score);
  Field(items, "pvp_rank", pvp_rank);
  Field(items, "duration", duration);
  Field(items, "total_skill_use", total_skill_use);
  BattleData::AppendFields(items);
}

// To be called once: each call wraps the hook again, and a second one would put two reporters on a
// scene and double its reports. The earlier hook is copied into the lambda and runs first; it may
// be empty.
void BattleReporter::Install() {
  auto previous = ExpeditionSceneMgr::onBattleBuilt;
  ExpeditionSceneMgr::onBattleBuilt = [previous](ExpeditionSceneMgr& scene) {
    if (previous) previous(scene);
    scene.GetGameObject()->AddComponent<BattleReporter>();
  };
}

void BattleReporter::OnEnable() {
  engine::EventBus& bus = engine::EventBus::Current();
  start_ = bus.AddListener(EventName::OnGameStart, [this] { OnStart(); });
  end_ = bus.AddListener<bool>(EventName::OnCompletedGame, [this](bool win) { OnEnd(win); });
  skill_ = bus.AddListener<int, BuildBelong>(EventName::OnConfirmExecuteSkill, [this](int, BuildBelong side) {
    if (side == BuildBelong::Player) ++skillUses_;
  });
}

// An arena battle left early sends no end report, and ended_ prevents a second one after OnEnd.
void BattleReporter::OnDestroy() {
  // Left or restarted before the end.
  if (started_ && !ended_ && !pvp_) SendRoundEnd("中途退出");
}

// Rounds to the nearest whole number: 92.4 gives 92, 92.5 gives 93.
int BattleReporter::Duration() {
  return static_cast<int>(std::lround(GetEngine().Time().Time() - startGameTime_));
}

// Fills a copy of round_. The hero count is the line-up at the time of this call, not at the
// start.
void BattleReporter::SendRoundEnd(const std::string& result) {
  RoundEnd e = round_;
  e.result = result;
  e.duration = Duration();
  e.total_hero_use = static_cast<int>(progression::HeroManager::GetUpHeros().size());
  e.total_skill_use = skillUses_;
  e.Report();
}

void BattleReporter::OnStart() {
  if (started_) return;
  started_ = true;
  // Settled once here, so the end report is of the same kind as the start report.
  pvp_ = ExpeditionSceneMgr::IsPVP();
  startGameTime_ = GetEngine().Time().Time();
  skillUses_ = 0;
  if (pvp_) {
    start_pvp e;
    if (arenaNumbers) e.total_pvp_num = arenaNumbers(false).total_pvp_num;
    e.Report();
    return;
  }
  const SectionData* section =
      ExpeditionSceneMgr::Instance ? ExpeditionSceneMgr::Instance->OnGetCurrentSectionData() : nullptr;
  const bool branch = ExpeditionSceneMgr::GetSectionType() == SectionType::Branch;
  round_.ectype_name = branch ? "支线" : "主线";
  if (section) {
    round_.ectype_chapter = section->chaptername;
    // Level 12 is reported as 12 on the main line and as 10012 on a branch.
    round_.ectype_id = section->levelid + (branch ? 10000 : 0);
  }
  if (luckyTexts) {
    // With fewer than two entries the remaining buffs keep their default "空".
    const std::vector<std::string> lucky = luckyTexts();
    if (lucky.size() > 0) round_.lucky1 = lucky[0];
    if (lucky.size() > 1) round_.lucky2 = lucky[1];
  }
  // round_ was built with the key "end_play", so the start report needs an object of its own; a
  // field added to RoundStart has to be copied here as well.
  RoundStart e;
  e.lucky1 = round_.lucky1;
  e.lucky2 = round_.lucky2;
  e.ectype_name = round_.ectype_name;
  e.ectype_chapter = round_.ectype_chapter;
  e.ectype_id = round_.ectype_id;
  e.Report();
}

void BattleReporter::OnEnd(bool isWin) {
  if (ended_ || !started_) return;
  // Set before sending, so OnDestroy does not report the finished battle as left.
  ended_ = true;
  if (!pvp_) {
    SendRoundEnd(isWin ? "成功" : "失败");
    return;
  }
  end_pvp e;
  e.result = isWin ? "成功" : "失败";
  if (arenaNumbers) {
    const ArenaNumbers n = arenaNumbers(true);
    e.total_pvp_num = n.total_pvp_num;
    e.duker_num = n.duker_num;
    e.score = n.score;
    e.pvp_rank = n.pvp_rank;
  }
  e.duration = Duration();
  e.total_skill_use = skillUses_;
  e.Report();
}

}  // namespace siege::battle
