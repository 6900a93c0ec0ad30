/*
 * Routes gold changes to a replaceable account held in one process-wide pointer, falling back to
 * the currency manager when it is null.
 */
#include "shell/GoldAccount.h"

#include "economy/MoneyMethods.h"
#include "economy/PlayerAssetsManager.h"

namespace siege::shell {

namespace {
GoldAccount* g_account = nullptr;
}

GoldAccount& GoldAccount::Current() {
  static CurrencyGoldAccount currencies;
  return g_account ? *g_account : currencies;
}

void GoldAccount::SetCurrent(GoldAccount* account) { g_account = account; }

void CurrencyGoldAccount::OnChangeGold(int amount, int reason) {
  economy::PlayerAssetsManager::Instance().ChangeFinancial(economy::Currency::Gold, amount,
                                                           static_cast<economy::MoneyMethods>(reason));
}

// Scopes may nest, but must end in reverse order, since each restores the pointer it found when it
// began.
ScopedGoldAccount::ScopedGoldAccount(GoldAccount& account) : previous_(g_account) { g_account = &account; }
ScopedGoldAccount::~ScopedGoldAccount() { g_account = previous_; }

}  // namespace siege::shell
