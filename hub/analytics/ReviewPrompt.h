#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/InputField.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "hub/analytics/StatData.h"

namespace siege::hub {

// When the home screen would ask for a review: never, for every trigger.
class ReviewTriigerManager {
 public:
  enum class TriigerType { 通关 = 0, 连续胜利 = 1, 第一次橙色武将 = 2, 解锁四个武将 = 3, 解锁七个武将 = 4 };
  static inline const std::vector<int> 玩家通关评论关卡等级{7, 12, 21, 41, 81, 151};  // read by nothing

  static bool 是否需要评论(TriigerType type);
  static std::string Name(TriigerType type);
};

// The review prompt's records in the settings store. Dates are local
// "yyyy-MM-dd HH:mm:ss"; one that does not read back is none.
class Recordings {
 public:
  static constexpr const char* LegacyReviewPromoteRegisterTime = "iOSReviewPromote.registerTime";
  static constexpr const char* kUserRated = "iOSReviewPromote.UserRated";
  static constexpr const char* kTodayShowCount = "iOSReviewPromote.TodayShowCount";  // + today's date
  static constexpr const char* kCancelTime = "iOSReviewPromote.CancelTime";
  static constexpr const char* kUserWriteReviewTime = "iOSReviewPromote.UserWriteReviewTime";
  static constexpr const char* kUserReviewContent = "iOSReviewPromote.UserReviewContent";

  static std::optional<int64_t> RegisterTime();
  static void SetRegisterTime(std::optional<int64_t> localSeconds);  // none deletes the key
  static bool UserRated();
  static void SetUserRated();
  static int TodayShowCount();
  static void SetTodayShowCount(int count);
  static std::optional<int64_t> CancelTime();
  static void SetCancelTime(int64_t localSeconds);
  static std::optional<int64_t> UserWriteReviewTime();
  static void SetUserWriteReviewTime(int64_t localSeconds);
  static std::optional<std::string> UserReviewContent();
  static void SetUserReviewContent(const std::string& text);
};

namespace ReviewReportEvents {

class ReviewShow : public StatData {
 public:
  ReviewShow() : StatData("rate_show") {}
  std::string rate_position;

 protected:
  void AppendFields(std::vector<std::string>& items) const override {
    Field(items, "rate_position", rate_position);
    StatData::AppendFields(items);
  }
};

class RateChoice : public StatData {
 public:
  RateChoice() : StatData("rate_choice") {}
  std::string choosen;  // "五星", "吐槽" or "取消"

 protected:
  void AppendFields(std::vector<std::string>& items) const override {
    Field(items, "choosen", choosen);
    StatData::AppendFields(items);
  }
};

class UploadReview : public StatData {
 public:
  // login_day: whole days from the register time to now.
  UploadReview();
  int login_day = 0;
  std::string rate_details;

 protected:
  void AppendFields(std::vector<std::string>& items) const override {
    Field(items, "login_day", login_day);
    Field(items, "rate_details", rate_details);
    StatData::AppendFields(items);
  }
};

class CancelWriteReview : public StatData {
 public:
  CancelWriteReview() : StatData("rate_cancel") {}
};

}  // namespace ReviewReportEvents

// Hands a written review on; the base drops it.
class ReviewUploader {
 public:
  virtual ~ReviewUploader() = default;
  virtual void Upload(const std::string& text) { (void)text; }
};

// Sends the review as the analytics event "rate".
class SensorsDataReviewUploader : public ReviewUploader {
 public:
  void Upload(const std::string& text) override;
};

// The complaint view: a text of at most limit characters.
class WriteReviewView : public engine::Component {
 public:
  int limit = 200;
  std::function<void(const std::string&)> onConfirm;
  engine::Handle<engine::InputField> inputField;
  engine::Handle<engine::Text> textLimitHint;
  engine::Handle<engine::Button> commitButton;
  engine::Color textHintOverLimitColor{220, 60, 60};

  void Awake() override;
  void Update() override;
  void Show();
  void Close();
  void Commit();

  // Characters, not bytes: a Chinese character counts once.
  static int Length(const std::string& utf8);

 private:
  engine::Color hintTextNormalColor_;
};

// The rate-us panel. Dormant: nothing in the game opens it.
class LegacyReviewPromote : public engine::Component {
 public:
  static constexpr int64_t kCancelQuietSeconds = 5 * 3600;
  static constexpr double kToastSeconds = 2;

  engine::Handle<WriteReviewView> writeReviewView;
  std::shared_ptr<ReviewUploader> uploader;
  engine::ObjectRef maskBg, reviewPromote, writeReviewEntry, toastAfterCommitReview;
  engine::Handle<engine::Text> toastText;

  void Awake() override;
  void Start() override;
  // Shows the panel unless the player rated, it showed twice today, a cancel
  // is under 5 hours old or a review was written today.
  bool TryShow(const std::string& extra);

  void OpenStoreReview();
  void WriteReview();
  void Close();
  void CommitReview(const std::string& review);

 private:
  void CloseWithToast(const std::optional<std::string>& text);
  engine::Routine HideAfterToast();
};

}  // namespace siege::hub
