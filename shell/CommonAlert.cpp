/*
 * Builds the free-gold dialog and runs its purchase. Build lays out the object tree, Start finds
 * the two buttons by path and wires them, and a tap on the green one leads through GetGoldAd to
 * the GetNow routine, which buys the ad card and polls until the purchase is settled. The payout
 * sits in the purchase callback, so gold and ad count change only on success.
 */
#include "shell/CommonAlert.h"

#include "core/ValueControl.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "progression/IRewardCardService.h"
#include "shell/DialogAlert.h"
#include "shell/GoldAccount.h"
#include "shell/ShellUi.h"

namespace siege::shell {

// With no ads counted the offer is (0 + 1) * 500 = 500; with 3 counted it is 2000.
int CommonAlert::OfferedGold() {
  // The stored count starts at 0, which would make the first ad worth nothing;
  // the offer counts the ad about to be watched.
  return (core::ValueControl::BuyFreeGoldCount() + 1) * kGoldStep;
}

engine::GameObject* CommonAlert::Build(engine::GameObject* parent) {
  using engine::Color;
  engine::GameObject* root = engine::GameObject::Create("CommonAlert", parent);
  root->AddComponent<engine::RectTransform>()->Stretch();
  // X = (1080 - 880) / 2 = 100 centres the panel on a 1080-wide layout.
  constexpr float W = 880, H = 900, X = (1080 - W) / 2, Y = 470;
  engine::GameObject* bg = ShellUi::MakePanel(root, "BG", {X, Y, W, H});
  auto* panel = bg->AddComponent<engine::Image>();
  panel->sprite = "panel";
  ShellUi::AddImage(bg, "Ribbon", "ribbon", {110, -56, W - 220, 160});
  engine::Text* title = ShellUi::AddText(bg, "Title", "免费金币", 56, {140, -44, W - 280, 120});
  title->bold = true;
  title->outline = Color::Rgb(0x7A2E12);
  engine::Image* glow = ShellUi::AddImage(bg, "Glow", "", {W / 2 - 190, 150, 380, 380});
  glow->color = Color::Rgb(0xFFE27A, 120);
  glow->cornerRadius = 190;
  ShellUi::AddImage(bg, "Coin", "icon_gold", {W / 2 - 140, 190, 280, 280});
  engine::Text* value = ShellUi::AddText(bg, "GoldVal", "", 72, {100, 500, W - 200, 110});
  value->bold = true;
  value->color = Color::Rgb(0xFFD23F);
  value->outline = Color::Rgb(0x6B3A00);
  value->outlineWidth = 6;
  engine::Text* hint = ShellUi::AddText(bg, "Hint", "观看广告即可领取", 38, {100, 612, W - 200, 60},
                                        engine::TextAnchor::MiddleCenter, Color::Rgb(0x6A5238));
  hint->outline.reset();
  // The buttons get no action here: Start looks them up by these names, so a rename must be made
  // in both places.
  ShellUi::AddButton(bg, "GetNowBtn", "btn_green", {(W - 460) / 2, 700, 460, 150}, "免费领取", {});
  ShellUi::AddButton(bg, "ExitBtn", "icon_close", {W - 110, -30, 130, 130}, "", {});
  auto* alert = root->AddComponent<CommonAlert>();
  alert->TittleText = title;
  alert->GoldValText = value;
  return root;
}

void CommonAlert::AddListener(engine::Button* button, std::function<void()> action) {
  if (button && action) button->onClick.AddListener(std::move(action));
}

void CommonAlert::Start() {
  engine::GameObject* self = GetGameObject();
  if (engine::GameObject* b = self->Find("BG/GetNowBtn")) getNowBtn = b->GetComponent<engine::Button>();
  if (engine::GameObject* b = self->Find("BG/ExitBtn")) exitBtn = b->GetComponent<engine::Button>();
  // The listeners hold a handle instead of a bare this, so a click that arrives after the dialog
  // is gone does nothing.
  engine::Handle<CommonAlert> h(this);
  AddListener(exitBtn.Get(), [h] {
    if (h) h->Close();
  });
  AddListener(getNowBtn.Get(), [h] {
    if (h) h->GetGoldAd();
  });
  if (engine::Text* t = GoldValText.Get()) t->text = std::to_string(OfferedGold());
}

void CommonAlert::GetGoldAd() {
  // One ad at a time: a second tap while the first is on would buy twice.
  if (buying_) return;
  StartRoutine(GetNow());
}

engine::Routine CommonAlert::GetNow() {
  buying_ = true;
  // Granted when the ad ends, even if the dialog was closed meanwhile: the
  // player watched for the offer shown.
  const int offered = OfferedGold();
  engine::Handle<CommonAlert> self(this);
  // The callback copies the amount and a handle, so the payout needs nothing from the dialog; only
  // the last step checks that it still exists.
  auto purchase = progression::IRewardCardService::Current().BuyCard(Card, [offered, self](bool ok) {
    if (!ok) return;
    GoldAccount::Current().OnChangeGold(offered, GoldAccount::通用资源补充弹窗);
    core::ValueControl::SetBuyFreeGoldCount(core::ValueControl::BuyFreeGoldCount() + 1);
    if (CommonAlert* alert = self.Get()) alert->Close();
  });
  while (purchase->Poll() == progression::BuyResult::Waiting) co_await engine::NextFrame();
  // Reached whatever the result was, so the player can try again after a failed ad.
  buying_ = false;
}

void CommonAlert::Close() {
  // A host plays the shrink animation and fades its dimmer; without one the dialog is destroyed
  // directly.
  if (DialogAlert* host = DialogAlert::Instance())
    host->Close(GetGameObject(), true);
  else
    GetEngine().Destroy(GetGameObject());
}

}  // namespace siege::shell
