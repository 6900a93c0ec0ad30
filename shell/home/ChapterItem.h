#pragma once

#include <vector>

#include "battle/data/BattleTypes.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace siege::shell {

class SectionItem;

// One chapter page of a map: its chapter is its place among its siblings, and
// it holds one node per level of that chapter, in level order.
class ChapterItem : public engine::Component {
 public:
  battle::SectionType sectionType = battle::SectionType::Main;
  int chapterId = 0;
  std::vector<engine::Handle<SectionItem>> sectionItems;

  // chapterId = sibling index + 1.
  void InitChapterInfo();
  // Binds the page's nodes, in hierarchy order, to its chapter's levels.
  // Nodes past the last level are logged, hidden and left out.
  void InitSeciton();
};

}  // namespace siege::shell
