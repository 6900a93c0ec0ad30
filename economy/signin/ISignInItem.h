#pragma once

#include "economy/SignInBonusItem.h"
#include "engine/Component.h"

namespace siege::economy {

// One cell of the sign-in track: drawn from its table row, then put in one of
// four states (taken, to come, today taken, today open).
class ISignInItem : public engine::Component {
 public:
  virtual void InitItem(const SignInBonusItem& signInBonusItem) = 0;
  virtual void SetCannotReceiveState() = 0;
  virtual void SetTodayCannotReceiveState() = 0;
  virtual void SetTodayCanReceiveState() = 0;
  virtual void SetCanReceiveState() = 0;
};

}  // namespace siege::economy
