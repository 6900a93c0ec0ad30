#pragma once

#include <functional>
#include <string>

#include "progression/HeroLevel.h"
#include "progression/MilitaryKind.h"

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
  // "武将觉醒突破结果弹窗": its HeroResultView gets (heroId, newLevel, oldLevel);
  // action runs once it has finished hiding. A layout without the view is
  // logged and not shown.
  static engine::Popup* ShowHeroUpLevelOrUpgrade(int heroId, progression::HeroLevel oldLevel,
                                                 progression::HeroLevel newLevel,
                                                 std::function<void()> action = {});
  // "觉醒突破结果弹窗": its MilitaryResultView gets SetSoldier for the two
  // soldier kinds and SetBuilding for the others.
  static engine::Popup* ShowUpLevelOrUpgrade(progression::MilitaryKind kind, progression::HeroLevel oldLevel,
                                             progression::HeroLevel newLevel);
};

}  // namespace siege::shell
