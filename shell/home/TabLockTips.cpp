#include "shell/home/TabLockTips.h"

#include "campaign/guide/GuideTrigger.h"
#include "core/ValueControl.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "shell/home/RedDotView.h"
#include "shell/home/TabGroup.h"

namespace siege::shell {

void TabLockTips::Awake() {
  if (auto* button = GetComponent<TabButton>()) tab = button->tab;
  if (tab == MainTabs::Arena) unlocklevel = core::ValueControl::LevelUnlockArena;
  if (tab == MainTabs::Military) unlocklevel = core::ValueControl::MilitaryUnLock;
  if (engine::Text* t = tipsText.Get()) t->text = core::ValueControl::UnlockCoverText(unlocklevel);
  Update();
}

bool TabLockTips::IsLevelLocked() const { return !core::ValueControl::IsUnlocked(unlocklevel); }

bool TabLockTips::IsCovered() const { return !hasPage || IsLevelLocked(); }

void TabLockTips::Update() {
  const bool covered = IsCovered();
  if (engine::GameObject* cover = tips.Get()) cover->SetActive(covered);
  // A tutorial step cannot lead through a cover: it waits until the tab opens
  // (and is switched back on only then; a step that showed leaves its trigger off).
  if (covered || triggersOff_) {
    for (auto* trigger : GetGameObject()->GetComponents<campaign::GuideTrigger>())
      trigger->SetEnabled(!covered);
    triggersOff_ = covered;
  }
  // Nothing can be done behind a cover: its badge stays dark.
  if (auto* badge = GetComponent<RedDotView>()) {
    badge->SetEnabled(!covered);
    if (engine::GameObject* dot = badge->dotObj.Get(); dot && covered) dot->SetActive(false);
  }
  // Without a page the cover is a plain lock; the level note is only for a feature still to come.
  if (engine::Text* t = tipsText.Get()) t->GetGameObject()->SetActive(IsLevelLocked());
}

}  // namespace siege::shell
