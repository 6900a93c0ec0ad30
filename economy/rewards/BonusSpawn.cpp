/*
 * Lets the cells of a bonus list fly out one after another and lets the player cut that short.
 * Enabling the trigger starts PopAll, which releases a cell per gap; SkipAnimation raises
 * skipped_, which PopAll checks after each wait, and settles the list at once. BonusSpawnSkip
 * shows its button while cells remain, and the last class picks chest pictures by card title.
 */
#include "economy/rewards/BonusSpawn.h"

#include "economy/rewards/GameBonusListView.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace siege::economy {

void BonusSpawnTrigger::Awake() { open_ = autoOpen; }

void BonusSpawnTrigger::OnEnable() {
  open_ = false;
  skipped_ = false;
  GameBonusListView* list = listView.Get();
  if (list && list->Peek()) GetEngine().Host().StartRoutine(PopAll());
  // Switches itself off again so that the next enabling starts a new round.
  SetEnabled(false);
}

engine::Routine BonusSpawnTrigger::PopAll() {
  // Runs on the engine's host: the trigger disables itself, which would stop its own routines.
  engine::Handle<BonusSpawnTrigger> self(this);
  engine::Handle<GameBonusListView> list = listView;
  while (self && list && list->Peek() && !self->skipped_) {
    engine::Vec2 from{};
    auto* listRect = list->container ? list->container->GetComponent<engine::RectTransform>() : nullptr;
    auto* mouth = self->spawnPosition ? self->spawnPosition->GetComponent<engine::RectTransform>() : nullptr;
    // Offset from the list's centre to the mouth's: a mouth at (0, -200) and a list at (0, 100)
    // give (0, -300). It stays zero if either rectangle is missing.
    if (listRect && mouth) from = mouth->CanvasBounds().Center() - listRect->CanvasBounds().Center();
    // Started, not awaited, so the gap alone sets the pace and flights may overlap.
    list->StartRoutine(list->Pop(from));
    co_await engine::WaitGameSeconds(kSpawnGap);
    if (!self || self->skipped_) co_return;
    if (self->playSound) self->playSound(OpenSound);
  }
}

void BonusSpawnTrigger::SkipAnimation() {
  // Set before the list is touched, so PopAll ends at its next check, without another sound.
  skipped_ = true;
  if (GameBonusListView* list = listView.Get()) {
    // Those already out land too, so the skip leaves every cell in its place.
    list->CompleteFlights();
    while (list->Peek()) list->PopNow();
  }
}

void BonusSpawnSkip::Start() {
  startedAt_ = GetEngine().Time().Time();
  if (engine::Button* b = skipMaskButton.Get()) {
    engine::Handle<BonusSpawnSkip> self(this);
    b->onClick.AddListener([self] {
      if (BonusSpawnSkip* s = self.Get()) s->OnSkipClicked();
    });
  }
  // Sets the button's state now rather than at the next update.
  Update();
}

void BonusSpawnSkip::Update() {
  GameBonusListView* list = bonusListView.Get();
  // True while cells are still to come; without a list the button is hidden.
  const bool hidden = list && !list->AllPopped();
  if (engine::Button* b = skipMaskButton.Get())
    if (b->GetGameObject()->ActiveSelf() != hidden) b->GetGameObject()->SetActive(hidden);
}

void BonusSpawnSkip::OnSkipClicked() {
  // Ignores clicks in the first minDuration seconds after Start.
  if (GetEngine().Time().Time() - startedAt_ < minDuration) return;
  if (BonusSpawnTrigger* t = trigger.Get()) t->SkipAnimation();
}

void 宝箱图片设置::SetCard(const std::string& cardTitle) {
  const std::string* closed = nullptr;
  const std::string* open = nullptr;
  if (cardTitle == 黄金宝箱) {
    closed = &普通关闭;
    open = &普通开启;
  } else if (cardTitle == 神奇宝箱) {
    closed = &高级关闭;
    open = &高级开启;
  } else {
    // Other titles leave both pictures as they are.
    return;
  }
  if (engine::Image* i = 关闭.Get()) i->sprite = *closed;
  if (engine::Image* i = 开启.Get()) i->sprite = *open;
}

}  // namespace siege::economy
