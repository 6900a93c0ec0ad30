#pragma once

#include <string>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "battle/data/EnemyHeroData.h"
#include "engine/Component.h"
#include "engine/EventBus.h"
#include "engine/Graphic.h"
#include "engine/RectF.h"
#include "engine/Routine.h"

namespace siege::engine {
class GameObject;
class Image;
class Text;
}  // namespace siege::engine

namespace siege::progression {
struct HeroData;
struct SkillData;
struct SkillPropertyData;
}  // namespace siege::progression

namespace siege::battle {
class SectionData;
}

namespace siege::battle_heroes {
class HeroStateCard;
}

namespace siege::arena {

// The dark sweep over a skill icon: the part of the cooldown still to run,
// clockwise from twelve o'clock.
class SkillCooldownCover : public engine::Graphic {
 public:
  float fillAmount = 0;
  void Awake() override;
  void Draw(engine::Canvas2D& canvas, const engine::WidgetGeometry& geometry) override;
};

// The portrait of a hero status card, greyed with the revive countdown while
// the hero is wounded.
class HeroStateFace : public engine::Graphic {
 public:
  battle_heroes::HeroStateCard* state = nullptr;
  void Awake() override;
  void Draw(engine::Canvas2D& canvas, const engine::WidgetGeometry& geometry) override;
};

// One opponent hero's card: its status card and its skill, whose cooldown
// clock runs whenever that opponent casts the skill.
class EnemyHeroStatusItem : public engine::Component {
 public:
  static constexpr double kClockStep = 0.1;

  engine::Text* skillClock = nullptr;  // may be absent
  engine::Image* skillIcon = nullptr;
  SkillCooldownCover* skill_Dis = nullptr;
  battle_heroes::HeroStateCard* stateCard = nullptr;
  HeroStateFace* face = nullptr;
  bool isSkillCD = false;
  int heroId = 0;
  int heroGrade = 0;
  battle::BuildBelong buildBelong = battle::BuildBelong::Enemy;
  const progression::HeroData* heroData = nullptr;
  const progression::SkillData* skillData = nullptr;
  const progression::SkillPropertyData* skillProperty = nullptr;

  void SetData(const battle::EnemyHeroData& herodata);
  void OnConfirmExecuteSkill(int skillid, battle::BuildBelong bl);

  void Awake() override;
  void Start() override;

  // A card in rect of parent, hidden until bound.
  static EnemyHeroStatusItem* Build(engine::GameObject* parent, const std::string& name, const engine::RectF& rect);

 private:
  engine::Routine OnSkillClock();
  engine::Routine clock_;
  engine::Subscription onCast_;
};

// The opponents' hero panel: the cards of the first opponent and of the second.
class UIEnemyHeroStatus : public engine::Component {
 public:
  static constexpr int kCardsPerSide = 4;

  engine::GameObject* enemy1Content = nullptr;
  engine::GameObject* enemy2Content = nullptr;
  std::vector<EnemyHeroStatusItem*> enemyHero;
  std::vector<EnemyHeroStatusItem*> yellowEnemyHero;
  const battle::SectionData* sectionData = nullptr;

  void InitEnemy();
  // Binds and shows card i for hero i; cards beyond the heroes stay hidden,
  // heroes beyond the cards are not shown.
  static void SetInfo(const std::vector<EnemyHeroStatusItem*>& its,
                      const std::vector<battle::EnemyHeroData>& enemyHeroDatas);

  void Awake() override;
  void Start() override { InitEnemy(); }

  // The panel with its two rows of cards at the given places, under parent.
  static UIEnemyHeroStatus* Build(engine::GameObject* parent, const engine::RectF& enemy,
                                  const engine::RectF& yellowEnemy);
};

}  // namespace siege::arena
