#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace siege::engine {
class Button;
class Text;
}  // namespace siege::engine

namespace siege::campaign {

// A stored stamina value that is not a number.
class StaminaFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The stamina widget of the campaign page and the stored counter behind it:
// one point back every 300 s below 30 while a regeneration anchor is stored,
// 30 again the first time it is shown after a daily boundary, no upper clamp
// otherwise (ads and lost battles may raise it above 30).
class ExpeditionStaminaMgr : public engine::Component {
 public:
  static constexpr const char* StaminaRecord = "StaminaRecord";
  static constexpr const char* consumeRecord = "ExpeditionConsumeRecord";
  static constexpr const char* endTimeRecord = "endTimeRecord";
  static constexpr int maxStaminaNum = 30;
  static constexpr int constNum = 5;
  static constexpr int staminaCd = 300;
  static constexpr const char* kFull = "体力已满！";

  // The widget on show, or nullptr.
  static ExpeditionStaminaMgr* Instance();

  // The stored stamina; when nothing (or an empty text) is stored, the
  // maximum is stored first and returned. Throws StaminaFormatError, storing
  // nothing, when the stored text is not a whole number.
  static int OnGetStamina();
  // Stores num as decimal text, with no upper bound.
  static void SetStamina(int num);
  static bool IsFillStamina() { return OnGetStamina() >= maxStaminaNum; }

  engine::Handle<engine::Text> m_StaminaText, m_ClickTime;
  engine::Handle<engine::Button> m_AddStaminaBtn;
  int m_StaminaNum = 0;
  int64_t endTime = 0;
  // Set by the scene: what the add button opens below the cap, and a short tip.
  std::function<void()> showStaminaPopup;
  std::function<void(const std::string& text, float seconds)> showTip;

  // Reloads the value, resets after a daily boundary, resumes regeneration.
  void InitInfo();
  // Takes 5 for a level and starts the regeneration clock; below 5 nothing.
  void OnEnterExpedition();
  bool IsCanEnterSection() const { return m_StaminaNum > constNum - 1; }
  void OnAddStaminaAD();
  // One tick of the regeneration: catches up whole periods since the anchor.
  // False once it has nothing more to do (at the cap, or no anchor).
  bool Regenerate();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Reset();
  void RefreshText();
  engine::Routine TimeClick();
  engine::Routine timeclick;
  bool ticking_ = false;
  int addListener_ = -1;
};

}  // namespace siege::campaign
