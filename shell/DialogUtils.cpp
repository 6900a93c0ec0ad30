/*
 * Fetches named popups from the view manager, fills them and shows them, handing the popup back so
 * the caller can adjust it further. The text and hero-property popups first make sure the shell's
 * own layouts are registered. The two result popups also need a view component inside the layout,
 * which receives the old and new levels. A popup that cannot be fetched or lacks its view gives
 * nullptr, and then no callback is attached.
 */
#include "shell/DialogUtils.h"

#include "engine/Log.h"
#include "engine/ui/ViewManager.h"
#include "progression/MilitaryManager.h"
#include "shell/DialogPopups.h"
#include "shell/HeroResultView.h"
#include "shell/MilitaryResultView.h"

namespace siege::shell {

engine::Popup* DialogUtils::ShowTextTips(const std::string& message, bool blockClick) {
  DialogPopups::EnsureRegistered();
  engine::Popup* tip = engine::ViewManager::Instance().Fetch(DialogPopups::TextTips);
  if (!tip) return nullptr;
  tip->SetLabels({message});
  tip->ResetSettings();  // it may still show, blocked by an earlier call
  // Applied after the reset, which would otherwise undo it. A call with blockClick false thus does
  // not inherit the block of an earlier call.
  if (blockClick) tip->Close() = engine::PopupCloseRules::None();
  tip->Show();
  tip->SetAutoHide(2);
  return tip;
}

engine::Popup* DialogUtils::ShowTextDialog(const std::string& title, const std::string& text,
                                           std::function<void()> onClose) {
  DialogPopups::EnsureRegistered();
  engine::Popup* dialog = engine::ViewManager::Instance().Fetch(DialogPopups::TextDialog);
  if (!dialog) return nullptr;
  dialog->SetLabels({title, text});
  if (onClose) dialog->OnHideFinished().AddListener(std::move(onClose));
  dialog->Show();
  return dialog;
}

engine::Popup* DialogUtils::ShowHeroPropertyDes() {
  DialogPopups::EnsureRegistered();
  return engine::ViewManager::Instance().Show(DialogPopups::HeroPropertyDes);
}

engine::Popup* DialogUtils::ShowHeroUpLevelOrUpgrade(int heroId, progression::HeroLevel oldLevel,
                                                     progression::HeroLevel newLevel,
                                                     std::function<void()> action) {
  // No registration happens here, unlike in the text popups: this layout must already be known to
  // the view manager, or the caller gets nullptr.
  engine::Popup* popup = engine::ViewManager::Instance().Fetch("武将觉醒突破结果弹窗");
  if (!popup) return nullptr;
  auto* view = popup->View<HeroResultView>();
  if (!view) {
    engine::Log::Error("武将觉醒突破结果弹窗 has no hero result view");
    return nullptr;
  }
  // The view takes the new level first, the reverse of this method's parameters. Both have the
  // same type, so a swap would compile unnoticed.
  view->SetData(heroId, newLevel, oldLevel);
  popup->Show();
  if (action) popup->OnHideFinished().AddListener(std::move(action));
  return popup;
}

engine::Popup* DialogUtils::ShowUpLevelOrUpgrade(progression::MilitaryKind kind,
                                                 progression::HeroLevel oldLevel,
                                                 progression::HeroLevel newLevel) {
  engine::Popup* popup = engine::ViewManager::Instance().Fetch("觉醒突破结果弹窗");
  if (!popup) return nullptr;
  auto* view = popup->View<MilitaryResultView>();
  if (!view) {
    engine::Log::Error("觉醒突破结果弹窗 has no military result view");
    return nullptr;
  }
  // The kind picks the setter, because one view serves both soldiers and buildings.
  if (progression::MilitaryManager::IsSoldier(kind))
    view->SetSoldier(kind, newLevel, oldLevel);
  else
    view->SetBuilding(kind, newLevel, oldLevel);
  popup->Show();
  return popup;
}

}  // namespace siege::shell
