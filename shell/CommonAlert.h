#pragma once

#include <functional>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Text.h"

namespace siege::shell {

// The free-gold offer: watch a rewarded ad for the card "看广告获取金币" and
// get the offered gold. The offer grows by 500 with every ad watched.
class CommonAlert : public engine::Component {
 public:
  static constexpr const char* Card = "看广告获取金币";
  static constexpr int kGoldStep = 500;

  engine::Handle<engine::Text> TittleText, GoldValText;
  engine::Handle<engine::Button> getNowBtn, exitBtn;

  // The gold the dialog offers now.
  static int OfferedGold();
  // The dialog's layout: "BG/GetNowBtn" and "BG/ExitBtn" under a panel.
  static engine::GameObject* Build(engine::GameObject* parent);

  void GetGoldAd();
  void Close();
  static void AddListener(engine::Button* button, std::function<void()> action);
  bool IsBuying() const { return buying_; }

  void Start() override;

 private:
  engine::Routine GetNow();
  bool buying_ = false;
};

}  // namespace siege::shell
