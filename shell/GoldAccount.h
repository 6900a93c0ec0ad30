#pragma once

namespace siege::shell {

// Where the shell's dialogs credit gold: by default the currency manager,
// with the reason code; tests register their own account.
class GoldAccount {
 public:
  // Reason codes of the currency manager used here.
  static constexpr int 通用资源补充弹窗 = 7;

  virtual ~GoldAccount() = default;
  virtual void OnChangeGold(int amount, int reason) = 0;

  // The registered account, or the currency manager's.
  static GoldAccount& Current();
  // Not owned; nullptr goes back to the currency manager's.
  static void SetCurrent(GoldAccount* account);
};

// Credits through `PlayerAssetsManager::ChangeFinancial`; a refused change
// (it would go below zero) is logged there.
class CurrencyGoldAccount : public GoldAccount {
 public:
  void OnChangeGold(int amount, int reason) override;
};

// Registers an account for its lifetime (tests).
class ScopedGoldAccount {
 public:
  explicit ScopedGoldAccount(GoldAccount& account);
  ~ScopedGoldAccount();
  ScopedGoldAccount(const ScopedGoldAccount&) = delete;
  ScopedGoldAccount& operator=(const ScopedGoldAccount&) = delete;

 private:
  GoldAccount* previous_;
};

}  // namespace siege::shell
