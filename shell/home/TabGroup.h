#pragma once

#include <vector>

#include "engine/Button.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "shell/MainTabs.h"

namespace siege::engine {
class RectTransform;
class Text;
}  // namespace siege::engine

namespace siege::shell {

class TabGroup;

// One bottom tab: its highlight, title colour and lifted, enlarged icon follow the selection.
class TabButton : public engine::Component {
 public:
  static constexpr float kIconLift = 41.5f, kIconScale = 1.39f, kIconSeconds = 0.3f;

  engine::Handle<engine::RectTransform> icon, title;
  MainTabs tab = MainTabs::Unknown;
  engine::ObjectRef selected;
  engine::Color selectColor = engine::colors::White, normalColor = engine::colors::White;
  engine::Handle<engine::Text> text;

  void Awake() override;
  void Select() { SetSelected(true); }
  bool Selected() const { return _selected; }
  void SetSelected(bool value);

 private:
  bool _selected = false;
};

// The bar of bottom tabs: lays them out (the selected one wider), keeps the
// selection, raises the change, and after a battle opens the tab the result
// screen asked for. A covered tab (locked, or without a page) is not selected.
class TabGroup : public engine::Component {
 public:
  static constexpr float kFlagDelaySeconds = 0.1f;

  // (previous, now)
  engine::WidgetEvent<TabButton*, TabButton*> OnTabSelectionEvent;
  int count = 0;
  MainTabs initialSelection = MainTabs::Unknown;
  std::vector<engine::Handle<TabButton>> tabButtons;
  float width = 0, height = 0;
  float factor = 1.5f;
  float screenWith = 0;

  void Start() override;
  void Update() override;

  void SelectTab(MainTabs targetTab);
  void SelectInitialTab();
  void OnTabSelectionChanged(TabButton* tabButton);
  TabButton* Selected() const { return _lastSelectedTab.Get(); }
  MainTabs SelectedTab() const;

 private:
  engine::Routine Opening();
  void Measure();
  void TabHostChanged();

  engine::Handle<TabButton> _lastSelectedTab;
  bool measured_ = false;
};

}  // namespace siege::shell
