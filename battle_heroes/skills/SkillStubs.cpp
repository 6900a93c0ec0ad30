// Interim bodies so the skill bar, hero panel and skill AI can build before
// the executors and detectors land; replaced by the real ones.
#include <algorithm>

#include "battle/buildings/SkillResultMgr.h"
#include "battle_heroes/skills/BaseSkillExecute.h"
#include "battle_heroes/skills/SkillDetectorMgr.h"
#include "engine/GameObject.h"

namespace siege::battle_heroes {

namespace {
// Executors between their Awake and their OnDestroy, in the order they woke. The list holds bare
// pointers and owns nothing; being local to the function, it is built at first use.
std::vector<BaseSkillExecute*>& Live() {
  static std::vector<BaseSkillExecute*> live;
  return live;
}
}  // namespace

bool BaseSkillExecute::GetIsCurrentSkill(int id) const {
  return std::find(SkillIds.begin(), SkillIds.end(), id) != SkillIds.end();
}
float BaseSkillExecute::GetSinglePower() const { return 0; }
// The first executor to wake wins when two of a side list the same id. Null when none does, so
// callers have to check.
BaseSkillExecute* BaseSkillExecute::Find(battle::BuildBelong side, int skillId) {
  for (auto* e : Live())
    if (e->buildBelong == side && e->GetIsCurrentSkill(skillId)) return e;
  return nullptr;
}
// Returns a copy of the list, so executors may wake or be destroyed while the caller walks it; the
// pointers themselves do not outlive their executors.
std::vector<BaseSkillExecute*> BaseSkillExecute::ForSide(battle::BuildBelong side) {
  std::vector<BaseSkillExecute*> out;
  for (auto* e : Live())
    if (e->buildBelong == side) out.push_back(e);
  return out;
}
void BaseSkillExecute::Awake() { Live().push_back(this); }
// Must undo Awake, or Find would read a destroyed executor.
void BaseSkillExecute::OnDestroy() { std::erase(Live(), this); }
void BaseSkillExecute::RangeSkillExecuteEvent(const progression::SkillPropertyData&) {}
void BaseSkillExecute::TargetSkillExecuteEvent(const progression::SkillPropertyData&) {}
void BaseSkillExecute::AutoSkillExecuteEvent(const progression::SkillPropertyData&) {}
void AutoSkillExecute::SkillExecute(const progression::SkillPropertyData& data) { AutoSkillExecuteEvent(data); }
void AddSkillExecutors(engine::GameObject&, battle::BuildBelong) {}

SkillDetectorMgr* SkillDetectorMgr::Instance = nullptr;
void RangeSkillDetector::SetEnabled(bool enabled) {
  // Turning the detector off drops the targets it had gathered, so none carry over to the next
  // aim. Turning it on leaves both lists as they are.
  if (!enabled) {
    buildBases.clear();
    soldierPathFindingMgrs.clear();
  }
}
void RangeSkillDetector::SetDetrctorPos(float, float, float) {}
engine::Vec3 RangeSkillDetector::GetDetrctorPos() const { return {}; }
RangeSkillDetector* SkillDetectorMgr::GetDetector(battle::BuildBelong, int) const { return nullptr; }
SkillDetectorMgr& SkillDetectorMgr::Create(engine::GameObject& parent) {
  return *parent.AddComponent<SkillDetectorMgr>();
}
// The manager that woke last is the current one.
void SkillDetectorMgr::Awake() { Instance = this; }
void SkillDetectorMgr::OnDestroy() {
  // Checked because a newer manager may already have taken over: if A wakes, then B, destroying A
  // must leave B in place.
  if (Instance == this) Instance = nullptr;
}

}  // namespace siege::battle_heroes
