#include "shell/home/ChapterItem.h"

#include "battle/data/ExpeditionConfig.h"
#include "core/ValueControl.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "shell/home/SectionItem.h"

namespace siege::shell {

void ChapterItem::InitChapterInfo() { chapterId = GetGameObject()->GetSiblingIndex() + 1; }

void ChapterItem::InitSeciton() {
  sectionItems.clear();
  for (SectionItem* node : GetGameObject()->GetComponentsInChildren<SectionItem>(true))
    sectionItems.push_back(node);
  const auto levels = battle::ExpeditionConfig::GetChpaterSecitons(chapterId, sectionType);
  const int lv = sectionType == battle::SectionType::Branch ? core::ValueControl::BranchGameLevel()
                                                            : core::ValueControl::GameLevel();
  for (size_t i = 0; i < sectionItems.size(); ++i) {
    if (i >= levels.size()) {
      engine::Log::Error("chapter page " + std::to_string(chapterId) + " has more nodes than its " +
                         std::to_string(levels.size()) + " levels (node " + std::to_string(i) + ")");
      return;
    }
    if (SectionItem* node = sectionItems[i].Get()) node->SetSectionId(*levels[i], lv, sectionType);
  }
}

}  // namespace siege::shell
