#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ListenerTable.h"
#include "engine/Vec3.h"
#include "legacy/combat/Unit.h"
#include "legacy/soldiers/TimedSteps.h"

namespace siege::legacy {

class Soldier;

enum class GameObstacleType { Obstacle = 0, LandRotate = 1, ObstacleExclusive = 2 };
enum class Buff { ArrowRain = 0, Bomb = 1, Ice = 2 };
const char* BuffName(Buff b);

// The map's buff offer: an icon every 6 to 8 s while sending, picked up by
// the player's soldier that crosses the buff box on its lane.
class ObstacleProperty : public engine::Component {
 public:
  bool modelBreadth = false;
  GameObstacleType m_GameObstacleType = GameObstacleType::Obstacle;
  Buff m_Buff = Buff::ArrowRain;
  // The buff box on the player's lane, tagged "GameController".
  engine::GameObject* BuffBox = nullptr;
  bool turning = true;

  void Start() override;
  void Update() override;
  void StopObstacleProperty(GameObstacleType type);
  void CreatBuffEffect();
  // Shows the icon of b (the draw of CreatBuffEffect).
  void Offer(Buff b) {
    m_Buff = b;
    iconShown_ = true;
  }
  void DestroyEffect() { iconShown_ = false; }
  bool IconShown() const { return iconShown_; }

 private:
  float wait_ = 0;
  bool stopped_ = false;
  bool iconShown_ = false;
};

// Creates the obstacle map of the level and seals it when sending ends.
class ObstacleControl : public engine::Component {
 public:
  engine::GameObject* GameObjectObstacle = nullptr;
  engine::GameObject* ObstacleWall = nullptr;
  engine::Handle<ObstacleProperty> m_ObstacleProperty;
  GameObstacleType gameType = GameObstacleType::Obstacle;
  bool landBreadth = false, landNarrow = false;
  // Where the map's buff box stands (the player's lane).
  engine::Vec3 BuffPoint{};

  // The kind of map index: the three special maps turn, the rest are plain.
  static GameObstacleType KindOf(int index);
  void AddObstacle(int index);
  void SetLandSkin(bool breadth);
  void SetGameType(GameObstacleType type);
  void SetObstacleSealed();
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscription listener_;
};

// A buff at work on the field. Its damage is set per kind from the picker.
class BuffEffect : public engine::Component {
 public:
  engine::Handle<Soldier> targetSoldier;
  Unit BasicAttack;
  virtual void SetValue(Soldier* soldier) = 0;
  void Update() override;

 protected:
  // Every enemy of the picker's side closer than radius to the centre.
  std::vector<Soldier*> Victims(const engine::Vec3& centre, float radius) const;
  TimedSteps steps_;
  engine::Vec3 at_{};
  int side_ = 0;
};

class BuffEffectArrowRain : public BuffEffect {
 public:
  static constexpr float Radius = 3.5f;
  static constexpr float LifeSeconds = 4;
  void SetValue(Soldier* soldier) override;
};

class BuffEffectBomb : public BuffEffect {
 public:
  static constexpr float Radius = 4;
  float _targetSoldierAttackDistance = 0;
  bool blasted = false;
  void SetValue(Soldier* soldier) override;
};

class BuffEffectIce : public BuffEffect {
 public:
  static constexpr float Radius = 6;
  static constexpr float FreezeSeconds = 3.5f;
  std::vector<engine::Handle<Soldier>> IceSoldier;
  void SetValue(Soldier* soldier) override;
};

// The pick-up: the offered buff goes to work for the soldier.
struct BuffControl {
  // Told of each pick-up (the battle log).
  static std::function<void(Buff, const Soldier&)> onBuff;
  // The effect made, or null when no buff is on offer.
  static BuffEffect* CreatBuff(Soldier* soldier);
};

}  // namespace siege::legacy
