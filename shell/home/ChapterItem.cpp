/*
 * Ties the nodes of one map page to the levels of its chapter. InitChapterInfo has to run before
 * InitSeciton, because the level list is looked up by chapterId. InitSeciton can be repeated: it
 * collects the nodes afresh and binds them by position.
 */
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
  // Nodes past the chapter's levels are a data slip: hidden and left out, so
  // none is drawn without a level and the ones before keep theirs.
  if (sectionItems.size() > levels.size()) {
    engine::Log::Warning("chapter page " + std::to_string(chapterId) + " has " +
                         std::to_string(sectionItems.size()) + " nodes for " + std::to_string(levels.size()) +
                         " levels: the extra nodes are hidden");
    // With 12 nodes for 10 levels, the nodes at index 10 and 11 are switched off.
    for (size_t i = levels.size(); i < sectionItems.size(); ++i)
      if (SectionItem* node = sectionItems[i].Get()) node->GetGameObject()->SetActive(false);
    sectionItems.resize(levels.size());
  }
  // After the trim, i stays within levels. With fewer nodes than levels, the later levels simply
  // get no node.
  for (size_t i = 0; i < sectionItems.size(); ++i)
    if (SectionItem* node = sectionItems[i].Get()) node->SetSectionId(*levels[i], lv, sectionType);
}

}  // namespace siege::shell
