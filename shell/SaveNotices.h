#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/Component.h"

namespace siege::engine {
class Engine;
class Popup;
class RetryingSettingsStore;
class SecureProgress;
}  // namespace siege::engine

namespace siege::shell {

// Tells the player when the saved game lets them down. A save the disk
// refused shows a tip (and one more once the saves go through again); a
// start whose saved progress could not be opened shows a dialog on the home
// frame saying where the save is kept. The encrypted progress is written
// again only once that dialog is closed.
class SaveNotices : public engine::Component {
 public:
  static constexpr const char* kSaveFailed = "进度未能保存，将在下次保存时重试";
  static constexpr const char* kSavedAgain = "进度已保存";
  static constexpr const char* kProgressNotSaved = "本次游戏的关卡进度无法保存";
  static constexpr float kTipSeconds = 4;
  static constexpr const char* kStartTitle = "存档无法打开";

  // A kept object watching the store; the progress (may be null) and the new
  // name of a settings file moved aside at start give the start dialog.
  static SaveNotices* Install(engine::Engine& engine, const engine::RetryingSettingsStore& store,
                              engine::SecureProgress* progress = nullptr,
                              std::optional<std::filesystem::path> movedStore = std::nullopt);
  static SaveNotices* Instance();

  // The start dialog's text, or nullopt when there is nothing to tell.
  static std::optional<std::string> StartText(const engine::SecureProgress* progress,
                                              const std::optional<std::filesystem::path>& movedStore);
  // The start dialog is waiting for the home frame, or showing.
  bool StartNoticePending() const { return startPending_; }

  void Update() override;
  void OnDestroy() override;

 private:
  void ShowStartNotice();

  const engine::RetryingSettingsStore* store_ = nullptr;
  engine::SecureProgress* progress_ = nullptr;
  std::optional<std::string> startText_;
  bool startPending_ = false, startShown_ = false;
  uint64_t failuresSeen_ = 0;
  bool failing_ = false;
};

}  // namespace siege::shell
