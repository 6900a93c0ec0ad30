/*
 * Shows a list of rewards in a popup that is registered by name and built on demand. Show makes
 * sure a template exists, fetches the popup, fills the reward list inside it and arranges the
 * closing event. If the name already belongs to a popup without such a list, the economy's own
 * claim popup takes over.
 */
#include "battle/result/ResultRewardPopup.h"

#include "battle/result/ResultRewardList.h"
#include "battle/result/ResultUi.h"
#include "core/EventName.h"
#include "economy/rewards/BonusUtils.h"
#include "engine/EventBus.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/ViewManager.h"

namespace siege::battle {

namespace {

// Runs as the template's build step, so it places fixed widgets only. The ResultRewardList added
// here is what Show later looks up with View, and it is filled there.
void Build(engine::Popup& popup) {
  engine::GameObject* box = popup.Container();
  if (auto* rt = box->GetComponent<engine::RectTransform>()) rt->Place({0.5f, 0.5f}, {0, 0}, {900, 720});
  ResultUi::AddImage(box, "Panel", "panel", {0, 0, 900, 720});
  ResultUi::AddImage(box, "TitleRibbon", "ribbon", {90, -40, 720, 150});
  engine::Text* title = ResultUi::AddText(box, "Title", ResultRewardPopup::Title, 64, {90, -30, 720, 120},
                                          engine::TextAnchor::MiddleCenter, ResultUi::kGold);
  title->bold = true;
  ResultUi::MakePanel(box, "Rewards", {50, 190, 800, 260})->AddComponent<ResultRewardList>();
  ResultUi::AddButton(box, "Confirm", "btn_green", {250, 520, 400, 140}, "确定", nullptr);
}

}  // namespace

engine::Popup* ResultRewardPopup::Show(const std::vector<economy::BonusResult>& rewards) {
  engine::ViewManager& views = engine::ViewManager::Instance();
  // An existing template under this name is kept, which is why the fetched popup may turn out to
  // have no ResultRewardList.
  if (!views.HasTemplate(Name)) {
    engine::PopupTemplate t;
    t.build = Build;
    t.close.onOverlay = false;  // the confirm button closes it
    views.Register(Name, std::move(t));
  }
  engine::Popup* popup = views.Fetch(Name);
  if (popup == nullptr) return nullptr;
  auto* list = popup->View<ResultRewardList>();
  if (list == nullptr) {
    // The economy's reward popup is registered: the rewards were credited, it only shows them.
    popup = economy::BonusUtils::GetRewardClaim(rewards, economy::MoneyMethods::结算, true);
    if (popup) popup->Show();
    return popup;
  }
  list->SetData(rewards);
  popup->Show();
  // Listeners of the reward popup learn what it showed once it has gone.
  popup->OnHideFinished().AddListener([rewards] {
    engine::EventBus::Current().Raise<std::vector<economy::BonusResult>>(
        core::EventName::event_rewardPopupClose, rewards);
  });
  return popup;
}

}  // namespace siege::battle
