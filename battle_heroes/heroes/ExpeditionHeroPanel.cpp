/*
 * Builds a card for each line-up hero that has usable stats, and keeps the lookups from hero id to
 * card, battle record and ground point. Awake hands the records to the building registry and hooks
 * its death callback, so a death reported there runs through HeroDeadEvent to the revive manager
 * and then to the static listener. The revive manager appears only in Start; until then the
 * queries about dead heroes answer false. The tutorial-style entry DropHeroCard goes through the
 * same DropOn as a dragged card.
 */
#include "battle_heroes/heroes/ExpeditionHeroPanel.h"

#include <string>

#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle_heroes/HeroBarLayout.h"
#include "battle_heroes/heroes/HeroAIManager.h"
#include "battle_heroes/heroes/HeroBarView.h"
#include "battle_heroes/heroes/HeroCastItem.h"
#include "battle_heroes/heroes/HeroStateCard.h"
#include "battle_heroes/skills/ExpeditionHeroSkillPanel.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/FrontEnd.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PhysicsWorld.h"
#include "engine/RectTransform.h"
#include "engine/ui/WidgetBuilder.h"
#include "progression/HeroConfig.h"

namespace siege::battle_heroes {

using battle::BuildBelong;

ExpeditionHeroPanel* ExpeditionHeroPanel::instance = nullptr;

void ExpeditionHeroPanel::Awake() {
  instance = this;
  playerExecute = GetEngine().CreateObject("PlayerExecute", GetGameObject());
  playerExecute->AddComponent<HeroAStrategy>();
  // Collected after the strategy is added, since the cards below take the first entry as their
  // executor. All cards therefore share one strategy object.
  heroAttackStrategys = playerExecute->GetComponents<IHeroAttackStrategy>();
  content = engine::WidgetBuilder::MakePanel(GetGameObject(), "Content", HeroBarLayout::kBand);
  heroStateCarrdsContent = engine::WidgetBuilder::MakePanel(
      content, "HeroStateCards", {0, 0, HeroBarLayout::kBand.w, HeroBarLayout::kBand.h});
  container = heroStateCarrdsContent;
  frameActive = !lineUp_.empty();
  for (std::size_t i = 0; i < lineUp_.size(); ++i) {
    const LineUpHero& hero = lineUp_[i];
    const progression::HeroData* record = progression::HeroConfig::GetHero(hero.heroId);
    std::optional<HeroRecord> stats;
    if (record) {
      // The stats lookup can throw. Catching it here leaves stats empty, the same result as a
      // missing record, so one bad hero is skipped and the others still get their cards.
      try {
        stats = progression::HeroConfig::GetHeroPropertyData(record->HeroId, hero.level, true);
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("No hero stats: ") + e.what());
      }
    }
    if (!stats) {
      engine::Log::Error("Hero " + std::to_string(hero.heroId) + " of the line-up has no record; it stays home");
      continue;
    }
    const int id = record->HeroId;
    // The slot follows the line-up index, so a skipped hero leaves its place empty instead of
    // shifting the later cards. HeroCard gives screen coordinates, while the panel is placed
    // inside the band: with a band starting at y 1500, a card at y 1520 gets the local y 20.
    engine::RectF r = HeroBarLayout::HeroCard(static_cast<int>(i));
    r.x -= HeroBarLayout::kBand.x;
    r.y -= HeroBarLayout::kBand.y;
    engine::GameObject* o = engine::WidgetBuilder::MakePanel(heroStateCarrdsContent, "Hero_" + std::to_string(id), r);
    auto* state = o->AddComponent<HeroStateCard>();
    state->SetData(id, BuildBelong::Player);
    auto* card = o->AddComponent<HeroCastItem>();
    card->ID = id;
    card->heroId = id;
    card->heroExecute = heroAttackStrategys.empty() ? nullptr : heroAttackStrategys.front();
    // The skill panel is looked up at each pick because InstallHeroBar creates it after this one.
    // Without it, or without its picker, the aim hits nothing.
    card->aimPicker = [](engine::Vec2 screen) {
      auto* bar = ExpeditionHeroSkillPanel::Instance;
      return bar && bar->aimPicker ? bar->aimPicker(screen) : AimHit::Nothing();
    };
    // Unlike the panel's own rectangle, this one stays in screen coordinates.
    card->rect = HeroBarLayout::HeroCard(static_cast<int>(i));
    o->AddComponent<HeroCardView>(state, card);
    heroPropertyDatas.push_back(*stats);
    dic_HeroCard[id] = state;
  }
  if (auto* registry = battle::ExpeditionBuildMgr::Instance) {
    registry->SetStartHeroes(BuildBelong::Player, heroPropertyDatas);
    // The callback holds this panel's address, which is why OnDestroy has to clear it.
    registry->onHeroDead = [this](BuildBelong side, const HeroRecord& data) { HeroDeadEvent(side, data); };
  }
}

void ExpeditionHeroPanel::Start() {
  engine::GameObject* o = GetEngine().CreateObject("HeroAIManager", GetGameObject());
  heroAIManager = o->AddComponent<HeroAIManager>();
}

