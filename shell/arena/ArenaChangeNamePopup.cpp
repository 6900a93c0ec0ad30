/*
 * Builds the rename popup and carries a typed name through to the arena. ShowChangeNamePopup
 * registers the template on first use, Build lays out the widgets and hands them to the view, and
 * OnEnable prepares the field at each opening. A press on the confirm button goes to ChangeName,
 * where the manager refuses the name, stores it, or asks for an ad first. On the ad road the name
 * is stored in the purchase callback, which may run after the popup has gone.
 */
#include "shell/arena/ArenaChangeNamePopup.h"

#include <memory>
#include <string>

#include "arena/ArenaChangeNameManager.h"
#include "arena/ArenaManager.h"
#include "campaign/guide/GuideTrigger.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/ui/ViewManager.h"
#include "progression/IRewardCardService.h"
#include "shell/ShellUi.h"
#include "shell/arena/ArenaPanel.h"
#include "shell/heroes/ScreenKit.h"

namespace siege::shell {

namespace {

using arena::ArenaChangeNameManager;
using engine::Color;
using engine::GameObject;

constexpr float W = 900, H = 720;
// Names the card for BuyCard and is not drawn on the screen, so it must not be reworded along with
// the labels.
constexpr const char* kAdCard = "竞技场看广告改名字";

void Trigger(GameObject* o, campaign::GuideId id) {
  o->AddComponent<campaign::GuideTrigger>()->SetValue(static_cast<int>(id));
}

// The template's builder. It lays everything out within the 900 by 720 container and stores the
// field, the button and the ad icon in the view, whose methods work only through them.
void Build(engine::Popup& p) {
  GameObject* c = p.Container();
  c->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {W, H});
  ShellUi::AddImage(c, "BG", "panel", {0, 0, W, H})->raycastTarget = true;
  ShellUi::AddImage(c, "Ribbon", "ribbon", {120, -56, W - 240, 160});
  engine::Text* title = ShellUi::AddText(c, "Title", "修改名字", 58, {150, -44, W - 300, 120});
  title->bold = true;
  title->outline = Color::Rgb(0x7A2E12);
  engine::Handle<engine::Popup> popup(&p);
  ShellUi::AddButton(c, "CloseBtn", "icon_close", {W - 110, -30, 130, 130}, "", [popup] {
    if (popup) popup->Hide();
  });
  auto* view = c->AddComponent<ArenaChangeNameView>();
  screens::Label(c, "Hint", "与别人交战前，先取个响亮的名字吧！", 36, {40, 130, W - 80, 60},
                 engine::TextAnchor::MiddleCenter);

  GameObject* field = ShellUi::MakePanel(c, "inputField_Name", {80, 230, W - 160, 120});
  engine::Image* back = field->AddComponent<engine::Image>();
  back->color = Color::Rgb(0x2A1F3D);
  back->cornerRadius = 24;
  back->raycastTarget = true;
  auto* input = field->AddComponent<engine::InputField>();
  input->characterLimit = ArenaChangeNameManager::kMaxNameChars;
  input->textComponent = ShellUi::AddText(field, "Text", "", 46, {30, 0, W - 220, 120});
  // Typed markup must appear as plain characters and not style the name.
  input->textComponent->richText = false;
  input->placeholder = ShellUi::AddText(field, "Placeholder", "点击输入名字", 42, {30, 0, W - 220, 120},
                                        engine::TextAnchor::MiddleCenter, Color::Rgb(0x9A8CB0));
  Trigger(field, campaign::GuideId::竞技场_开始输入);
  view->inputField_Name = input;
  screens::Label(c, "Limit", "名字最多" + std::to_string(ArenaChangeNameManager::kMaxNameChars) + "个字", 30,
                 {80, 360, W - 160, 50}, engine::TextAnchor::MiddleCenter);

  engine::Handle<ArenaChangeNameView> self(view);
  // Centred in the panel: (900 − 420) / 2 = 240.
  engine::Button* confirm = ShellUi::AddButton(c, "button_ChangeName", "btn_yellow",
                                               {(W - 420) / 2, 470, 420, 150}, "确定修改", [self] {
                                                 if (self) self->ChangeName();
                                               });
  Trigger(confirm->GetGameObject(), campaign::GuideId::竞技场_名字修改);
  view->button_ChangeName = confirm;
  view->ADIcon =
      ShellUi::AddImage(confirm->GetGameObject(), "ADIcon", "shop_ad", {-20, -20, 80, 80})->GetGameObject();
}

}  // namespace

