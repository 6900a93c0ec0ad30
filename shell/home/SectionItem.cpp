/*
 * Draws one level node from the data and progress number handed to SetSectionId. Start calls
 * InitSection, which compares sectionId with gamelv: equal is the current level, lower is cleared.
 * Locking is decided apart in IsLocked, since branch levels depend on main progress.
 */
#include "shell/home/SectionItem.h"

#include "battle/data/SectionData.h"
#include "core/ColorStringUtils.h"
#include "core/ValueControl.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"

namespace siege::shell {

namespace {

void Show(const engine::ObjectRef& o, bool show) {
  if (engine::GameObject* g = o.Get()) g->SetActive(show);
}

void Grey(const engine::Handle<engine::Image>& image, bool grey) {
  if (engine::Image* i = image.Get()) i->grey = grey;
}

}  // namespace

// Remembers the built scale before the first draw, so that InitSection works from it and repeated
// draws do not enlarge the node further.
void SectionItem::Awake() {
  if (auto* rt = GetComponent<engine::RectTransform>()) scale = rt->localScale;
}

// Only stores the values, so call it before Start or follow it with InitSection. The level record
// is kept by pointer and must outlive the node.
void SectionItem::SetSectionId(const battle::SectionData& data, int lv, battle::SectionType ty) {
  sectionData = &data;
  sectionId = data.levelid;
  gamelv = lv;
  sectionType = ty;
}

bool SectionItem::IsLocked() const {
  // Branch level N opens once main level 5 × N is cleared, as the branch popup's play button says.
  if (sectionType == battle::SectionType::Branch)
    return core::ValueControl::GameLevel() <= core::ValueControl::BranchLevelRatio * sectionId;
  return sectionId > gamelv;
}

void SectionItem::InitSection() {
  const battle::SectionData* d = sectionData;
  if (d == nullptr) {
    engine::Log::Error("SectionItem " + Name() + " was drawn without a level");
    return;
  }
  const bool current = sectionId == gamelv;
  // Dividing by 0.8 enlarges the current node: a scale of 1 becomes 1.25. The other nodes are set
  // back to their built scale.
  if (auto* rt = GetComponent<engine::RectTransform>())
    rt->localScale = current ? engine::Vec2{scale.x / 0.8f, scale.y / 0.8f} : scale;
  Show(currentSection, current);
  Show(fight, current);

  // On a branch page a node can be current and locked at once, because gamelv is branch progress
  // while the lock looks at the main level.
  const bool locked = IsLocked();
  Grey(icon, locked);
  Grey(title, locked);

  Show(标题, !d->EnemyHeros.empty());
  const bool reward = d->prefab_type == battle::SectionKind::Reward;
  // At most one of the two chests shows: closed up to and including the current level, opened once
  // the level is cleared.
  Show(box, reward && sectionId >= gamelv);
  Show(boxOpened, reward && sectionId < gamelv);

  if (engine::Text* t = 英雄.Get())
    t->text = sectionType == battle::SectionType::Branch ? d->chaptername
                                                         : "第" + std::to_string(d->levelid) + "关";
  if (engine::Text* t = 阵营.Get()) t->text = "";
  // The first enemy hero supplies the portrait. If no sprite is found, the image keeps the one it
  // has.
  if (!d->EnemyHeros.empty())
    if (engine::Image* portrait = heroIcon.Get())
      if (auto sprite = economy::PlayerAssetsManager::Instance().GetHeroIcon(d->EnemyHeros.front().HeroId,
                                                                             economy::HeroIconType::Round))
        portrait->sprite = *sprite;
  Show(已通关, sectionId < gamelv);

  if (engine::Text* hint = 解锁提示.Get()) {
    // (1, 0.26, 0.26) in the colour markup is FF4242.
    const std::string level = std::to_string(core::ValueControl::BranchLevelRatio * sectionId) + "关";
    hint->text = locked ? "通过" + core::ColorStringUtils::GetColorString(level, "FF4242") + "解锁" : "";
  }
}

}  // namespace siege::shell
