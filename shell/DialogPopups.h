#pragma once

namespace siege::engine {
class Engine;
class ViewManager;
}  // namespace siege::engine

namespace siege::shell {

// The layouts of the shell's dialogs: the named popups of the view manager
// and the dialog templates the dialog host instantiates by path.
struct DialogPopups {
  static constexpr const char* TextTips = "简单文字提示";       // label 0: the message
  static constexpr const char* TextDialog = "TextDialogPopup";  // label 0: title, 1: text
  static constexpr const char* HeroPropertyDes = "武将属性解释";
  static constexpr const char* Settings = "设置弹窗";
  static constexpr const char* CommonAlertPath = "UI/Common/Prefabs/CommonAlert";

  static void Register(engine::ViewManager& views);
  // The ad-loading overlay and the free-gold dialog.
  static void RegisterTemplates(engine::Engine& engine);
  // Registers on the current engine what is not registered yet.
  static void EnsureRegistered();
};

}  // namespace siege::shell