void ArenaChangeNameView::Register(engine::ViewManager& views) {
  engine::PopupTemplate t;
  // The confirm button decides for itself whether the popup goes (a refused name keeps it open).
  t.close = {false, false, true, false, true};
  t.build = Build;
  views.Register(ArenaChangeNameManager::PopupName, t);
}

ArenaChangeNameView* ArenaChangeNameView::ShowChangeNamePopup() {
  engine::ViewManager& views = engine::ViewManager::Instance();
  // The template is registered only if it is missing, so callers need no setup beforehand.
  if (!views.HasTemplate(ArenaChangeNameManager::PopupName)) Register(views);
  engine::Popup* popup = views.Fetch(ArenaChangeNameManager::PopupName);
  if (!popup) return nullptr;
  if (!popup->IsShowing()) popup->Show();
  return popup->View<ArenaChangeNameView>();
}

void ArenaChangeNameView::OnEnable() {
  engine::InputField* field = inputField_Name.Get();
  if (field) {
    // Each enable drops the listener of the one before, so reopening the popup does not report a
    // typed name twice, and a listener from the free change does not linger once that change is
    // used.
    field->onEndEdit.RemoveListener(endEditListener_);
    endEditListener_ = 0;
    // Only the free change tells the tutorial that a name was typed.
    if (ArenaChangeNameManager::IsFirstChangeName())
      endEditListener_ = field->onEndEdit.AddListener(
          [](const std::string& text) { ArenaChangeNameManager::FirstChangeGuideEvent(text); });
    field->SetText(arena::ArenaManager::GetPlayerName());
  }
  // The ad badge appears once the free change is gone, so the player sees the price before
  // pressing.
  screens::Show(ADIcon.Get(), !ArenaChangeNameManager::IsFirstChangeName());
}

void ArenaChangeNameView::OnDestroy() {
  if (engine::InputField* field = inputField_Name.Get()) field->onEndEdit.RemoveListener(endEditListener_);
}

void ArenaChangeNameView::Done() {
  if (auto* popup = GetGameObject()->GetComponentInParent<engine::Popup>()) popup->Hide();
  // The page shows the new name at once.
  if (ArenaPanel* page = ArenaPanel::Find()) page->Refresh();
}

void ArenaChangeNameView::ChangeName() {
  engine::InputField* field = inputField_Name.Get();
  // While a purchase is pending, further presses are ignored; each would otherwise start another
  // one.
  if (!field || buying_) return;
  const std::string typed = field->GetText();
  // The name is judged before any ad is offered, so a refused one costs the player nothing but a
  // tip, and the popup stays open for another try.
  const ArenaChangeNameManager::Result result = ArenaChangeNameManager::Confirm(typed);
  switch (result.outcome) {
    case ArenaChangeNameManager::Outcome::Refused:
      screens::Tip(result.tip, 1);
      return;
    case ArenaChangeNameManager::Outcome::Changed:
      Done();
      return;
    case ArenaChangeNameManager::Outcome::NeedsAd:
      break;
  }
  // Set before BuyCard, because a callback that ran within the call would clear the flag first and
  // a later set would lock the button.
  buying_ = true;
  engine::Handle<ArenaChangeNameView> self(this);
  // The purchase outlives the popup: a name watched for is stored even if the popup went meanwhile.
  progression::IRewardCardService::Current().BuyCard(kAdCard, [self, typed](bool ok) {
    // Cleared ahead of the result checks, so the player can try again after a failed ad or a
    // refused name.
    if (ArenaChangeNameView* view = self.Get()) view->buying_ = false;
    if (!ok) {
      screens::Tip(screens::kAdFailedText);
      return;
    }
    // The name is the copy taken at the press, so edits made in the field meanwhile do not count.
    // It can still be refused here, and then the popup stays as it is.
    const ArenaChangeNameManager::Result paid = ArenaChangeNameManager::ApplyPaidName(typed);
    if (paid.outcome != ArenaChangeNameManager::Outcome::Changed) {
      screens::Tip(paid.tip, 1);
      return;
    }
    // Done hides the popup and refreshes the page; with the view gone, only the page is left to
    // refresh, if it exists.
    if (ArenaChangeNameView* view = self.Get())
      view->Done();
    else if (ArenaPanel* page = ArenaPanel::Find())
      page->Refresh();
  });
}

}  // namespace siege::shell
