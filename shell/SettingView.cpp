#include "shell/SettingView.h"

#include "core/ValueControl.h"
#include "engine/Application.h"
#include "shell/DialogUtils.h"

namespace siege::shell {

void SettingView::Start() {
  if (engine::Text* t = 版本号.Get()) t->text = "v" + engine::Application::Version();
  if (engine::Text* t = 内测QQ群.Get()) t->text = std::string("内测QQ群: ") + qq;
  if (engine::Toggle* t = 音乐.Get()) {
    t->SetIsOnWithoutNotify(core::ValueControl::SettingsIsPlayBGM());
    t->onValueChanged.AddListener([this](bool on) { SetMusic(on); });
  }
  if (engine::Toggle* t = 音效.Get()) {
    t->SetIsOnWithoutNotify(core::ValueControl::SettingsIsPlaySound());
    t->onValueChanged.AddListener([this](bool on) { SetSound(on); });
  }
  if (engine::Toggle* t = 震动.Get()) t->onValueChanged.AddListener([this](bool on) { SetVibrate(on); });
}

void SettingView::复制() {
  if (engine::Application* app = engine::Application::CurrentOrNull()) app->SetClipboardText(qq);
  DialogUtils::ShowTextTips("已复制", false);
}

void SettingView::SetMusic(bool on) { core::ValueControl::SetSettingsIsPlayBGM(on); }

void SettingView::SetSound(bool on) { core::ValueControl::SetSettingsIsPlaySound(on); }

}  // namespace siege::shell
