#include "shell/DialogUtils.h"

#include "engine/ui/ViewManager.h"
#include "shell/DialogPopups.h"

namespace siege::shell {

engine::Popup* DialogUtils::ShowTextTips(const std::string& message, bool blockClick) {
  DialogPopups::EnsureRegistered();
  engine::Popup* tip = engine::ViewManager::Instance().Fetch(DialogPopups::TextTips);
  if (!tip) return nullptr;
  tip->SetLabels({message});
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

}  // namespace siege::shell
