/*
 * Defines the home scene's tutorial chain and attaches it to the scene. Install creates the
 * manager, the overlay and the triggers at once, while the steps are added later by
 * HomeGuideStart, which then sets the manager running. Each table row becomes a step whose show
 * condition reads the stored completion of its predecessor and, for some rows, a piece of game
 * state. Actions before and after a step pass on payloads, top up fragments or switch a shared
 * flag. The links between rows come from the numeric GuideId values, not from row positions.
 */
#include "shell/guide/GuidesSetMgr.h"

#include <memory>
#include <stdexcept>

#include "arena/ArenaChangeNameManager.h"
#include "battle/data/ExpeditionManager.h"
#include "campaign/guide/GuideId.h"
#include "campaign/guide/GuideManager.h"
#include "campaign/guide/GuidePresenter.h"
#include "campaign/guide/GuideTrigger.h"
#include "campaign/story/MainDialoguePlotManager.h"
#include "core/ValueControl.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "progression/HeroConfig.h"
#include "progression/HeroManager.h"
#include "progression/HeroProgress.h"
#include "shell/guide/GuideOverlay.h"
#include "shell/home/HomeLayout.h"
#include "shell/home/HomeSeams.h"

namespace siege::shell {

namespace {

using campaign::FocusAndTextStep;
using campaign::GuideId;
using campaign::GuideManager;
using campaign::GuideTrigger;
using campaign::MainDialoguePlotManager;
using core::ValueControl;

int Id(GuideId id) { return static_cast<int>(id); }

int StoredInt(const std::string& key) {
  engine::ISettingsStore* store = engine::Services::Current().store;
  // Without a store every value reads as 0, so no step counts as done.
  return store ? store->GetInt(key, 0) : 0;
}

// Read from the store, not through the manager: the battle and other screens
// mark steps this scene may not have shown.
bool Done(int id) { return StoredInt(campaign::GuideStep::KeyOf(id)) == 1; }

using Wait = std::function<bool()>;
using Action = FocusAndTextStep::Action;

// The returned action records which step comes next for a hero. The entry is keyed by hero, so a
// later payload for the same hero replaces the earlier one.
Action Payload(engine::Handle<GuideManager> manager, int heroId, GuideId next) {
  return [manager, heroId, next](GuideTrigger&) {
    if (GuideManager* m = manager.Get()) m->guidePayload[heroId] = Id(next);
  };
}

// The flag is static and outlives the step, so each row that raises it before its step also lowers
// it after.
void SetCheating(GuideTrigger&) { economy::PlayerAssetsManager::Cheating = true; }
void ClearCheating(GuideTrigger&) { economy::PlayerAssetsManager::Cheating = false; }

// One row of the chain: the step waits for the one before it (none for step 1) and for also.
struct Row {
  GuideId id;
  std::string text;
  Wait also;
  float y = 0;
  bool hand = true;
  Action before, after;
};

std::unique_ptr<FocusAndTextStep> Build(const Row& row, int previous) {
  // The condition is called long after the table is gone, so it holds copies of previous and also.
  // Completion is read again on each call, which lets a step finished on another screen open this
  // one. A previous of 0 means there is no predecessor.
  auto needShow = [previous, also = row.also](GuideTrigger&) {
    return (previous == 0 || Done(previous)) && (!also || also());
  };
  return std::make_unique<FocusAndTextStep>(Id(row.id), row.text, needShow, row.before, row.after, nullptr,
                                            row.y, row.hand);
}

constexpr float kLow = -575;
const std::string kRedUpgrade = "<color=#FF3131>升级</color>";

// Adds the steps and sets the machine going once the scene has started.
class HomeGuideStart : public engine::Component {
 public:
  // Install fills this in right after adding the component, before Start runs.
  engine::Handle<GuideManager> manager;
  void Start() override {
    GuideManager* m = manager.Get();
    if (!m) return;
    try {
      GuidesSetMgr::AddGuides(*m);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("GuidesSetMgr: no tutorial steps: ") + e.what());
    }
    // Set even when AddGuides threw, so the machine still deals with the triggers already placed
    // instead of leaving them waiting.
    m->Running = true;
  }
};

}  // namespace

// Both checks negate an expedition query: the row that waits on one opens once that query answers
// false.
bool GuidesSetMgr::SecondFightOver() { return !battle::ExpeditionManager::PlayerSecondExpeditionFight(); }
bool GuidesSetMgr::ThirdFightOver() { return !battle::ExpeditionManager::PlayerThreeExpeditionFight(); }

std::string GuidesSetMgr::HeroTwoZeroThreeText() {
  return "还需要3个貂蝉碎片就能解锁小女了，主公可通过<color=#FF3131>继续开箱</color>或者"
         "<color=#FF3131>明日上线签到</color>领取小女哦";
}

std::string GuidesSetMgr::SoldierText() { return "点击" + kRedUpgrade + "提升步兵战斗力，升级三次吧！"; }
std::string GuidesSetMgr::BarracksText() { return "点击" + kRedUpgrade + "可提高产兵速度，升级三次吧！"; }

