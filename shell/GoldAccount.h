#pragma once

namespace siege::shell {

// Where the shell's dialogs credit gold: the home frame's gold change, which
// passes the currency manager with a reason code. Until the economy
// registers its account, a stand-in logs the grant and credits nothing.
class GoldAccount {
 public:
  // Reason codes of the currency manager used here.
  static constexpr int 通用资源补充弹窗 = 7;

  virtual ~GoldAccount() = default;
  virtual void OnChangeGold(int amount, int reason) = 0;

  // The registered account, or the logging stand-in.
  static GoldAccount& Current();
  // Not owned; nullptr goes back to the stand-in.
  static void SetCurrent(GoldAccount* account);
};

// Stand-in until the economy is wired: logs "金币未入账：" with the amount and reason.
class UnwiredGoldAccount : public GoldAccount {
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