void ExpeditionHeroPanel::OnDestroy() {
  if (auto* registry = battle::ExpeditionBuildMgr::Instance) registry->onHeroDead = nullptr;
  // Cleared only when it still points here, so a panel that has taken over in the meantime stays
  // registered.
  if (instance == this) instance = nullptr;
}

void ExpeditionHeroPanel::SetEnable(bool enable) {
  // Switches only the content child. The panel's own object, which also carries the revive
  // manager, stays active, so revives go on while the cards are hidden.
  if (content) content->SetActive(enable);
}

const ExpeditionHeroPanel::HeroRecord* ExpeditionHeroPanel::OnGetHeroByHeroId(int heroId) const {
  // The result points into the vector and is good only until that vector changes; copy the record
  // to keep it.
  for (const auto& h : heroPropertyDatas)
    if (h.HeroId == heroId) return &h;
  return nullptr;
}

bool ExpeditionHeroPanel::IsCanExecute(int heroId, BuildBelong targetBuild, BuildBelong startBuild) {
  switch (heroId) {
    case 101:
    case 102:
    case 201:
    case 202:
    case 203:
    case 301:
    case 302:
    case 303:
      // The listed heroes may be stationed only on a building of their own side; an id outside the
      // list is refused everywhere.
      return targetBuild == startBuild;
    default:
      return false;
  }
}

engine::Vec3 ExpeditionHeroPanel::GetFirstHeroPos() const {
  // The value {1, 1, 1} stands for no card or no rectangle. Otherwise the result is the card's
  // centre on the canvas with z 0, not a point in the battle world.
  if (container == nullptr || container->ChildCount() == 0) return {1, 1, 1};
  auto* rt = container->GetChild(0)->GetComponent<engine::RectTransform>();
  if (rt == nullptr) return {1, 1, 1};
  const engine::Vec2 c = rt->CanvasBounds().Center();
  return {c.x, c.y, 0};
}

int ExpeditionHeroPanel::GetHeroExecuteTimes() const {
  int total = 0;
  if (container == nullptr) return total;
  for (int i = 0; i < container->ChildCount(); ++i)
    if (auto* card = container->GetChild(i)->GetComponent<HeroCastItem>()) total += card->使用次数;
  return total;
}

engine::Vec3 ExpeditionHeroPanel::GetCardWorldPos(int heroID) {
  // A cached point is returned as it was first found, even if the camera or the card has moved
  // since. Failures are not cached, so a later call searches again.
  if (auto it = dic_HeroCardWorldPos.find(heroID); it != dic_HeroCardWorldPos.end()) return it->second;
  auto card = dic_HeroCard.find(heroID);
  if (card == dic_HeroCard.end()) {
    engine::Log::Error("错误：卡片都没有");
    return {};
  }
  auto* front = engine::FrontEnd::CurrentOrNull();
  auto* rt = card->second->GetComponent<engine::RectTransform>();
  if (front && rt) {
    const engine::Vec2 screen = rt->CanvasBounds().Center();
    // The ray through the card's centre may meet units or buildings before the ground, so the hits
    // are walked until one carries the ground's name.
    for (const auto& hit : engine::PhysicsWorld::Of(GetEngine()).PickScreenAll(front->WorldCamera(), screen)) {
      if (hit.collider && hit.collider->GetGameObject()->Name() == AimHit::kGroundName) {
        dic_HeroCardWorldPos[heroID] = hit.point;
        return hit.point;
      }
    }
  }
  engine::Log::Error("错误：找不到卡片的世界坐标");
  return {};
}

void ExpeditionHeroPanel::HeroDeadEvent(BuildBelong buildBelong, const HeroRecord& data) {
  // The revive starts before the listener is told, so a listener can already count on it being
  // under way.
  if (heroAIManager) heroAIManager->StartReviveHero(buildBelong, data);
  if (onHeroDead) onHeroDead(buildBelong, data);
}

bool ExpeditionHeroPanel::GetPlayerHeroIsDeaded(int heroID) const {
  return heroAIManager && heroAIManager->GetPlayerHeroIsDeaded(heroID);
}

bool ExpeditionHeroPanel::GetEnemyHeroIsDeaded(int heroID) const {
  return heroAIManager && heroAIManager->GetEnemyHeroIsDeaded(heroID);
}

HeroCastItem* ExpeditionHeroPanel::FindCard(int heroId) const {
  auto it = dic_HeroCard.find(heroId);
  return it == dic_HeroCard.end() ? nullptr : it->second->GetComponent<HeroCastItem>();
}

bool ExpeditionHeroPanel::DropHeroCard(int heroId, int buildNo) {
  HeroCastItem* card = FindCard(heroId);
  auto* registry = battle::ExpeditionBuildMgr::Instance;
  // A disabled card is refused here because DropOn does not check for that. An unknown building
  // number is left to DropOn, which refuses null.
  if (card == nullptr || registry == nullptr || !card->IsActiveAndEnabled()) return false;
  return card->DropOn(registry->GetBuildByNo(buildNo));
}

}  // namespace siege::battle_heroes