// Raises the stored count to the next cost and never lowers it: with a cost of 20, a count of 5
// becomes 20 and a count of 30 stays. A repeated call changes nothing until fragments are spent.
// The unlock step uses it as well as the awakening step.
void GuidesSetMgr::TopUpFragments(int heroId) {
  const int need = progression::HeroProgress::NextFragmentCost(heroId);
  // NoCost is a marker, not an amount, so it must not be compared with or saved as a count.
  if (need == progression::HeroConfig::NoCost) return;
  if (progression::HeroManager::GetFragment(heroId) < need)
    progression::HeroManager::SaveFragment(heroId, need);
}

void GuidesSetMgr::AddGuides(GuideManager& manager) {
  const std::vector<progression::HeroData> heroes = progression::HeroConfig::GetAllHeros();
  // Checked before front(), which is undefined on an empty list, and before the first AddGuide, so
  // a failure here leaves the manager without steps.
  if (heroes.empty()) throw std::runtime_error("the hero list is empty");
  _heroId = heroes.front().HeroId;
  const int hero = _heroId;
  engine::Handle<GuideManager> m(&manager);
  // Passed as a function so that the level is read when the step asks, not while the table is
  // built. The first level that passes is 5.
  const Wait gameLevelAbove4 = [] { return ValueControl::GameLevel() > 4; };

  // The columns follow Row: id, text, extra wait, y, hand, before, after. Waits are passed
  // uncalled and run later, while the text helpers are called here, so their wording is fixed when
  // the table is built.
  const std::vector<Row> rows = {
      {GuideId::武将界面, "张角愿意追随你，快去招募他", SecondFightOver, 0, true,
       Payload(m, hero, GuideId::武将解锁), nullptr},
      // The recruitment asked for here needs the unlock fragments, which nothing
      // before it grants: topped up like the awakening's.
      {GuideId::武将解锁, "集齐武将碎片，即可招募该武将", nullptr, kLow, true,
       [payload = Payload(m, hero, GuideId::武将选中), hero](GuideTrigger& t) {
         // A row has room for one before action, so this lambda joins two: the fragments are
         // topped up, then the payload is written.
         TopUpFragments(hero);
         payload(t);
       },
       nullptr},
      {GuideId::武将选中, "", nullptr, 0, true, nullptr, nullptr},
      {GuideId::武将查看, "查看武将详情", nullptr, 0, true, nullptr, nullptr},
      {GuideId::武将升级, "主公，升级武将可提高武将各项属性", nullptr, 0, true, SetCheating, ClearCheating},
      {GuideId::武将觉醒, "觉醒武将可大幅度提升武将技能强度", nullptr, 0, true,
       [hero](GuideTrigger&) { TopUpFragments(hero); }, nullptr},
      {GuideId::武将详情关闭, "", nullptr, 0, true, nullptr, nullptr},
      {GuideId::上阵武将, "让张角上阵", nullptr, 0, true, nullptr, nullptr},
      {GuideId::选择挑战, "我们去看看武将有多强吧", nullptr, 0, true, nullptr, nullptr},
      {GuideId::开始挑战, "", nullptr, 0, true, nullptr, nullptr},
      {GuideId::商店界面, "主公，来抽取武将碎片吧", ThirdFightOver, 0, true, nullptr, nullptr},
      {GuideId::抽奖, "来进行一次免费抽奖吧！", nullptr, 0, true, nullptr, nullptr},
      {GuideId::抽奖关闭, "", nullptr, 0, true, nullptr, nullptr},
      {GuideId::武将界面_抽奖, "", nullptr, 0, true, Payload(m, _貂蝉, GuideId::武将选中_抽奖), nullptr},
      {GuideId::武将选中_抽奖, HeroTwoZeroThreeText(), nullptr, 0, false, nullptr, nullptr},
      {GuideId::选择挑战_抽奖, "", nullptr, 0, true, nullptr, nullptr},
      {GuideId::开始挑战_抽奖, "", nullptr, 0, true, nullptr, nullptr},
      {GuideId::军事, "主公，成就春秋霸业，兵强马壮可不能少", gameLevelAbove4, 0, true, nullptr, nullptr},
      {GuideId::步兵升级1, SoldierText(), nullptr, kLow, true, SetCheating, ClearCheating},
      {GuideId::步兵升级2, SoldierText(), nullptr, kLow, true, SetCheating, ClearCheating},
      {GuideId::步兵升级3, SoldierText(), nullptr, kLow, true, SetCheating, ClearCheating},
      {GuideId::建筑标签, "", nullptr, 0, true, nullptr, nullptr},
      {GuideId::步兵营升级1, BarracksText(), nullptr, kLow, true, SetCheating, ClearCheating},
      {GuideId::步兵营升级2, BarracksText(), nullptr, kLow, true, SetCheating, ClearCheating},
      {GuideId::步兵营升级3, BarracksText(), nullptr, kLow, true, SetCheating, ClearCheating},
      {GuideId::选择挑战_军事, "经主公调教，军队已不可同日而语，让我们马上加入战斗", nullptr, 0, true,
       nullptr, nullptr},
      {GuideId::开始挑战_军事, "", nullptr, 0, true, nullptr, nullptr},
      {GuideId::支线解锁, "主公，现已开启新的挑战关卡，点击开启吧",
       [] {
         // Both parts must hold, in addition to the step before being done; the unlock alone does
         // not show this step.
         return ValueControl::IsUnlocked(ValueControl::BranchUnlock) &&
                MainDialoguePlotManager::GetDisplayMainPlot(3);
       },
       kLow, true, nullptr, nullptr},
      {GuideId::支线_开始按钮, "", nullptr, 0, true, nullptr, nullptr},
      {GuideId::支线_目标, "挑战关卡需要完成特殊目标方可通关", nullptr, kLow, true, nullptr, nullptr},
      {GuideId::支线_奖励, "主公，每个挑战关卡都有大量的武将碎片，钻石，金币奖励，快快挑战吧", nullptr, kLow,
       true, nullptr, nullptr},
      {GuideId::支线_开战按钮, "", nullptr, 0, true, nullptr, nullptr},
      {GuideId::竞技场解锁, "主公，竞技场已开启，在这里您可以跟其他玩家同场竞技",
       [] {
         return ValueControl::IsUnlocked(ValueControl::LevelUnlockArena) &&
                MainDialoguePlotManager::GetDisplayMainPlot(4);
       },
       0, true, nullptr, nullptr},
      {GuideId::竞技场_名字编辑, "与别人交战前，先取个响亮的名字吧！", nullptr, 0, true, nullptr, nullptr},
      {GuideId::竞技场_开始输入, "", nullptr, 0, true, nullptr, nullptr},
      {GuideId::竞技场_名字修改, "", arena::ArenaChangeNameManager::IsFirstInputEnd, 0, true, nullptr,
       nullptr},
      {GuideId::竞技场_进入匹配, "开始新的征程吧！", nullptr, 0, true, nullptr, nullptr},
  };
  for (const Row& row : rows) {
    // The id-minus-one rule needs ids without gaps: step 12 waits for 11, and step 1 gets 0,
    // meaning no predecessor. The arena step is the exception, so it can open while the branch's
    // battle button is still not marked done.
    const int id = Id(row.id);
    // Steps 32 and 33 both follow step 31.
    const int previous = row.id == GuideId::竞技场解锁 ? Id(GuideId::支线_奖励) : id - 1;
    manager.AddGuide(Build(row, previous));
  }
}

