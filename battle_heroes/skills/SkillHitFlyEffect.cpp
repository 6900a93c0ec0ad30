#include "battle_heroes/skills/SkillHitFlyEffect.h"

#include <cmath>

#include "battle/units/BaseSoldierPathFinding.h"
#include "battle/units/UnitDispatchSink.h"
#include "engine/Engine.h"

namespace siege::battle_heroes {

using battle::BaseSoldierPathFinding;

SkillHitFlyEffect& SkillHitFlyEffect::Instance() {
  // Kept between calls: a lightning strike asks once per soldier it kills.
  static engine::Handle<SkillHitFlyEffect> last;
  engine::Engine& world = engine::Engine::Current();
  if (SkillHitFlyEffect* kept = last.Get(); kept && &kept->GetEngine() == &world) return *kept;
  SkillHitFlyEffect* found = world.FindObjectOfType<SkillHitFlyEffect>(true);
  if (!found) found = world.CreateObject("SkillHitFlyEffect")->AddComponent<SkillHitFlyEffect>();
  last = found;
  return *found;
}

void SkillHitFlyEffect::Awake() {
  // Both list soldiers killed by skills that are not yet released: no more
  // than the soldiers the battle keeps room for.
  beHitFlyObjs.reserve(battle::UnitDispatchSink::kReservedUnits);
  flights_.reserve(battle::UnitDispatchSink::kReservedUnits);
}

void SkillHitFlyEffect::AddBeHitFlyObj(battle::ISoldierPathFinding& obj) {
  auto* soldier = dynamic_cast<BaseSoldierPathFinding*>(&obj);
  if (!soldier) return;
  if (!canFly) {
    canFly = true;
    StartRoutine(Throw());
  }
  beHitFlyObjs.emplace_back(soldier);
}

engine::Routine SkillHitFlyEffect::Throw() {
  co_await engine::WaitEndOfFrame();
  engine::Vec3 centre{};
  int count = 0;
  for (const auto& h : beHitFlyObjs)
    if (auto* s = h.Get()) {
      centre += s->GetPosition();
      ++count;
    }
  if (count > 0) centre /= static_cast<float>(count);
  for (const auto& h : beHitFlyObjs) {
    auto* s = h.Get();
    if (!s) continue;
    const engine::Vec3 away = s->GetPosition() - centre;
    // Zero when it stands on the centre: a soldier killed alone stays put.
    const engine::Vec3 d = away.LengthSquared() > 0 ? away.Normalized() : engine::Vec3{};
    flights_.push_back({h, d * (kForce * kPushSeconds)});
  }
  beHitFlyObjs.clear();
  canFly = false;
}

void SkillHitFlyEffect::Update() {
  const float dt = GetEngine().Time().DeltaTime();
  const float keep = std::exp(-kDrag * dt);
  std::erase_if(flights_, [&](Flight& f) {
    BaseSoldierPathFinding* s = f.soldier.Get();
    if (!s || s->IsReleased() || s->IsDestroying()) return true;
    s->SetPosition(s->Position() + f.velocity * dt);
    f.velocity *= keep;
    return false;
  });
}

}  // namespace siege::battle_heroes
