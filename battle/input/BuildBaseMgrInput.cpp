// The player's taps and drags on a building, upgrades and the dispatch amount.
#include <algorithm>
#include <cmath>
#include <string>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/BuildHeroMgr.h"
#include "battle/buildings/BuildModeMgr.h"
#include "battle/input/DispatchCommand.h"
#include "battle/data/ExpeditionBuildData.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/IBuildingStats.h"
#include "battle/data/IExpeditionGuide.h"
#include "battle/buildings/SkillResultMgr.h"
#include "core/NumberDisplayUtils.h"
#include "core/ValueControl.h"
#include "engine/Engine.h"

namespace siege::battle {

using engine::Routine;

namespace {
constexpr int64_t kDoubleTapMillis = 500;
// Named once: too long for a string's own room, it would be a heap call per upgrade.
const std::string kBuildSound = "expedition_build";
}  // namespace

int64_t BuildBaseMgr::NowMillis() const {
  // Real time, so the time scale does not change what counts as a double tap;
  // the frame clock's, not the device's: a headless run steps it exactly, and
  // setting the device clock can neither make nor break a double tap.
  return static_cast<int64_t>(std::floor(GetEngine().Time().UnscaledTime() * 1000.0));
}

bool BuildBaseMgr::IsCanDispatch() const {
  if (skillMgr && skillMgr->isFrozen) return false;
  return SoldierNum > 1 || (m_BuildHero && m_BuildHero->TotalCurrentHp() > 0);
}

int BuildBaseMgr::OnDispatchMaxNum() {
  float p = soldierPower();
  if (p <= 0 || buildHp / p < 1) return 0;
  int n = SoldierNum < 2 ? SoldierNum : SoldierNum / 2;
  SoldierNum -= n;
  buildHp -= static_cast<float>(n) * p;
  UpdateFightingCapability();
  return n;
}

bool BuildBaseMgr::IsCanUpGrade() const {
  return m_NextLevelData && m_SectionBuild_Data && SoldierNum >= m_SectionBuild_Data->cost;
}

bool BuildBaseMgr::IsSoldierNumGreaterNextLevelConsume(float ratio) const {
  return m_NextLevelData && SoldierNum >= static_cast<int>(static_cast<float>(m_NextLevelData->cost) * ratio);
}

void BuildBaseMgr::OnUpGradeLevel() {
  if (!m_SectionBuild_Data) return;
  ++startLevel;
  SoldierNum -= m_SectionBuild_Data->cost;
  buildHp = soldierPower() * static_cast<float>(SoldierNum);
  UpdateFightingCapability();
  buildingIe = StartRoutine(OnBuilding(false));
  // The level shown rises at once, and so does what a level goal counts.
  if (auto* r = Registry()) r->OnCheckResult();
}

Routine BuildBaseMgr::OnBuilding(bool isShowBlessingEffect) {
  if (auto* r = Registry(); r && r->playSound) r->playSound(kBuildSound);
  isUpGrade = true;
  if (m_ModeMgr) {
    m_ModeMgr->OnShowBuilding(true);
    if (isShowBlessingEffect) m_ModeMgr->OnShowBlessingEffect(true);
  }
  float wait = upgradeTime;
  co_await engine::WaitGameSeconds(wait);
  isUpGrade = false;
  InitConfig(false);
  if (m_ModeMgr) m_ModeMgr->OnSetBuildRenderer(m_Type, m_Kind, startLevel, false);
  InitTurret();
  if (m_ModeMgr) {
    m_ModeMgr->OnShowUpGradeEffect();
    m_ModeMgr->OnShowBuilding(false);
  }
  if (m_Type == BuildBelong::Player) {
    tipText_.assign("升到").append(std::to_string(startLevel)).append("级");
    RaiseBuildTips(tipText_);
    co_await engine::WaitGameSeconds(0.5);
    int limit = m_SectionBuild_Data ? m_SectionBuild_Data->limit : maxSoldierNum;
    int power = static_cast<int>(soldierPower());
    tipText_.assign("兵力上限:").append(core::NumberDisplayUtils::Short(limit * power, true));
    RaiseBuildTips(tipText_);
  }
}

void BuildBaseMgr::OnGetCanUpNum(int addnum, bool isShowBlessingEffect) {
  const auto& stats = Stats();
  int level = startLevel;
  const ExpeditionBuildData* reached = stats.GetBuild(m_Kind, level);
  for (int i = 0; i < addnum; ++i) {
    const ExpeditionBuildData* next = stats.GetBuild(m_Kind, level + 1);
    if (!next) break;
    ++level;
    reached = next;
  }
  if (!reached) return;
  upgradeTime = reached->upgradetime;
  int current = m_SectionBuild_Data ? m_SectionBuild_Data->level : startLevel;
  if (level > current) {
    startLevel = level;
    if (buildingIe.IsValid()) StopRoutine(buildingIe);
    buildingIe = StartRoutine(OnBuilding(isShowBlessingEffect));
    if (auto* r = Registry()) r->OnCheckResult();
  }
}

void BuildBaseMgr::OnUpdateArrowPos(engine::Vec3 pos) {
  if (m_Type != BuildBelong::Player) return;
  engine::Vec3 self = Position();
  // A point on the building itself collapses the arrow.
  if (pos.x == self.x && pos.z == self.z)
    arrowTarget = self;
  else
    arrowTarget = pos;
  ViewFollows();
}

void BuildBaseMgr::OnShowSeclectEffect(bool value) {
  selectEffect = value;
  ViewFollows();
}

void BuildBaseMgr::ViewFollows() {
  if (auto* view = m_ModeMgr ? m_ModeMgr : GetComponent<BuildModeMgr>()) view->OnBuildingChanged();
}

void BuildBaseMgr::ClearDrag() {
  if (auto* r = Registry()) {
    r->isMove = false;
    r->drag_index = -1;
    r->drag_gameObject.Reset();
  }
}

void BuildBaseMgr::OnPointerDown(engine::Vec3 screenPos) {
  // The third tutorial fight is played before its clock starts.
  if (!isStartGame && !DispatchCommand::IsGuideFight(core::ValueControl::ThirdGuideLevel)) return;
  downPos = screenPos;
  IExpeditionGuide* guide = DispatchCommand::ShownGuide();
  if (guide && !guide->CanOperate()) return;
  t2 = NowMillis();
  if (t2 - t1 < kDoubleTapMillis && m_Type == BuildBelong::Player && IsCanUpGrade() && !isUpGrade) {
    if (guide && !guide->CanUpGrade()) return;
    DispatchCommand::PlayerUpgrade(*this);
  }
  t1 = t2;
  auto* r = Registry();
  if (!r || m_Type != BuildBelong::Player) return;
  if (r->drag_index != -1 && r->drag_gameObject) return;
  // The double-tap step wants taps, not drags.
  if (guide && guide->Index() == 10) return;
  dargList.clear();
  r->drag_index = No();
  r->drag_gameObject = GetGameObject();
}

void BuildBaseMgr::OnPointerDrag(engine::Vec3 screenPos, const PointerHit& hit) {
  auto* r = Registry();
  if (!r || r->drag_index != No()) return;
  if (screenPos.x != downPos.x || screenPos.y != downPos.y || screenPos.z != downPos.z) {
    // A drag never counts as the first tap of a double tap.
    t1 = t2 - 1000 * 1000;
    r->isMove = true;
  }
  if (hit.build) {
    auto& list = hit.build->m_Type == BuildBelong::Player ? dargList : dargEnemyList;
    if (std::find(list.begin(), list.end(), hit.build) == list.end()) {
      list.push_back(hit.build);
      hit.build->OnShowSeclectEffect(true);
    }
  } else if (hit.hitAnything) {
    for (auto* b : dargEnemyList) b->OnShowSeclectEffect(false);
    dargEnemyList.clear();
  }
  if (dargList.empty()) return;
  if (!hit.build && !hit.ground) return;
  engine::Vec3 point = hit.build ? hit.build->Position() : hit.point;
  point.y = 5;
  for (auto it = dargList.begin(); it != dargList.end();) {
    if ((*it)->m_Type != BuildBelong::Player) {
      (*it)->OnClearArrowPos();
      it = dargList.erase(it);
    } else {
      (*it)->OnUpdateArrowPos(point);
      ++it;
    }
  }
}

void BuildBaseMgr::OnPointerUp(const PointerHit& hit) {
  auto* r = Registry();
  if (!r || r->drag_index != No()) return;
  ClearDrag();
  // A building lost since the press sends nothing: its soldiers are not the player's now.
  if (hit.build && m_Type == BuildBelong::Player) DispatchCommand::PlayerRelease(*this, dargList, *hit.build);
  OnClearArrowPos();
  OnShowSeclectEffect(false);
  for (auto* b : dargList) {
    b->OnClearArrowPos();
    b->OnShowSeclectEffect(false);
  }
  for (auto* b : dargEnemyList) b->OnShowSeclectEffect(false);
  dargList.clear();
  dargEnemyList.clear();
}

}  // namespace siege::battle
