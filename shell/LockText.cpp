#include "shell/LockText.h"

#include "core/ValueControl.h"
#include "engine/Log.h"

namespace siege::shell {

void LockText::Start() {
  switch (tab) {
    case MainTabs::Military:
      _function = "挑战";
      _unlockLevel = core::ValueControl::LevelActivityUnlock;
      break;
    case MainTabs::Arena:
      _function = "竞技场";
      _unlockLevel = core::ValueControl::LevelUnlockArena;
      break;
    case MainTabs::Hero:
      engine::Log::Error("LockText: the hero tab has no lock on " + Name());
      return;
    case MainTabs::Unknown:
    case MainTabs::Shop:
    case MainTabs::Camp:
      break;
  }
  if (_unlockLevel == 0) return;
  // The level that must be cleared, as every other cover and badge of the feature counts it.
  if (engine::Text* t = lockText.Get()) t->text = core::ValueControl::UnlockNoteText(_unlockLevel, _function);
  if (engine::Text* t = functionText.Get()) t->text = _function;
}

}  // namespace siege::shell
