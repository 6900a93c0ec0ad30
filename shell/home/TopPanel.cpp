/*
 * Shows or hides the gold and diamond displays and forwards the shop shortcut to the home frame's
 * tab group.
 */
#include "shell/home/TopPanel.h"

#include <algorithm>

#include "economy/CurrencyDisplay.h"
#include "engine/GameObject.h"
#include "shell/home/MergeUI.h"
#include "shell/home/TabGroup.h"

namespace siege::shell {

void TopPanel::Start() { SetShownCurrency({economy::Currency::Gold, economy::Currency::Diamond}); }

// An empty list hides both displays. Duplicates change nothing, and a currency without a display
// here is ignored.
void TopPanel::SetShownCurrency(const std::vector<economy::Currency>& currency) {
  auto show = [&](const engine::Handle<economy::CurrencyDisplay>& display, economy::Currency c) {
    if (economy::CurrencyDisplay* d = display.Get())
      d->GetGameObject()->SetActive(std::find(currency.begin(), currency.end(), c) != currency.end());
  };
  show(gold, economy::Currency::Gold);
  show(diamond, economy::Currency::Diamond);
}

// Does nothing without a home frame or tab group. SelectTab still applies its own check, so a
// covered shop tab stays closed.
void TopPanel::OnMoveToShop() {
  if (MergeUI* frame = MergeUI::GetInstance())
    if (TabGroup* tabs = frame->tab.Get()) tabs->SelectTab(MainTabs::Shop);
}

}  // namespace siege::shell
