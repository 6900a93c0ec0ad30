#pragma once

#include <map>
#include <vector>

#include "engine/Button.h"
#include "engine/Handle.h"
#include "engine/ListenerTable.h"
#include "engine/RectF.h"
#include "engine/Routine.h"
#include "shell/DirtyAwareBehaviour.h"

namespace siege::engine {
class Image;
class ScrollView;
class Text;
class ViewManager;
}  // namespace siege::engine

namespace siege::shell {

class HeroSlot;
class StarDisplay;

// One hero card of the arena line-up editor: picture, rarity frame, level,
// stars, skill icon, the hero's arena power, and a strip with the set-up
// button that a tap opens.
class ArenaHeroCardItem : public DirtyAwareBehaviour {
 public:
  enum class ClickAction { General = 0, ViewDetail = 1, SetUp = 2 };
  static constexpr float kWidth = 240, kHeight = 300;

  int heroId = 0;
  engine::WidgetEvent<ArenaHeroCardItem*, ClickAction> ClickEvent;
  engine::ObjectRef ExpandPanel, 上阵面板;
  engine::Handle<engine::Text> 武将名, 武将战力, 武将等级;
  engine::Handle<engine::Image> 武将图标, 技能图标, 名称背景, 框框, 等级背景, 星级背景, 品质背景;
  engine::Handle<StarDisplay> 星级展示;

  static ArenaHeroCardItem* Build(engine::GameObject* parent, engine::Vec2 topLeft);

  bool Expanded() const;
  void Init();
  void Reload() override { Init(); }
  void OnHeroUpdated(int id);
  // Nothing without a strip, and a hero of the line-up never opens one.
  void SetExpand(bool expand);
  void ClickImage() { ClickEvent.Invoke(this, ClickAction::General); }
  void ClickFirstButton() { ClickEvent.Invoke(this, ClickAction::ViewDetail); }
  void ClickSecondButton() { ClickEvent.Invoke(this, ClickAction::SetUp); }

  void Start() override;
  void OnEnable() override { Invalidate(); }
  void OnDestroy() override;

 private:
  engine::Subscription heroUpdated_;
};

// The popup "竞技场武将上阵弹窗": the four arena slots with their heroes and
// below them the owned heroes not in the line-up. Setting up a hero puts it
// into the first free slot; with all four taken the line-up cards wiggle
// and the next one tapped is replaced (or swapped, for a hero already up).
class ArenaUpHeroPopup : public DirtyAwareBehaviour {
 public:
  static constexpr const char* PopupName = "竞技场武将上阵弹窗";
  static constexpr int kColumns = 4;
  enum class PanelState { Normal = 0, SetUpHero = 1 };

  engine::ObjectRef containerHave, 已有武将分割线, grid_have, scroll_have, heroSetupPanel, pendingCardHolder;
  std::vector<engine::Handle<HeroSlot>> upHeroPlaceHolders;
  engine::Handle<engine::ScrollView> _scrollRect;

  static void Register(engine::ViewManager& views);
  static void EnsureRegistered();
  static ArenaUpHeroPopup* ShowArenaUpHeroPopup();

  void Reload() override { InitHero(); }
  void InitHero();
  void OnUpHeroChanged() { Invalidate(); }
  void CancelSetUp() { SetPanelState(PanelState::Normal); }
  void SetPanelState(PanelState state);
  PanelState State() const { return _panelState; }
  int HoldingHeroId() const { return _holdingHeroId; }
  bool AddUpHero(int heroId);
  static void SetUpHero(int heroId, const ArenaHeroCardItem& toBeReplaced);
  void CardItemOnclickEvent(ArenaHeroCardItem* card, ArenaHeroCardItem::ClickAction action);

  // The cards now shown: in the slots, in the owned list.
  std::vector<ArenaHeroCardItem*> SlotCards() const;
  std::vector<ArenaHeroCardItem*> ListCards() const;

  void Awake() override;
  void OnEnable() override { Invalidate(); }
  void OnDestroy() override;

 private:
  ArenaHeroCardItem* AddOneHero(engine::GameObject* container, int heroId, engine::Vec2 at);
  void AddHero(const std::vector<int>& heroes, engine::GameObject* container);
  void CollapseExpanded();
  void ClearCards(engine::GameObject* container);
  engine::Routine ShowSetUpPanel();
  engine::Routine HideSetUpPanel();

  PanelState _panelState = PanelState::Normal;
  int _holdingHeroId = 0;
  float _expandStartScroll = 0;
  engine::Handle<ArenaHeroCardItem> _expandedItem;
  std::map<engine::GameObject*, bool> _enableMap;
  engine::Subscription upChanged_;
  int scrollListener_ = 0;
};

}  // namespace siege::shell
