#pragma once

#include <map>
#include <vector>

#include "engine/Handle.h"
#include "engine/ListenerTable.h"
#include "engine/Routine.h"
#include "progression/HeroData.h"
#include "shell/DirtyAwareBehaviour.h"
#include "shell/heroes/HeroCardItem.h"

namespace siege::engine {
class ScrollView;
}

namespace siege::shell {

class HeroSlot;
class HeroStatPanel;

// The hero tab: the four line-up slots with the cards of the heroes that are
// up, and below them one scrolling column with the owned heroes not up and
// the heroes not owned yet (those that can be unlocked first). A tap on an
// owned card opens its buttons (details, put up); on an unlockable card it
// unlocks the hero; putting a hero up when every open slot is full switches
// to choosing which line-up card it replaces.
class HeroPanel : public DirtyAwareBehaviour {
 public:
  enum class PanelState { Normal = 0, SetUpHero = 1 };
  static constexpr int kColumns = 4;

  engine::ObjectRef containerHave, containerNotHave, 已有武将分割线, 待解锁武将分割线;
  std::vector<engine::Handle<HeroSlot>> upHeroPlaceHolders;
  engine::ObjectRef grid_have, scroll_have, heroSetupPanel, pendingCardHolder;
  engine::Handle<engine::ScrollView> _scrollRect;
  engine::Handle<HeroStatPanel> statPanel;

  // The page, built into parent (stretched over it).
  static engine::GameObject* Build(engine::GameObject& parent);
  static HeroPanel* GetInstance();

  void Reload() override { InitHero(); }
  void InitHero();
  void ResetPanel();
  void ShowDetail(int heroId);
  void CancelSetUp() { SetPanelState(PanelState::Normal); }
  void SetPanelState(PanelState state);
  PanelState State() const { return _panelState; }
  int HoldingHeroId() const { return _holdingHeroId; }
  bool AddUpHero(int heroId);
  static void SetUpHero(int heroId, const HeroCardItem& toBeReplaced);
  void Activate(int heroId);
  // Whether a tap on a hero that cannot be unlocked yet opens its details.
  static bool LockedDetailOpen();

  // The cards now shown: in the slots, the owned grid, the not-owned grid.
  std::vector<HeroCardItem*> SlotCards() const;
  std::vector<HeroCardItem*> GridCards(bool owned) const;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnCardClick(HeroCardItem* card, HeroCardItem::ClickAction action);
  void OnSlotClick(HeroSlot* slot);
  void AddHero(const std::vector<progression::HeroData>& heroes, engine::GameObject* container, float& y);
  HeroCardItem* AddOneHero(engine::GameObject* container, int heroId, engine::Vec2 at);
  void CloseExpanded();
  engine::Routine ShowSetUpPanel();
  engine::Routine HideSetUpPanel();
  engine::Routine WatchSlotAd(int index);

  PanelState _panelState = PanelState::Normal;
  int _holdingHeroId = 0;
  float _expandStartScroll = 0;
  engine::Handle<HeroCardItem> _expandedItem;
  std::map<engine::GameObject*, bool> _enableMap;
  engine::Subscription unlocked_, upChanged_;
  int slotLockedListener_ = 0;
  int scrollListener_ = 0;
  bool buyingSlot_ = false;

 private:
  static engine::GameObject* BuildPage(engine::GameObject& parent);
};

}  // namespace siege::shell
