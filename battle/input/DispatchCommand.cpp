/*
 * Turns drags and double taps into orders for buildings. The player's input enters through
 * PlayerRelease and PlayerUpgrade, which ask the tutorial on screen, if there is one, and go on to
 * Release and Upgrade; Release makes its sends through Send, where the route manager has the last
 * word. The class keeps nothing between calls: the state lies in the buildings and the managers.
 */
#include "battle/input/DispatchCommand.h"

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/IExpeditionGuide.h"
#include "battle/data/IExpeditionScene.h"
#include "battle/routes/PathSelectionMgr.h"
#include "core/ValueControl.h"

namespace siege::battle {

// Looks at the target's side alone, as the player sees it; a sender that needs another order
// passes it to the longer Send.
OperationType DispatchCommand::OrderFor(BuildBelong targetSide) {
  switch (targetSide) {
    case BuildBelong::Player:
      return OperationType::Move;
    case BuildBelong::Neutrality:
      return OperationType::Occupy;
    default:
      return OperationType::Attack;
  }
}

bool DispatchCommand::Send(BuildBaseMgr& from, BuildBaseMgr& target, BuildBelong side) {
  return Send(from, target, side, OrderFor(target.m_Type));
}

// SetBuildPos with false has to accept the pair before the same call with true is made, and that
// second answer is the result. A building cannot send to itself, so a drag released on the pressed
// building gets no send from it.
bool DispatchCommand::Send(BuildBaseMgr& from, BuildBaseMgr& target, BuildBelong side, OperationType order) {
  auto* paths = PathSelectionMgr::Instance;
  if (!paths || &from == &target || !from.IsCanDispatch()) return false;
  if (!paths->SetBuildPos(side, order, &from, &target, false)) return false;
  return paths->SetBuildPos(side, order, &from, &target, true);
}

int DispatchCommand::Release(BuildBaseMgr& pressed, const std::vector<BuildBaseMgr*>& gathered,
                             BuildBaseMgr& target) {
  BuildBelong side = pressed.m_Type;
  int sends = 0;
  if (Send(pressed, target, side)) ++sends;
  pressed.OnClearArrowPos();
  pressed.OnShowSeclectEffect(false);
  // With A pressed, B and C gathered and C the target, A and B send and the result is at most 2.
  for (auto* other : gathered) {
    // A gathered building lost since it was gathered no longer answers to the drag.
    if (!other || other == &pressed || !other->IsCanDispatch() || other->m_Type != side) continue;
    other->OnClearArrowPos();
    other->OnShowSeclectEffect(false);
    // Checked after the clearing above, so a target that was itself gathered still loses its arrow
    // and select effect.
    if (other == &target) continue;
    if (Send(*other, target, side)) ++sends;
  }
  if (sends > 0)
    if (auto* r = ExpeditionBuildMgr::Instance; r && r->playSound) r->playSound("expedition_lock_target");
  return sends;
}

bool DispatchCommand::Upgrade(BuildBaseMgr& build) {
  if (!build.IsCanUpGrade() || build.isUpGrade) return false;
  build.OnUpGradeLevel();
  return true;
}

IExpeditionGuide* DispatchCommand::ShownGuide() {
  auto* registry = ExpeditionBuildMgr::Instance;
  IExpeditionScene* scene = registry ? registry->Scene() : nullptr;
  return scene && scene->IsShowGuide() ? IExpeditionGuide::Instance : nullptr;
}

bool DispatchCommand::IsGuideFight(int level) {
  auto* registry = ExpeditionBuildMgr::Instance;
  // ShownGuide has to come first: a guide returned by it proves that registry is not null.
  return ShownGuide() && registry->GetSectionType() == SectionType::Main && registry->LevelId() == level;
}

int DispatchCommand::PlayerRelease(BuildBaseMgr& pressed, const std::vector<BuildBaseMgr*>& gathered,
                                   BuildBaseMgr& target) {
  IExpeditionGuide* guide = ShownGuide();
  // A refusal ends here with 0, before Release touches any building.
  if (guide && !guide->CanOperate()) return 0;
  // The hero step of the third fight sends only to the building it marks.
  if (guide && guide->Index() == 13 && IsGuideFight(core::ValueControl::ThirdGuideLevel) &&
      !guide->IsMarkedTarget(target.No()))
    return 0;
  const int sends = Release(pressed, gathered, target);
  if (sends > 0 && guide) guide->CheckNeedHide();
  return sends;
}

bool DispatchCommand::PlayerUpgrade(BuildBaseMgr& build) {
  IExpeditionGuide* guide = ShownGuide();
  if (guide && (!guide->CanOperate() || !guide->CanUpGrade())) return false;
  if (!Upgrade(build)) return false;
  // The double-tap step of the second fight is done with: its hint goes.
  if (guide && guide->Index() == 10 && IsGuideFight(core::ValueControl::SecondGuideLevel)) guide->OnHideNow();
  return true;
}

}  // namespace siege::battle