void HomeGuide::AddTrigger(engine::GameObject* object, int guidId) {
  // A null object is ignored, which lets Install pass on the result of a failed tab lookup or a
  // missing play button.
  if (object) object->AddComponent<GuideTrigger>()->SetValue(guidId);
}

GuideManager* HomeGuide::Install(engine::GameObject* root, engine::GameObject* playButton) {
  engine::GameObject* holder = engine::GameObject::Create(ObjectName, root);
  auto* manager = holder->AddComponent<GuideManager>();
  // Built as a scene root instead of under the holder, so the overlay is not a child of the home
  // frame.
  manager->presenter = GuideOverlay::Build(nullptr);
  holder->AddComponent<HomeGuideStart>()->manager = manager;
  // A tab leads somewhere only when its page is there.
  auto tab = [root](const char* title, const char* page) -> engine::GameObject* {
    // A null page skips this check, as the camp tab does. When a named page is missing the result
    // is null, and the tab gets no trigger.
    if (page && !root->Find(std::string("Pages/") + page)) return nullptr;
    return root->Find("TabGroup/Tab_" + std::string(title));
  };
  // One tab serves several steps, so it receives one trigger component for each of them.
  for (GuideId id : {GuideId::武将界面, GuideId::武将界面_抽奖})
    AddTrigger(tab(HomeLayout::kHero, "HeroPanel"), Id(id));
  for (GuideId id : {GuideId::选择挑战, GuideId::选择挑战_抽奖, GuideId::选择挑战_军事})
    AddTrigger(tab(HomeLayout::kCamp, nullptr), Id(id));
  for (GuideId id : {GuideId::开始挑战, GuideId::开始挑战_抽奖, GuideId::开始挑战_军事})
    AddTrigger(playButton, Id(id));
  AddTrigger(tab(HomeLayout::kShop, "ShopPanel"), Id(GuideId::商店界面));
  AddTrigger(tab(HomeLayout::kMilitary, "MilitaryPanel"), Id(GuideId::军事));
  // The hook captures nothing, so it holds no pointer into this scene.
  campaign::GuideStep::ReportHook() = [](int id) {
    battle::ExpeditionManager::OnGuideReportEvent(id, false);
  };
  // Popups that wait for the tutorial ask whether a step is on screen now
  // (unless something else already answers).
  auto& showing = HomeSeams::Current().showingGuideStep;
  // The manager is looked up at each call instead of being captured, because this function may be
  // asked after the scene's manager is gone; it then answers 0, no step.
  if (!showing)
    showing = [] {
      GuideManager* g = GuideManager::Instance();
      return g ? g->StepOnScreen() : 0;
    };
  return manager;
}

}  // namespace siege::shell
