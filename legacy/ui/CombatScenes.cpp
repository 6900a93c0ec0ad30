/*
 * Registers the two army scenes and builds one of them each time it is loaded. Register loads and
 * checks the tables once, and both scene callbacks share that setup. Build resets the static
 * combat state, creates the field and its HUD, connects the combat events to them, starts the
 * sending phase and finally adds the field view and the result screen. The two scenes differ only
 * in the challenge flag.
 */
#include "legacy/ui/CombatScenes.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "legacy/combat/CombatModels.h"
#include "legacy/effects/AttackEffect.h"
#include "legacy/hud/CombatHud.h"
#include "legacy/sending/SendSoldier.h"
#include "legacy/sending/SoldierSending.h"
#include "legacy/sim/ArmyField.h"
#include "legacy/soldiers/SoldierList.h"
#include "legacy/ui/CombatResultView.h"
#include "legacy/ui/CombatView.h"
#include "shell/ApplicationManager.h"
#include "shell/SoundControl.h"

namespace siege::legacy {

namespace {

// What a loaded army scene keeps alive: the tables, the options and the field.
struct SceneSetup {
  ArmyTables tables;
  ArmyOptions options;
  bool bot = false;
};

// Owning the field through a component on the root ties its lifetime to that object, so the field
// lasts after Build returns.
class CombatSceneRoot : public engine::Component {
 public:
  std::unique_ptr<ArmyField> field;
};

void Build(engine::Engine& engine, const SceneSetup& setup, bool challenge) {
  // The ad road and the reward cards the result's multiplier buys through, as
  // the loading scene would set them up.
  if (!shell::ApplicationManager::Instance())
    engine.CreateObject("ApplicationManager")->AddComponent<shell::ApplicationManager>();
  // These values are static and would carry over from the last battle. The reset comes before
  // EnterLevel and the challenge flag so that it cannot undo what they set.
  CombatValue::Reset();
  CombatModels::MitigationRating = 1;
  CombatModels::WorldScale = 1;
  SoldierSending::WarWill = false;
  // The lookup would throw for an unknown level; Register has already refused those.
  CombatValue::EnterLevel(setup.tables.levels.at(setup.options.level));
  CombatValue::IsChallengeScene = challenge;

  engine::GameObject* root = engine.CreateObject("CombatScene");
  auto* holder = root->AddComponent<CombatSceneRoot>();
  holder->field = std::make_unique<ArmyField>(engine, setup.tables, setup.options, nullptr);
  ArmyField& field = *holder->field;
  field.Build();

  engine::GameObject* ui = engine.CreateObject("MainSceneUI");
  auto* blood = ui->AddComponent<BloodUI>();
  auto* skill = ui->AddComponent<UIButtonSkill>();
  skill->InitButtonState(true, false);
  skill->SendState();
  auto* hud = ui->AddComponent<MainSceneUI>();
  hud->m_Blood = blood;
  hud->m_Camera.focus = {0, 0, 0};
  hud->m_Camera.orthoSize = 38;

  // The combat model's outcome goes to the HUD, which accepts it once.
  field.Models()->onComplete = [](bool won) {
    // The HUD is looked up when the battle ends, so an outcome that arrives with no HUD is
    // dropped.
    if (MainSceneUI* h = MainSceneUI::Instance()) h->CompleteGame(won);
  };
  SoldierList* list = field.List();
  list->onHit = [&engine](const Soldier& victim, const Soldier*, const Unit& damage) {
    CombatFloatUIContainer::Create(engine, "-" + damage.ToString(), AttackEffect::AttackPoint(victim));
  };
  list->onDeath = nullptr;
  // This hook and onHeroKill below are static, so each build replaces the handlers left by the one
  // before.
  AttackEffect::PlaySound = [](std::string_view name) {
    if (auto* sound = shell::SoundControl::InstanceOrNull()) sound->PlayOneShot(std::string(name));
  };
  AttackEffectLongDistance::onHeroKill = [&engine](const Soldier& hero) {
    CombatFloatUIContainer::Create(engine, "1", AttackEffect::AttackPoint(hero));
  };
  // Runs after the hooks above are set, so anything it triggers already reaches the HUD, sounds
  // and floating numbers.
  field.Models()->InitSend();

  auto* view = root->AddComponent<CombatView>();
  view->player = field.Player();
  view->bot = setup.bot;
  auto* result = engine.CreateObject("UIGameOver")->AddComponent<CombatResultView>();
  result->challenge = challenge;
  // The result sits on a different object from the view, so the callback holds a handle and draws
  // nothing once the result is gone.
  view->drawOver = [shown = engine::Handle<CombatResultView>(result)](engine::Canvas2D& canvas) {
    if (CombatResultView* r = shown.Get()) r->Draw(canvas);
  };
}

}  // namespace

bool CombatScenes::Register(engine::Engine& engine, int level, bool bot, std::string& error) {
  // Shared ownership keeps the setup alive for as long as either scene callback exists, and a
  // reload reuses the tables without reading them again.
  auto setup = std::make_shared<SceneSetup>();
  try {
    setup->tables = ArmyTables::Load();
  } catch (const std::exception& e) {
    error = std::string("cannot load the army tables: ") + e.what();
    return false;
  }
  // Checked before either scene is registered, so a false return leaves both names unregistered by
  // this call.
  if (!setup->tables.levels.count(level)) {
    error = "--level: there is no level " + std::to_string(level) + " in " + ArmyTables::LevelTable;
    return false;
  }
  setup->options.level = level;
  setup->options.attackEffects = true;
  setup->bot = bot;
  engine.Scenes().Register(Main, [setup](engine::Engine& e) { Build(e, *setup, false); });
  engine.Scenes().Register(Challenge, [setup](engine::Engine& e) { Build(e, *setup, true); });
  return true;
}

}  // namespace siege::legacy
