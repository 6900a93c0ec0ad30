/*
 * Keeps the home scene's frame: it publishes itself as the current instance, sends new players on
 * to battle, and passes gold and diamond changes to the economy. Awake sets the instance before
 * anything else, so other home code can find the frame through GetInstance. Opening runs as a
 * routine from Start because it may have to wait several frames for a notice. The overlay methods
 * share isOpenTwoUI with MainEntranceUI, which rewrites it on every tab change.
 */
#include "shell/home/MergeUI.h"

#include <exception>

#include "battle/data/BattleEntry.h"
#include "battle/data/ExpeditionManager.h"
#include "campaign/guide/GuideManger.h"
#include "core/ValueControl.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "progression/HeroManager.h"
#include "shell/AppInput.h"
#include "shell/MergeMain.h"
#include "shell/SaveNotices.h"
#include "shell/home/GMControl.h"
#include "shell/home/TabGroup.h"

namespace siege::shell {

namespace {
// A handle instead of a raw pointer, so GetInstance gives null once the frame is destroyed.
engine::Handle<MergeUI> g_instance;
}  // namespace

MergeUI* MergeUI::GetInstance() { return g_instance.Get(); }

void MergeUI::Awake() {
  g_instance = this;
  if (!progression::HeroManager::isFirstEnter()) return;
  // A failure while building the hero lists is logged and stops here, so the rest of the home
  // scene still comes up.
  try {
    progression::HeroManager::DealHeroData();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("the hero lists cannot be built: ") + e.what());
  }
}

void MergeUI::OnEnable() {
  engine::Text* level = txt_gameLevel.Get();
  auto* button = level ? level->GetComponent<engine::Button>() : nullptr;
  // OnEnable runs again whenever the object is re-enabled. A non-zero id means the listener is
  // already attached; a second one would toggle the debug panel twice per tap, leaving it as it
  // was.
  if (!button || levelTapListener_ != 0) return;
  engine::Handle<MergeUI> self(this);
  levelTapListener_ = button->onClick.AddListener([self] {
    if (MergeUI* frame = self.Get())
      if (GMControl* gm = frame->GmControl.Get()) gm->Toggle();
  });
}

void MergeUI::Start() { StartRoutine(Opening()); }

void MergeUI::OnDestroy() {
  // Cleared only if it still points here: a newer frame may have registered itself before this one
  // is destroyed.
  if (g_instance.Get() == this) g_instance.Reset();
}

engine::Routine MergeUI::Opening() {
  if (core::ValueControl::GameLevel() <= 2) {
    // A notice about the saved game is read first: the battle would take it off the screen.
    while (SaveNotices* notices = SaveNotices::Instance()) {
      // Checked once a frame, with the instance looked up anew each time, so the wait also ends if
      // the notices object goes away.
      if (!notices->StartNoticePending()) break;
      co_await engine::NextFrame();
    }
    // The level has to be chosen before the battle scene is entered.
    battle::BattleEntry::SetLevelID(core::ValueControl::GameLevel(), battle::SectionType::Main);
    battle::ExpeditionManager::OnEneterSectionScene();
  }
  // The tutorial manager and the review prompt come with their features; the
  // review rules answer no for every trigger.
}

// A negative result from ChangeFinancial means refusal, while 0 is a success: spending exactly the
// gold held returns true. The text is refreshed in both cases.
bool MergeUI::OnChangeGold(int gold, economy::MoneyMethods method) {
  const int left =
      economy::PlayerAssetsManager::Instance().ChangeFinancial(economy::Currency::Gold, gold, method);
  OnGoldNumber();
  return left >= 0;
}

bool MergeUI::OnChangeDiamond(int diamondCount, economy::MoneyMethods method) {
  return economy::PlayerAssetsManager::Instance().ChangeFinancial(economy::Currency::Diamond, diamondCount,
                                                                  method) >= 0;
}

void MergeUI::ShowOverlay(const engine::ObjectRef& overlay) {
  isOpenTwoUI = true;
  if (engine::GameObject* o = overlay.Get()) o->SetActive(true);
}

// An overlay that is absent or already hidden changes nothing, so a repeated close neither
// switches tabs nor clears a flag that another page has set.
void MergeUI::CloseOverlay(const engine::ObjectRef& overlay, MainTabs selectTab) {
  engine::GameObject* o = overlay.Get();
  if (!o || !o->ActiveSelf()) return;
  o->SetActive(false);
  // Cleared before SelectTab, because the tab change may set the flag again when selectTab is not
  // the camp tab.
  isOpenTwoUI = false;
  if (TabGroup* tabs = tab.Get()) tabs->SelectTab(selectTab);
}

void MergeUI::ShowShopUi(bool checkShopGuide) {
  ShowOverlay(ui_Shop);
  if (checkShopGuide) StartRoutine(CheckGuideSeven());
}

engine::Routine MergeUI::CheckGuideSeven() {
  co_await engine::WaitGameSeconds(0.2);
  campaign::GuideManger::GetInstance()->isCheckGuide(7);
}

void MergeUI::Update() {
  // The debug key of the older guide.
  engine::Input* input = AppInput::Current();
  if (input && input->GetKeyDown(engine::Key::T)) campaign::GuideManger::GetInstance()->isCheckGuide(9);
}
void MergeUI::ShowHeroUI(bool) { ShowOverlay(ui_Hero); }
void MergeUI::CloseShopUi(MainTabs selectTab) { CloseOverlay(ui_Shop, selectTab); }
void MergeUI::CloseHeroUI(MainTabs selectTab) { CloseOverlay(ui_Hero, selectTab); }

// Shows the number held by MergeMain, and leaves the text alone when either the text or MergeMain
// is absent.
void MergeUI::OnGoldNumber() {
  if (engine::Text* t = txt_goldnumber.Get())
    if (MergeMain* root = MergeMain::GetInstance()) t->text = std::to_string(root->gold_number);
}

}  // namespace siege::shell
