#pragma once

#include <functional>
#include <map>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "battle_heroes/PlayerLineUp.h"
#include "engine/Component.h"
#include "engine/Vec3.h"
#include "progression/Hero/HeroPropertyData.h"

namespace siege::engine {
class GameObject;
}

namespace siege::battle_heroes {

class HeroAIManager;
class HeroCastItem;
class HeroStateCard;
class IHeroAttackStrategy;

// The battle's panel of the player's heroes: one card per line-up hero (its
// state, and the drag that stations it), the heroes' battle records that the
// registry places at the start, the revive manager, and the one entry through
// which any side's hero death is reported.
class ExpeditionHeroPanel : public engine::Component {
 public:
  using HeroRecord = progression::Hero::HeroPropertyData;

  static ExpeditionHeroPanel* instance;
  // Told of every death once its revival has started (the tutorial of the
  // third fight moves on when the player's hero falls).
  static inline std::function<void(battle::BuildBelong, const HeroRecord&)> onHeroDead;

  explicit ExpeditionHeroPanel(std::vector<LineUpHero> lineUp = {}) : lineUp_(std::move(lineUp)) {}

  engine::GameObject* container = nullptr;
  engine::GameObject* content = nullptr;
  engine::GameObject* heroStateCarrdsContent = nullptr;
  engine::GameObject* playerExecute = nullptr;
  std::vector<HeroRecord> heroPropertyDatas;
  std::vector<IHeroAttackStrategy*> heroAttackStrategys;
  HeroAIManager* heroAIManager = nullptr;
  std::map<int, HeroStateCard*> dic_HeroCard;
  std::map<int, engine::Vec3> dic_HeroCardWorldPos;
  // The card column is shown (there is at least one hero).
  bool frameActive = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void SetEnable(bool enable);
  const HeroRecord* OnGetHeroByHeroId(int heroId) const;
  const std::vector<HeroRecord>& GetAllHeroPropertyData() const { return heroPropertyDatas; }
  static bool IsNeedDragExecute(int) { return true; }
  static bool IsRangeExecute(int) { return false; }
  // May a hero card of side startBuild be dropped on a building of side targetBuild.
  static bool IsCanExecute(int heroId, battle::BuildBelong targetBuild, battle::BuildBelong startBuild);
  engine::Vec3 GetFirstHeroPos() const;
  int GetHeroExecuteTimes() const;
  // The point on the battle ground under a hero's card; cached once found.
  engine::Vec3 GetCardWorldPos(int heroID);
  void HeroDeadEvent(battle::BuildBelong buildBelong, const HeroRecord& data);
  bool GetPlayerHeroIsDeaded(int heroID) const;
  bool GetEnemyHeroIsDeaded(int heroID) const;

  HeroCastItem* FindCard(int heroId) const;
  // A drop of hero heroId's card on the building numbered buildNo, as the
  // drag would make it; false when the card or the building is missing or
  // the drop is refused.
  bool DropHeroCard(int heroId, int buildNo);

 private:
  std::vector<LineUpHero> lineUp_;
};

}  // namespace siege::battle_heroes
