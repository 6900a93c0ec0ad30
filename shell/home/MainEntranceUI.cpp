/*
 * Runs three moving parts of the home screen: page slides, the cloud fade and the play button's
 * background. A tab selection event reaches OnSelectionChanged, which shows one page tween, hides
 * the other and tells the home frame whether a page covers it. The cloud waits for its event and
 * runs its fade as a routine that can be restarted midway. Callbacks hold handles instead of raw
 * pointers, so they do nothing once their component is gone.
 */
#include "shell/home/MainEntranceUI.h"

#include "core/EventName.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/TweenManager.h"
#include "shell/UIPageChangeTween.h"
#include "shell/UiTweens.h"
#include "shell/home/MergeUI.h"
#include "shell/home/TabGroup.h"
#include "shell/home/TopPanel.h"

namespace siege::shell {

void MainEntranceUI::Start() {
  TabGroup* group = tabGroup.Get();
  if (!group) return;
  engine::Handle<MainEntranceUI> self(this);
  listener_ = group->OnTabSelectionEvent.AddListener([self](TabButton* previous, TabButton* now) {
    if (MainEntranceUI* ui = self.Get()) ui->OnSelectionChanged(previous, now);
  });
}

UIPageChangeTween* MainEntranceUI::GetTweenByType(MainTabs tab) const {
  switch (tab) {
    case MainTabs::Shop:
      return shopTween.Get();
    case MainTabs::Hero:
      return heroTween.Get();
    case MainTabs::Military:
      return militaryTween.Get();
    case MainTabs::Arena:
      return arenaTween.Get();
    // The camp tab has no case of its own and gets its tween here.
    default:
      return mainTween.Get();
  }
}

// Both buttons are dereferenced unchecked, so neither may be null. Direction comes from comparing
// the enum values, so MainTabs has to number the tabs in their left-to-right order.
void MainEntranceUI::OnSelectionChanged(TabButton* previous, TabButton* now) {
  if (TopPanel* bar = topPanel.Get())
    bar->SetShownCurrency({economy::Currency::Gold, economy::Currency::Diamond});
  const bool rightwards = static_cast<int>(now->tab) > static_cast<int>(previous->tab);
  using Direction = UIPageChangeTween::Direction;
  if (UIPageChangeTween* in = GetTweenByType(now->tab))
    in->ShowBehavior(rightwards ? Direction::Right : Direction::Left);
  if (UIPageChangeTween* out = GetTweenByType(previous->tab))
    out->HideBehavior(rightwards ? Direction::Left : Direction::Right);
  if (MergeUI* frame = MergeUI::GetInstance()) frame->isOpenTwoUI = now->tab != MainTabs::Camp;
}

void CloudTransition::Awake() {
  engine::Handle<CloudTransition> self(this);
  sub_ = GetEngine().Events().AddListener(core::EventName::云特效播放, [self] {
    if (CloudTransition* c = self.Get()) c->云特效播放();
  });
}

void CloudTransition::OnDestroy() { sub_.Reset(); }

void CloudTransition::云特效播放() {
  engine::CanvasGroup* group = view.Get();
  if (!group) return;
  ++plays_;
  group->GetGameObject()->SetActive(true);
  // A second play during a running one must stop the old routine first, or its pending fade-out
  // and SetActive(false) would cut the new play short.
  if (running_.IsRunning()) StopRoutine(running_);
  running_ = StartRoutine(Play());
}

// Fades in over 0.35 s, holds until 0.5 s, fades out and switches the object off at 1.0 s.
// PanelMain swaps the chapter 0.4 s after raising the event, while the cloud is fully opaque. The
// view is fetched again after each wait because it may have been destroyed meanwhile.
engine::Routine CloudTransition::Play() {
  engine::CanvasGroup* group = view.Get();
  if (!group) co_return;
  // Ends a fade left over from a stopped play, which would otherwise work against the new one on
  // the same alpha.
  engine::TweenManager::Default().Kill(group);
  UiTweens::GroupAlpha(group, 1, kInSeconds);
  co_await engine::WaitGameSeconds(kInSeconds + kHoldSeconds);
  if ((group = view.Get())) UiTweens::GroupAlpha(group, 0, kOutSeconds);
  co_await engine::WaitGameSeconds(kOutSeconds);
  if ((group = view.Get())) group->GetGameObject()->SetActive(false);
}

void StartWarButton::SetSpeedUp(bool value) {
  if (value == _speedUp) return;
  _speedUp = value;
  if (auto* image = GetComponent<engine::Image>()) image->sprite = value ? speedUpBg : normalBg;
}

}  // namespace siege::shell
