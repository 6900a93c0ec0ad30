#pragma once

#include "engine/Component.h"
#include "engine/EventBus.h"
#include "engine/Handle.h"

namespace siege::battle {
class BuildBaseMgr;
}

namespace siege::battle_heroes {

// A tutorial building that attacks on cue: on "士兵主动出击事件" it sends its
// soldiers to attack, with its own side, then switches itself off.
class BuildAttackGuide : public engine::Component {
 public:
  engine::Handle<battle::BuildBaseMgr> attack;  // the building to attack
  battle::BuildBaseMgr* m_buildBase = nullptr;  // its own
  bool attacked = false;

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnAttack();
  engine::Subscription cue_;
};

}  // namespace siege::battle_heroes
