/*
 * Runs the map's buff offers and the effects that come of them. AddObstacle builds the map with
 * its ObstacleProperty and buff box, and the property's timer puts up an icon while sending goes
 * on. CreatBuff takes the icon down and gives a new object one effect, whose SetValue queues timed
 * steps. BuffEffect::Update plays those steps and destroys the object once none are left, while
 * SetObstacleSealed ends the offers.
 */
#include "legacy/obstacles/Obstacles.h"

#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Messenger.h"
#include "engine/Random.h"
#include "engine/Services.h"
#include "engine/Transform3D.h"
#include "legacy/combat/CombatModels.h"
#include "legacy/combat/CombatValue.h"
#include "legacy/hud/CombatHud.h"
#include "legacy/sending/LineMonitoring.h"
#include "legacy/soldiers/Soldier.h"
#include "legacy/soldiers/SoldierList.h"

namespace siege::legacy {

using engine::Distance;
using engine::Vec3;

const char* BuffName(Buff b) {
  switch (b) {
    case Buff::ArrowRain:
      return "ArrowRain";
    case Buff::Bomb:
      return "Bomb";
    case Buff::Ice:
      return "Ice";
  }
  return "None";
}

namespace {

// Draw(6, 9) gives 6, 7 or 8. Without a random service the result is lo: a 6 s wait and ArrowRain.
int Draw(int lo, int hiExclusive) {
  engine::Random* random = engine::Services::Current().random;
  return random ? random->Range(lo, hiExclusive) : lo;
}

// The icon is offered while the HUD sends; headless, while the model sends.
bool SendingNow() {
  if (MainSceneUI* hud = MainSceneUI::Instance())
    return hud->CurrentGameState == MainSceneUI::UIState::PlaySend;
  CombatModels* models = CombatModels::Instance();
  return models && models->Sending();
}

}  // namespace

void ObstacleProperty::Start() { wait_ = static_cast<float>(Draw(6, 9)); }

// The wait is drawn anew even when nothing is being sent or an icon is still up, so that turn is
// lost, not held over.
void ObstacleProperty::Update() {
  if (stopped_) return;
  wait_ -= static_cast<float>(GetEngine().Time().DeltaTime());
  if (wait_ > 0) return;
  wait_ = static_cast<float>(Draw(6, 9));
  if (SendingNow()) CreatBuffEffect();
}

void ObstacleProperty::CreatBuffEffect() {
  if (!iconShown_) Offer(static_cast<Buff>(Draw(0, 3)));
}

// Ends the offers for good, as nothing clears stopped_. A plain map is destroyed whole; the other
// kinds stay on the field and only lose their icon and their turning.
void ObstacleProperty::StopObstacleProperty(GameObstacleType type) {
  m_GameObstacleType = type;
  stopped_ = true;
  if (type == GameObstacleType::Obstacle) {
    GetEngine().Destroy(GetGameObject());
    return;
  }
  DestroyEffect();
  turning = false;
}

GameObstacleType ObstacleControl::KindOf(int index) {
  return index >= 100 ? GameObstacleType::LandRotate : GameObstacleType::Obstacle;
}

void ObstacleControl::AddObstacle(int index) {
  if (index == -1) return;
  GameObjectObstacle =
      GetEngine().CreateObject("Obastacle/ObastacleMap_" + std::to_string(index), GetGameObject());
  auto* property = GameObjectObstacle->AddComponent<ObstacleProperty>();
  property->m_GameObstacleType = KindOf(index);
  property->modelBreadth = index % 2 == 0;
  // The buff box stands on the player's lane, on the probes' layer.
  engine::GameObject* box = GetEngine().CreateObject("BuffBox", GameObjectObstacle);
  box->SetTag(LineMonitoring::BuffTag);
  box->AddComponent<engine::Transform3D>(BuffPoint);
  box->AddComponent<engine::BoxCollider>(Vec3{}, Vec3{1, 1, 1})->isTrigger = true;
  property->BuffBox = box;
  m_ObstacleProperty = property;
  // SetGameType must come second, since it clears both land flags for kinds other than Obstacle.
  // Index 4 ends with landBreadth set, index 102 with neither flag.
  SetLandSkin(property->modelBreadth);
  SetGameType(property->m_GameObstacleType);
}

void ObstacleControl::SetLandSkin(bool breadth) {
  landBreadth = breadth;
  landNarrow = !breadth;
}

void ObstacleControl::SetGameType(GameObstacleType type) {
  gameType = type;
  if (type != GameObstacleType::Obstacle) landBreadth = landNarrow = false;
}

// A broadcast changes the control's gameType alone; the property learns of it when
// SetObstacleSealed passes the kind on.
void ObstacleControl::OnEnable() {
  listener_ = engine::Messenger::Current().AddListener<int>(
      CombatValue::SetGameObstacleType,
      [this](int type) { SetGameType(static_cast<GameObstacleType>(type)); });
}

void ObstacleControl::OnDisable() { listener_.Reset(); }

void ObstacleControl::SetObstacleSealed() {
  ObstacleProperty* property = m_ObstacleProperty.Get();
  if (!property) return;
  property->StopObstacleProperty(gameType);
  // Only the plain kind was destroyed just above, so only it needs a wall and a cleared
  // GameObjectObstacle.
  if (gameType != GameObstacleType::Obstacle) return;
  // The plain map gives way to a wall: the player's lane is closed.
  ObstacleWall = GetEngine().CreateObject("Obastacle/ObstacleWall", GetGameObject());
  ObstacleWall->SetTag(LineMonitoring::WallTag);
  ObstacleWall->AddComponent<engine::Transform3D>(BuffPoint + Vec3{0, -3, 0});
  GameObjectObstacle = nullptr;
}

void BuffEffect::Update() {
  steps_.Tick(static_cast<float>(GetEngine().Time().DeltaTime()));
  // Tested after the tick, so the last step still runs in full before the object goes.
  if (steps_.Empty()) GetEngine().Destroy(GetGameObject());
}

// Both sides other than the picker's are searched. The pointers are for use at once; an effect
// that needs its victims later keeps handles, as the ice does.
std::vector<Soldier*> BuffEffect::Victims(const Vec3& centre, float radius) const {
  std::vector<Soldier*> out;
  SoldierList* list = SoldierList::Instance();
  if (!list) return out;
  for (int side = 0; side < 3; ++side) {
    if (side == side_) continue;
    const SoldierList::List* soldiers = list->GetSoldierMatchingList(side);
    if (!soldiers) continue;
    for (const auto& h : *soldiers)
      if (Soldier* s = h.Get();
          s && !s->IsDead() && Distance(s->Position(), centre) < radius * CombatModels::WorldScale)
        out.push_back(s);
  }
  return out;
}

// Four volleys fall on the base point of the picker's side, each for twice the Attack held at
// pick-up. Victims are looked up anew per volley, so one who stays in range takes eight times that
// Attack, and a latecomer less.
void BuffEffectArrowRain::SetValue(Soldier* soldier) {
  targetSoldier = soldier;
  side_ = static_cast<int>(soldier->m_CountryType);
  BasicAttack = soldier->Attack * 2.0f;
  CombatModels* models = CombatModels::Instance();
  at_ = models ? models->BasePoint(side_) : soldier->Position();
  for (float t : {1.0f, 1.5f, 2.0f, 2.5f})
    steps_.After(t, [this] {
      for (Soldier* victim : Victims(at_, Radius)) victim->BeAssaulted(BasicAttack, nullptr);
    });
  // The empty step keeps the object alive until 4 s; otherwise it would go with the last volley at
  // 2.5 s.
  steps_.After(LifeSeconds, [] {});
}

// The picker carries the bomb: its AttackDistance is 1 from 0.5 s to 3.4 s, then the saved value
// returns. The blast at 3 s follows the picker, or falls on the pick-up spot if the picker is
// gone.
void BuffEffectBomb::SetValue(Soldier* soldier) {
  targetSoldier = soldier;
  side_ = static_cast<int>(soldier->m_CountryType);
  BasicAttack = soldier->Attack * 3.0f;
  _targetSoldierAttackDistance = soldier->AttackDistance;
  soldier->invincible = 0;
  at_ = soldier->Position();
  steps_.After(0.5f, [this] {
    if (Soldier* s = targetSoldier.Get()) s->AttackDistance = 1;
  });
  steps_.After(3.0f, [this] {
    if (Soldier* s = targetSoldier.Get()) at_ = s->Position();
    blasted = true;
    for (Soldier* victim : Victims(at_, Radius))
      victim->Beatback(at_, BasicAttack, Radius - Distance(victim->Position(), at_), 0);
  });
  steps_.After(3.4f, [this] {
    if (Soldier* s = targetSoldier.Get()) {
      s->AttackDistance = _targetSoldierAttackDistance;
      s->invincible = 1;
    }
  });
  steps_.After(7.4f, [] {});
}

// Freezes once, around the world origin and not the picker. Only soldiers that report being frozen
// are kept, so the thaw leaves the others alone.
void BuffEffectIce::SetValue(Soldier* soldier) {
  targetSoldier = soldier;
  side_ = static_cast<int>(soldier->m_CountryType);
  at_ = {};
  IceSoldier.clear();
  for (Soldier* victim : Victims(at_, Radius)) {
    victim->IceFreeze();
    if (victim->IsFrozen()) IceSoldier.emplace_back(victim);
  }
  steps_.After(FreezeSeconds, [this] {
    for (auto& h : IceSoldier)
      if (Soldier* s = h.Get()) s->Unfreeze();
    IceSoldier.clear();
  });
}

std::function<void(Buff, const Soldier&)> BuffControl::onBuff;

BuffEffect* BuffControl::CreatBuff(Soldier* soldier) {
  CombatModels* models = CombatModels::Instance();
  ObstacleControl* control = models ? models->m_ObstacleControl : nullptr;
  ObstacleProperty* property = control ? control->m_ObstacleProperty.Get() : nullptr;
  // Only an offered icon gives a buff: without this every soldier crossing
  // the box would set off the last buff again.
  if (!soldier || !property || !property->IconShown()) return nullptr;
  const Buff b = property->m_Buff;
  // Taken down before the effect is made, so one icon gives one buff.
  property->DestroyEffect();
  engine::GameObject* o = soldier->GetEngine().CreateObject(std::string("BuffEffect") + BuffName(b) + "_Main",
                                                            models->TransformSoldierParent);
  o->AddComponent<engine::Transform3D>();
  BuffEffect* effect = nullptr;
  switch (b) {
    case Buff::ArrowRain:
      effect = o->AddComponent<BuffEffectArrowRain>();
      break;
    case Buff::Bomb:
      effect = o->AddComponent<BuffEffectBomb>();
      break;
    case Buff::Ice:
      effect = o->AddComponent<BuffEffectIce>();
      break;
  }
  // Called before SetValue, so the listener sees the soldier before the bomb changes its fields.
  if (onBuff) onBuff(b, *soldier);
  effect->SetValue(soldier);
  return effect;
}

}  // namespace siege::legacy
