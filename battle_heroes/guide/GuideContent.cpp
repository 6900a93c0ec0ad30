/*
 * Holds the tutorial's script as a table and turns it into objects. Build makes one child per
 * table entry, with a button, moving hand or double-tap marker as the entry asks, and adds the
 * step machine last. PlaceOnBuildings separately equips the map's buildings with the components
 * that report progress or attack on cue. The two halves meet through the step numbers, which are
 * positions in the table, and through the building numbers.
 */
#include "battle_heroes/guide/GuideContent.h"

#include <string>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/scene/BattleMap.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle_heroes/guide/BattleGuideTrigger.h"
#include "battle_heroes/guide/BuildAttackGuide.h"
#include "battle_heroes/guide/DoubleClickTween.h"
#include "battle_heroes/guide/ExpeditionSceneGuide.h"
#include "battle_heroes/guide/GuideButtonEnable.h"
#include "battle_heroes/guide/GuideHint.h"
#include "core/ValueControl.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/ui/WidgetBuilder.h"

namespace siege::battle_heroes {

using core::ValueControl;

namespace {

constexpr const char* kAdviser = "军师";
// Where the skill bar sits: the hand of the skill step starts there.
const GuidePoint kSkillBar = GuidePoint::Screen(540, 1800);

GuidePoint B(int no) { return GuidePoint::Build(no); }

// Buildings of the tutorial maps, by No.
namespace fight1 {
constexpr int kPlayer = 0, kNeutral = 1, kEnemy = 2;
}
namespace fight2 {
constexpr int kPlayer = 0;
}
namespace fight3 {
constexpr int kPlayer = 0, kTower = 1, kEnemy = 3;
}
namespace fight4 {
constexpr int kTower = 2, kEnemy = 4;
}

}  // namespace

const std::vector<GuideContent::Hint>& GuideContent::Hints() {
  // Position is the step number, which ExpeditionSceneGuide spells out in its switches and
  // constants, so inserting or moving an entry means renumbering there too. The table is built on
  // the first call and the returned reference stays valid afterwards.
  static const std::vector<Hint> hints = {
      // Fight 1: sides, sending soldiers, sending from several buildings.
      {kAdviser, "苍天已死，黄天当立！黄巾军起兵作乱了。", "继续", {}},
      {kAdviser, "主公，快派兵镇压黄巾军！", "继续", {}},
      {kAdviser, "蓝色是我方，红色是敌方，灰色是无人占领的中立建筑。", "知道了", {}},
      {kAdviser,
       "按住我方兵营，滑到中立兵营，派兵占领它！",
       nullptr,
       {B(fight1::kPlayer), B(fight1::kNeutral)}},
      {kAdviser, "主公威武！接着打败所有黄巾军！", "继续", {}},
      {kAdviser,
       "连续滑过多个我方建筑，就能同时派遣它们的士兵！",
       nullptr,
       {B(fight1::kPlayer), B(fight1::kNeutral), B(fight1::kEnemy)}},
      {kAdviser, "恭喜打败所有敌人！", "下一关", {}},
      // Fight 2: upgrading by a double tap.
      {"张角", "我乃大贤良师，替天行道！", "继续", {}},
      {"主公", "哼，打败你才是替天行道！", "继续", {}},
      {kAdviser, "升级兵营，可以容纳更多的士兵。", "继续", {}},
      {kAdviser, "快速双击我方兵营进行升级！", nullptr, {}, fight2::kPlayer},
      {kAdviser, "派遣士兵打败张角吧！", "出击", {}},
      {"张角", "哼，这次先放过你！", "结算", {}},
      // Fight 3: the hero marches first, then the skill moment.
      {kAdviser,
       "武将已入驻我方兵营。派兵出征，拿下箭塔！",
       nullptr,
       {B(fight3::kPlayer), B(fight3::kTower)}},
      {kAdviser, "敌军来袭！拖动落雷技能，劈向敌军！", nullptr, {kSkillBar, B(fight3::kTower)}, -1, 300},
      // Fight 4: the enemy attacks on cue and the hero strikes back.
      {kAdviser, "黄巾军来势汹汹，要小心！", "继续", {}},
      {"孙策", "区区黄巾，看我无双一击！", "迎战", {}},
      {kAdviser, "箭塔被敌军夺去了！派兵夺回来，打败所有敌人！", "开战", {}},
      {kAdviser, "黄巾不过是乌合之众！", "结算", {}},
      // The first branch battle.
      {kAdviser, "支线任务：完成任务目标，赢取额外奖励。", "继续", {}},
      {kAdviser, "看清任务目标，开战吧！", "开战", {}},
  };
  return hints;
}

engine::GameObject* GuideContent::Build(engine::GameObject* parent) {
  engine::GameObject* root = engine::GameObject::Create("ExpeditionFightGuide", parent);
  root->AddComponent<engine::RectTransform>()->Stretch();
  root->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
  const auto& hints = Hints();
  for (size_t step = 0; step < hints.size(); ++step) {
    const Hint& h = hints[step];
    // Hints must be the root's first children, in table order, because the sibling index later
    // serves as the step.
    engine::GameObject* o = engine::GameObject::Create("Guide_" + std::to_string(step), root);
    o->AddComponent<engine::RectTransform>()->Stretch();
    auto* hint = o->AddComponent<GuideHint>();
    hint->speaker = h.speaker;
    hint->text = h.text;
    hint->panelTop = h.panelTop;
    hint->hasButton = h.button != nullptr;
    hint->dimBattle = h.button != nullptr;
    o->AddComponent<GuideHintView>();
    if (h.button) {
      // Centred in the 220-high panel: with panelTop 1600 the button runs from 1655 to 1765,
      // leaving 55 above and below.
      engine::Button* button = engine::WidgetBuilder::AddButton(
          o, "Button", "btn_green", {740, h.panelTop + 55, 250, 110}, h.button, {});
      // Starts closed; GuideButtonEnable opens it after its delay.
      button->interactable = false;
      auto* enable = button->GetGameObject()->AddComponent<GuideButtonEnable>();
      if (engine::Text* label = engine::WidgetBuilder::ButtonLabel(button)) {
        enable->tips = label->GetGameObject();
        // Hidden here too, because GuideButtonEnable::Awake hides the tips only if they are
        // already set when it runs.
        label->GetGameObject()->SetActive(false);
      }
    }
    // A path needs a start and at least one goal. The three points of step 5 give two legs, so 2
    // seconds of movement.
    if (h.hand.size() >= 2) {
      auto* hand = engine::GameObject::Create("Hand", o)->AddComponent<HandMove>();
      hand->startPos = h.hand.front();
      for (size_t i = 1; i < h.hand.size(); ++i) hand->pointPath.push_back({kHandLegSeconds, h.hand[i]});
    }
    // 0 is a real building, the one step 10 points at; -1 stands for no marker.
    if (h.doubleTap >= 0)
      engine::GameObject::Create("DoubleTap", o)->AddComponent<DoubleClickTween>()->target = B(h.doubleTap);
  }
  // Added after the hints because its Awake collects them from the children; added earlier, it
  // could find an empty list.
  root->AddComponent<ExpeditionSceneGuide>();
  return root;
}

void GuideContent::Register(engine::Engine& engine) {
  // A template already registered under this name is kept, so calling this twice is harmless.
  if (!engine.HasTemplate(kTemplate)) engine.RegisterTemplate(kTemplate, &GuideContent::Build);
}

void GuideContent::PlaceOnBuildings(ExpeditionSceneGuide&, battle::ExpeditionSceneMgr& scene) {
  if (scene.map == nullptr) return;
  // Here a number is an index into Builds(), while the hands and markers look the same number up
  // with GetBuildByNo. The map must list its buildings in No order for both to mean the same one.
  const std::vector<battle::BuildBaseMgr*> builds = scene.map->Builds();
  auto at = [&](int no) -> engine::GameObject* {
    if (no >= 0 && no < static_cast<int>(builds.size()) && builds[static_cast<size_t>(no)])
      return builds[static_cast<size_t>(no)]->GetGameObject();
    // A missing building is logged and skipped, so the rest of the fight's triggers are still
    // placed.
    engine::Log::Error("GuideContent: the tutorial map has no building " + std::to_string(no));
    return nullptr;
  };
  auto marker = [&](int no) {
    if (engine::GameObject* o = at(no)) o->AddComponent<BuildDeadTrigger>();
  };
  auto attack = [&](int from, int to) {
    engine::GameObject* a = at(from);
    engine::GameObject* b = at(to);
    // Both ends are checked before adding, so no attacker is left without a target.
    if (a && b) a->AddComponent<BuildAttackGuide>()->attack = b->GetComponent<battle::BuildBaseMgr>();
  };
  // Any other battle, the branch battle included, matches none of these and gets no triggers.
  if (scene.IsGuideFight(ValueControl::FirstGuideLevel)) {
    // Steps 3 and 5 have no button; they move on when a building falls.
    marker(fight1::kNeutral);
    marker(fight1::kEnemy);
  } else if (scene.IsGuideFight(ValueControl::SecondGuideLevel)) {
    if (engine::GameObject* o = at(fight2::kPlayer)) o->AddComponent<BuildUpLevelTrigger>();
  } else if (scene.IsGuideFight(ValueControl::ThirdGuideLevel)) {
    marker(fight3::kTower);
    attack(fight3::kEnemy, fight3::kTower);
  } else if (scene.IsGuideFight(ValueControl::FourthGuideLevel)) {
    marker(fight4::kTower);
    if (engine::GameObject* o = at(fight4::kEnemy)) o->AddComponent<BuildHpGuideTrigger>();
    // The attack starts when step 16 completes, and the marker on the same tower lets its loss
    // lead to step 17.
    attack(fight4::kEnemy, fight4::kTower);
  }
}

}  // namespace siege::battle_heroes
