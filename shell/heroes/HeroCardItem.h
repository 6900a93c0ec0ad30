#pragma once

#include "engine/Button.h"
#include "engine/Handle.h"
#include "engine/ListenerTable.h"
#include "engine/RectF.h"
#include "shell/DirtyAwareBehaviour.h"

namespace siege::engine {
class Image;
class Text;
}  // namespace siege::engine

namespace siege::shell {

class StarDisplay;

// One hero card of the hero list: picture, rarity frame, level, stars, skill
// icon, the fragment bar of a hero not owned and its unlock or lock mark, a
// red dot, and the button row (view details, put into the line-up).
class HeroCardItem : public DirtyAwareBehaviour {
 public:
  enum class ClickAction { General = 0, ViewDetail = 1, SetUp = 2 };
  static constexpr float kWidth = 240, kHeight = 300;

  int heroId = 0;
  engine::WidgetEvent<HeroCardItem*, ClickAction> ClickEvent;

  engine::ObjectRef ExpandPanel, 上阵按钮, 碎片进度面板, 解锁提示, 锁住提示, 红点, 未开放, 开放;
  engine::Handle<engine::Image> 碎片进度, 武将图标, 技能图标, 名称背景, 框框, 等级背景, 星级背景, 品质背景;
  engine::Handle<engine::Text> 碎片进度文字, 武将名, 武将等级;
  engine::Handle<StarDisplay> 星级展示;

  // A card at rect (its top-left; the card keeps its own size) under parent.
  static HeroCardItem* Build(engine::GameObject* parent, engine::Vec2 topLeft);

  void Init();
  void Reload() override { Init(); }
  void OnHeroUpdated(int id);
  bool Expanded() const;
  void SetExpand(bool expand);
  void ClickImage() { ClickEvent.Invoke(this, ClickAction::General); }
  void ClickFirstButton() { ClickEvent.Invoke(this, ClickAction::ViewDetail); }
  void ClickSecondButton() { ClickEvent.Invoke(this, ClickAction::SetUp); }
  // A tutorial step waiting for this hero's card moves its trigger onto it.
  void TakeGuidePayload();

  void Start() override;
  void OnEnable() override { Invalidate(); }
  void OnDestroy() override;

 private:
  engine::Subscription heroUpdated_, fragmentChanged_;
};

}  // namespace siege::shell
