#pragma once

#include <map>
#include <memory>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ListenerTable.h"
#include "engine/PointerEventData.h"
#include "engine/RectF.h"
#include "engine/Random.h"
#include "legacy/merge/MergeBoard.h"

namespace siege::engine {
class Image;
class Text;
}  // namespace siege::engine

namespace siege::legacy::ui {

class MergeBoardView;
class NewCard;
class ZhaoMuItem;

// One unit on the board: dragged by the pointer, dropped on a cell.
class HeroItem : public engine::Component, public engine::IPointerHandler {
 public:
  int unitId = 0;
  engine::Handle<MergeBoardView> board;
  engine::Handle<engine::Image> picture;
  engine::Handle<engine::Text> star;
  engine::ObjectRef effect_green, effect_blue, hub;
  engine::Handle<engine::Text> txt_gold;
  bool isDragTrigger = false;

  void Awake() override;
  void OnDestroy() override;
  bool WantsDrag() const override { return IsActiveAndEnabled(); }
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  // Shows the twin highlight while a unit this one merges with is dragged.
  void OnCheckEffect(const EffectTypeLevel& e);

 private:
  engine::Subscription listener_;
};

// The board: its cells, a view per unit, the gold they earn and the K key.
class MergeBoardView : public engine::Component {
 public:
  static constexpr float kCellW = 280, kCellH = 200;

  engine::Handle<engine::Text> goldText, tipText;
  engine::Handle<NewCard> newCard;
  engine::Handle<ZhaoMuItem> recruitCard;  // shown by a recruited soldier
  // A second screen (the new-soldier card) blocks dragging.
  bool isOpenTwoUI = false;

  void Awake() override;
  void Update() override;

  MergeBoard& Board() { return *board_; }
  engine::Random& Rng() { return random_; }
  // The cell under a canvas point, or -1.
  int CellAt(engine::Vec2 canvasPoint) const;
  // Views follow the board: new units get one, gone ones lose theirs.
  void Sync();
  void Dropped(int unitId, engine::Vec2 canvasPoint);
  void ShowTip(const std::string& text, float seconds);
  // A soldier of one of the four recruitable types on the first free cell;
  // false (and "栏位不足") when the board is full. A type new on the board
  // is announced by the new-soldier card.
  bool GrantSoldier(int star, bool recruited = false);
  static MergeBoardView* Instance();

 private:
  void MakeUnit(const MergeUnit& u);
  void Place(HeroItem& item, const MergeUnit& u);
  std::unique_ptr<MergeBoard> board_ = MakeBoard();
  static std::unique_ptr<MergeBoard> MakeBoard();
  engine::Random random_{20261227};
  std::map<int, engine::Handle<HeroItem>> items_;
  float tipLeft_ = 0;
};

}  // namespace siege::legacy::ui
