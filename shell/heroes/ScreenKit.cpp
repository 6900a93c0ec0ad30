/*
 * Gives the screens a thin layer over popups, money, analytics, sound and widget building, so that
 * they share the same null checks and defaults. Payment splits a purchase in two: the caller fixes
 * currency and reason first, and the returned function takes the price later. The report helpers
 * turn a finished step into one analytics call, and the widget helpers adjust what ShellUi builds.
 */
#include "shell/heroes/ScreenKit.h"

#include "economy/PlayerAssetsManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/ui/ViewManager.h"
#include "hub/analytics/ReportManagers.h"
#include "progression/HeroConfig.h"
#include "progression/HeroProgress.h"
#include "progression/MilitaryManager.h"
#include "progression/MilitaryProgress.h"
#include "shell/DialogUtils.h"
#include "shell/ShellUi.h"
#include "shell/SoundControl.h"

namespace siege::shell::screens {

void Tip(const std::string& text, float seconds) {
  if (engine::Popup* tip = DialogUtils::ShowTextTips(text, false)) tip->SetAutoHide(seconds);
}

int Balance(economy::Currency currency) {
  return economy::PlayerAssetsManager::Instance().GetFinancial(currency);
}

std::function<bool(int)> Payment(economy::Currency currency, economy::MoneyMethods reason) {
  // Currency and reason are captured by value, so the function can be kept after this call
  // returns. The balance is read when it runs, not when it is made.
  return [currency, reason](int price) {
    auto& assets = economy::PlayerAssetsManager::Instance();
    // A balance of 80 refuses a price of 100 before anything is changed, while a balance of
    // exactly 100 goes on to pay.
    if (assets.GetFinancial(currency) < price) return false;
    // The price is passed as a negative change, and a negative result counts as a failed payment.
    return assets.ChangeFinancial(currency, -price, reason) >= 0;
  };
}

void ReportHeroStep(int heroId, const progression::HeroStep& step, bool isStar) {
  if (!step.Done()) return;
  const progression::HeroData* hero = progression::HeroConfig::GetHero(heroId);
  // A hero missing from the config is still reported, with an empty name.
  hub::UserInfoReportManager::UpdateHeroReport(heroId, isStar ? step.after.Grade : step.after.Level, isStar,
                                               hero ? hero->Name : "");
}

void ReportMilitaryStep(progression::MilitaryKind kind, const progression::MilitaryStep& step, bool isStar) {
  if (!step.Done()) return;
  hub::UserInfoReportManager::MilitaryUpdateReport(static_cast<int>(kind),
                                                   isStar ? step.after.Grade : step.after.Level, isStar,
                                                   progression::MilitaryManager::GetName(kind).value_or(""));
}

void PlaySound(const std::string& name) {
  if (SoundControl* sound = SoundControl::InstanceOrNull()) sound->PlayOneShot(name);
}

engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text, float size,
                    const engine::RectF& rect, engine::TextAnchor align, engine::Color color) {
  engine::Text* label = ShellUi::AddText(parent, name, text, size, rect, align, color);
  label->outline.reset();
  return label;
}

engine::Image* Plate(engine::GameObject* parent, const std::string& name, const engine::RectF& rect,
                     engine::Color color, float radius) {
  engine::Image* image = ShellUi::AddImage(parent, name, "", rect);
  image->color = color;
  image->cornerRadius = radius;
  return image;
}

engine::GameObject* Fill(engine::GameObject* parent, const std::string& name) {
  engine::GameObject* o = engine::GameObject::Create(name, parent);
  o->AddComponent<engine::RectTransform>()->Stretch();
  return o;
}

void Show(engine::GameObject* object, bool shown) {
  // The object's own flag is compared first, so a refresh that changes nothing makes no SetActive
  // call.
  if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

void SetButton(engine::Button* button, bool visible, bool interactable) {
  if (!button) return;
  Show(button->GetGameObject(), visible);
  // This is set for a hidden button too, so its state is already right when it is shown again.
  button->SetInteractable(interactable);
}

void SetButtonText(engine::Button* button, const std::string& text) {
  if (engine::Text* label = ShellUi::ButtonLabel(button)) label->text = text;
}

}  // namespace siege::shell::screens
