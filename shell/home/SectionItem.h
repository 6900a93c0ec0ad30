#pragma once

#include "battle/data/BattleTypes.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vec2.h"

namespace siege::battle {
class SectionData;
}
namespace siege::engine {
class Image;
class Text;
}  // namespace siege::engine

namespace siege::shell {

// One level node of a chapter page: it shows the level's state (current,
// cleared, locked, reward chest, boss) and is not a button.
class SectionItem : public engine::Component {
 public:
  int sectionId = 0;
  // The progress the node is drawn against: GameLevel, or BranchGameLevel on a branch page.
  int gamelv = 0;
  battle::SectionType sectionType = battle::SectionType::Main;
  engine::Handle<engine::Image> icon, title, heroIcon, 头像边框;
  engine::Handle<engine::Text> 英雄, 阵营, 解锁提示;
  engine::ObjectRef currentSection, box, fight, 标题, boxOpened, 已通关;
  const battle::SectionData* sectionData = nullptr;
  engine::Vec2 scale{1, 1};

  void Awake() override;
  void Start() override { InitSection(); }

  void SetSectionId(const battle::SectionData& data, int lv, battle::SectionType ty);
  // Draws the node once; a node without a level logs and stays as built.
  void InitSection();
  bool IsLocked() const;
};

}  // namespace siege::shell
