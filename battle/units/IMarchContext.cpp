/*
 * Asks the tutorial guide afresh on each call; without one, no skill moment is pending and
 * reaching it does nothing.
 */
#include "battle/units/IMarchContext.h"

#include "battle/data/IExpeditionGuide.h"

namespace siege::battle {

bool IMarchContext::IsSkillMomentPending() const {
  const IExpeditionGuide* guide = IExpeditionGuide::Instance;
  return guide != nullptr && guide->IsSkillMomentPending();
}

void IMarchContext::OnSkillMoment() {
  if (IExpeditionGuide* guide = IExpeditionGuide::Instance) guide->OnSkillMoment();
}

IMarchContext& IMarchContext::Default() {
  // Holds no state, so units without a context can share it.
  static IMarchContext none;
  return none;
}

}  // namespace siege::battle
