#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace siege::shell {

// The developer panel of the home scene. It hides itself when it starts and
// its Toggle does nothing, so a player never sees it. The operations that
// wipe progress exist only in debug builds.
class GMControl : public engine::Component {
 public:
  static GMControl* Instance();

  engine::ObjectRef HeroPanel, LevelInput;  // read by no operation

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Toggle() {}
  void AddGold() {}
  void AddAllFragment(int) {}
  void AddRankScore() {}
  void AddPassCardScore() {}
  void SetLevel() {}
  void AddSoldierLevel(int) {}
  void AlertText(const char*) {}

#ifndef NDEBUG
  // Every hero's fragments to 0, and the four campaign line-up slots emptied.
  void ClearHeroFragment();
  // Every stored setting deleted; the first-fight flags pending again, level 1, and the scene reloaded.
  void ResetAllGuide();
  // The five military kinds back to grade 0, level 1.
  void ClearSoldierLevel();
  void OpenStreamingAssets();
#endif
};

}  // namespace siege::shell
