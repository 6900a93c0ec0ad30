#include "shell/GoldAccount.h"

#include <string>

#include "engine/Log.h"

namespace siege::shell {

namespace {
GoldAccount* g_account = nullptr;
}

GoldAccount& GoldAccount::Current() {
  static UnwiredGoldAccount standIn;
  return g_account ? *g_account : standIn;
}

void GoldAccount::SetCurrent(GoldAccount* account) { g_account = account; }

void UnwiredGoldAccount::OnChangeGold(int amount, int reason) {
  engine::Log::Warning("金币未入账：" + std::to_string(amount) + " (" + std::to_string(reason) + ")");
}

ScopedGoldAccount::ScopedGoldAccount(GoldAccount& account) : previous_(g_account) { g_account = &account; }
ScopedGoldAccount::~ScopedGoldAccount() { g_account = previous_; }

}  // namespace siege::shell
