#pragma once

#include <functional>
#include <string>

namespace siege::engine {
class Popup;
}

namespace siege::shell {

// Shortcuts that fetch a named popup, fill it and show it. Each returns the
// shown popup, or nullptr when its template is not registered (logged).
struct DialogUtils {
  // "简单文字提示", hiding by itself 2 s after it shows; blockClick: no tap
  // and no back key closes it before then.
  static engine::Popup* ShowTextTips(const std::string& message, bool blockClick);
  // "TextDialogPopup"; onClose runs once the popup has finished hiding.
  static engine::Popup* ShowTextDialog(const std::string& title, const std::string& text,
                                       std::function<void()> onClose = {});
  static engine::Popup* ShowHeroPropertyDes();
};

}  // namespace siege::shell
