/*
 * Keeps one bottom tab selected and lays out the bar around it. A selection starts at
 * TabButton::SetSelected, which reports to the TabGroup on its parent; the group then deselects
 * the previous tab, raises the event and lays the bar out again. The two call each other, and the
 * early returns in both end that loop. Opening runs from Start and serves the tab requests left in
 * static flags.
 */
#include "shell/home/TabGroup.h"

#include "arena/ArenaManager.h"
#include "battle/data/ExpeditionManager.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/TweenManager.h"
#include "shell/UiTweens.h"
#include "shell/home/HomeSeams.h"
#include "shell/home/TabLockTips.h"

namespace siege::shell {

void TabButton::Awake() {
  if (engine::RectTransform* t = title.Get()) text = t->GetComponent<engine::Text>();
}

void TabButton::SetSelected(bool value) {
  // Ends the recursion when the group selects a button that is already selected, and keeps the
  // icon from animating again.
  if (value == _selected) return;
  _selected = value;
  if (engine::GameObject* glow = selected.Get()) glow->SetActive(value);
  // The group is looked for on the direct parent only, so a button nested deeper would change its
  // look without the group hearing of it.
  if (engine::GameObject* parent = GetGameObject()->Parent())
    if (auto* group = parent->GetComponent<TabGroup>()) group->OnTabSelectionChanged(this);
  if (engine::Text* t = text.Get()) t->color = value ? selectColor : normalColor;
  if (engine::RectTransform* rt = icon.Get()) {
    // Stops the previous move and scale before both new ones start, so quick tab changes do not
    // leave two tweens pulling on one icon.
    engine::TweenManager::Default().Kill(rt);
    UiTweens::AnchoredY(rt, value ? kIconLift : 0, kIconSeconds)->SetEase(engine::Ease::Linear);
    UiTweens::Scale(rt, value ? kIconScale : 1, kIconSeconds)->SetEase(engine::Ease::Linear);
  }
}

MainTabs TabGroup::SelectedTab() const {
  TabButton* b = _lastSelectedTab.Get();
  return b ? b->tab : MainTabs::Unknown;
}

void TabGroup::Start() { StartRoutine(Opening()); }

void TabGroup::Update() {
  if (initialSelection == MainTabs::Unknown) return;
  SelectInitialTab();
}

// The request is cleared whether or not the tab could be selected, so a covered tab is not tried
// again each frame.
void TabGroup::SelectInitialTab() {
  SelectTab(initialSelection);
  initialSelection = MainTabs::Unknown;
}

void TabGroup::SelectTab(MainTabs targetTab) {
  if (SelectedTab() == targetTab) return;
  for (const auto& handle : tabButtons) {
    TabButton* b = handle.Get();
    if (!b || b->tab != targetTab) continue;
    if (auto* lock = b->GetComponent<TabLockTips>(); lock && lock->IsCovered()) return;
    b->SetSelected(true);
    return;
  }
}

// Deselecting the previous tab calls back into this method, which returns at once because that tab
// is no longer selected. Listeners run before _lastSelectedTab moves on, so during the event
// SelectedTab() still names the old tab. The first selection has no previous tab and raises no
// event.
void TabGroup::OnTabSelectionChanged(TabButton* tabButton) {
  if (!tabButton->Selected() || _lastSelectedTab.Get() == tabButton) return;
  if (TabButton* previous = _lastSelectedTab.Get()) {
    previous->SetSelected(false);
    OnTabSelectionEvent.Invoke(previous, tabButton);
    _lastSelectedTab = tabButton;
  } else {
    _lastSelectedTab = tabButton;
    tabButton->SetSelected(true);
  }
  TabHostChanged();
}

// Takes the equal share per child and the first child's height, which TabHostChanged then gives to
// all tabs.
void TabGroup::Measure() {
  measured_ = true;
  auto* rt = GetComponent<engine::RectTransform>();
  const int n = GetGameObject()->ChildCount();
  screenWith = rt ? rt->Width() : 0;
  width = n > 0 ? screenWith / float(n) : 0;
  engine::GameObject* first = n > 0 ? GetGameObject()->GetChild(0) : nullptr;
  auto* firstRect = first ? first->GetComponent<engine::RectTransform>() : nullptr;
  height = firstRect ? firstRect->Height() : 0;
}

void TabGroup::TabHostChanged() {
  if (!measured_) Measure();
  ++count;
  const int n = GetGameObject()->ChildCount();
  float x = 0;
  for (int i = 0; i < n; ++i) {
    auto* rt = GetGameObject()->GetChild(i)->GetComponent<engine::RectTransform>();
    TabButton* b = i < int(tabButtons.size()) ? tabButtons[i].Get() : nullptr;
    // The selected tab takes factor shares and the others split the rest. With a width of 1000,
    // five tabs and factor 1.5, it gets 300 and the others 175 each, 1000 in all. Children pair
    // with tabButtons by index, so both must be in the same order.
    const float w = b && b->Selected() ? factor * width : (screenWith - factor * width) / float(n - 1);
    if (!rt) continue;
    // Laid out left to right from the bar's top-left corner.
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->pivot = {0, 1};
    rt->anchoredPosition = {x, 0};
    rt->sizeDelta = {w, height};
    x += w;
  }
}

// Each flag is cleared before its request is carried out, so it is served once. The requests run
// in sequence: if several tabs are asked for, the last one that can be selected stays open.
engine::Routine TabGroup::Opening() {
  Measure();
  co_await engine::WaitEndOfFrame();
  using battle::ExpeditionManager;
  if (ExpeditionManager::autoChooseHero) {
    ExpeditionManager::autoChooseHero = false;
    co_await engine::WaitGameSeconds(kFlagDelaySeconds);
    SelectTab(MainTabs::Hero);
  }
  if (ExpeditionManager::autoChooseMilitary) {
    ExpeditionManager::autoChooseMilitary = false;
    co_await engine::WaitGameSeconds(kFlagDelaySeconds);
    SelectTab(MainTabs::Military);
  }
  if (ExpeditionManager::autoChooseBranchLine) {
    ExpeditionManager::autoChooseBranchLine = false;
    if (const auto& open = HomeSeams::Current().showBranchLine) open(false);
  }
  if (arena::ArenaManager::autoChooseArena) {
    arena::ArenaManager::autoChooseArena = false;
    co_await engine::WaitGameSeconds(kFlagDelaySeconds);
    SelectTab(MainTabs::Arena);
  }
}

}  // namespace siege::shell
