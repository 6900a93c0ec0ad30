#include "shell/guide/GuidesSetMgr.h"

#include <memory>

#include "battle/data/ExpeditionManager.h"
#include "campaign/guide/GuideId.h"
#include "campaign/guide/GuideManager.h"
#include "campaign/guide/GuidePresenter.h"
#include "campaign/guide/GuideTrigger.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "shell/guide/GuideOverlay.h"
#include "shell/home/HomeSeams.h"

namespace siege::shell {

namespace {

using campaign::FocusAndTextStep;
using campaign::GuideId;
using campaign::GuideManager;
using campaign::GuideTrigger;

// The step before is done; read from the store, so a step the battle marked
// counts although this scene has no definition of it.
bool Done(GuideId id) {
  engine::ISettingsStore* store = engine::Services::Current().store;
  return store && store->GetInt(campaign::GuideStep::KeyOf(static_cast<int>(id)), 0) == 1;
}

std::unique_ptr<FocusAndTextStep> Step(GuideId id, const char* text, std::function<bool()> when, float y,
                                       bool hand) {
  return std::make_unique<FocusAndTextStep>(
      static_cast<int>(id), text, [when = std::move(when)](GuideTrigger&) { return when(); }, nullptr,
      nullptr, nullptr, y, hand);
}

// Adds the steps and sets the machine going once the scene has started.
class HomeGuideStart : public engine::Component {
 public:
  engine::Handle<GuideManager> manager;
  void Start() override {
    GuideManager* m = manager.Get();
    if (!m) return;
    GuidesSetMgr::AddGuides(*m);
    m->Running = true;
  }
};

}  // namespace

void GuidesSetMgr::AddGuides(GuideManager& manager) {
  manager.AddGuide(Step(
      GuideId::商店界面, "主公，来抽取武将碎片吧",
      [] { return Done(GuideId::开始挑战) && !battle::ExpeditionManager::PlayerThreeExpeditionFight(); }, 0,
      true));
  manager.AddGuide(Step(
      GuideId::抽奖, "来进行一次免费抽奖吧！", [] { return Done(GuideId::商店界面); }, 0, true));
  manager.AddGuide(Step(
      GuideId::抽奖关闭, "", [] { return Done(GuideId::抽奖); }, 0, true));
}

GuideManager* HomeGuide::Install(engine::GameObject* root, engine::GameObject* shopTab) {
  engine::GameObject* holder = engine::GameObject::Create(ObjectName, root);
  auto* manager = holder->AddComponent<GuideManager>();
  manager->presenter = GuideOverlay::Build(nullptr);
  holder->AddComponent<HomeGuideStart>()->manager = manager;
  if (shopTab) shopTab->AddComponent<GuideTrigger>()->SetValue(static_cast<int>(GuideId::商店界面));
  campaign::GuideStep::ReportHook() = [](int id) {
    battle::ExpeditionManager::OnGuideReportEvent(id, false);
  };
  // Popups that wait for the tutorial ask whether a step is on screen now
  // (unless something else already answers).
  auto& showing = HomeSeams::Current().showingGuideStep;
  if (!showing)
    showing = [] {
      GuideManager* m = GuideManager::Instance();
      return m ? m->StepOnScreen() : 0;
    };
  return manager;
}

}  // namespace siege::shell
