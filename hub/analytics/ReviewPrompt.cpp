/*
 * Decides when the rate-us panel may appear, and records and reports what the player does with it.
 * TryShow checks the marks kept by Recordings, turns the panel on and counts the showing; each
 * choice then writes the marks that hold back later showings. WriteReviewView gathers a complaint,
 * stores it and passes it to onConfirm, while CommitReview hands a text to the uploader and ends
 * with a thank-you toast. All lasting state is in the settings store; without one, reads give
 * none, 0 or false and writes do nothing.
 */
#include "hub/analytics/ReviewPrompt.h"

#include "engine/GameObject.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "hub/analytics/AnalyticsTime.h"

namespace siege::hub {

namespace {

engine::ISettingsStore* Store() { return engine::Services::Current().store; }

// A missing store, a missing key and unreadable text all come back as none, so callers treat a
// damaged date as never set.
std::optional<int64_t> ReadDate(const char* key) {
  engine::ISettingsStore* store = Store();
  return store ? ParseDateTimeText(store->GetString(key, "")) : std::nullopt;
}

void WriteDate(const char* key, int64_t localSeconds) {
  if (engine::ISettingsStore* store = Store()) store->SetString(key, DateTimeText(localSeconds * 1000, 0));
}

// Today's local date, "yyyy-MM-dd".
std::string Today() { return DateTimeText(NowLocalSeconds() * 1000, 0).substr(0, 10); }

// Rounds down for times before the epoch too. Plain division would put -1 on day 0; here (-1 -
// 86399) / 86400 gives day -1.
int64_t Day(int64_t localSeconds) {
  return localSeconds >= 0 ? localSeconds / 86400 : (localSeconds - 86399) / 86400;
}

void SendChoice(const char* choice) {
  ReviewReportEvents::RateChoice e;
  e.choosen = choice;
  e.Report();
}

// A reference that resolves to no object is skipped, so the panel works with some of its parts
// unassigned.
void SetActive(const engine::ObjectRef& object, bool active) {
  if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

bool ReviewTriigerManager::是否需要评论(TriigerType) { return false; }

std::string ReviewTriigerManager::Name(TriigerType type) {
  switch (type) {
    case TriigerType::通关:
      return "通关";
    case TriigerType::连续胜利:
      return "连续胜利";
    case TriigerType::第一次橙色武将:
      return "第一次橙色武将";
    case TriigerType::解锁四个武将:
      return "解锁四个武将";
    case TriigerType::解锁七个武将:
      return "解锁七个武将";
  }
  // Reached only by a value outside the enum, which is named by its number: 9 gives "9".
  return std::to_string(static_cast<int>(type));
}

std::optional<int64_t> Recordings::RegisterTime() { return ReadDate(LegacyReviewPromoteRegisterTime); }

// After a delete, the next LegacyReviewPromote::Awake stamps a new time, and login_day counts from
// there.
void Recordings::SetRegisterTime(std::optional<int64_t> localSeconds) {
  if (localSeconds) return WriteDate(LegacyReviewPromoteRegisterTime, *localSeconds);
  if (engine::ISettingsStore* store = Store()) store->DeleteKey(LegacyReviewPromoteRegisterTime);
}

bool Recordings::UserRated() { return Store() && Store()->GetInt(kUserRated, 0) == 1; }

void Recordings::SetUserRated() {
  if (engine::ISettingsStore* store = Store()) store->SetInt(kUserRated, 1);
}

// The date is part of the key, so a new day starts at 0 with no reset step.
int Recordings::TodayShowCount() { return Store() ? Store()->GetInt(kTodayShowCount + Today(), 0) : 0; }

void Recordings::SetTodayShowCount(int count) {
  if (engine::ISettingsStore* store = Store()) store->SetInt(kTodayShowCount + Today(), count);
}

std::optional<int64_t> Recordings::CancelTime() { return ReadDate(kCancelTime); }
void Recordings::SetCancelTime(int64_t localSeconds) { WriteDate(kCancelTime, localSeconds); }
std::optional<int64_t> Recordings::UserWriteReviewTime() { return ReadDate(kUserWriteReviewTime); }
void Recordings::SetUserWriteReviewTime(int64_t localSeconds) {
  WriteDate(kUserWriteReviewTime, localSeconds);
}

std::optional<std::string> Recordings::UserReviewContent() {
  engine::ISettingsStore* store = Store();
  // The key test keeps a stored empty review apart from no review at all.
  if (!store || !store->HasKey(kUserReviewContent)) return std::nullopt;
  return store->GetString(kUserReviewContent, "");
}

void Recordings::SetUserReviewContent(const std::string& text) {
  if (engine::ISettingsStore* store = Store()) store->SetString(kUserReviewContent, text);
}

ReviewReportEvents::UploadReview::UploadReview() : StatData("rate") {
  const std::optional<int64_t> registered = Recordings::RegisterTime();
  // Counts full spans of 86400 seconds, not calendar days: 172799 seconds after registering is
  // still day 1.
  login_day = registered ? static_cast<int>((NowLocalSeconds() - *registered) / 86400) : 0;
}

void SensorsDataReviewUploader::Upload(const std::string& text) {
  ReviewReportEvents::UploadReview e;
  e.rate_details = text;
  e.Report();
}

// Counts every byte except UTF-8 continuation bytes (10xxxxxx). "好a" is four bytes, two of them
// continuations, so its length is 2.
int WriteReviewView::Length(const std::string& utf8) {
  int n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

void WriteReviewView::Awake() {
  if (engine::InputField* input = inputField.Get())
    input->SetText(Recordings::UserReviewContent().value_or(""));
  // The normal colour must be saved before Update first runs, because Update overwrites the hint's
  // colour.
  if (engine::Text* hint = textLimitHint.Get()) hintTextNormalColor_ = hint->color;
}

void WriteReviewView::Update() {
  const int length = inputField ? Length(inputField->GetText()) : 0;
  if (engine::Text* hint = textLimitHint.Get()) {
    hint->text = std::to_string(length) + "/" + std::to_string(limit);
    // The warning colour while the text is too long.
    hint->color = length > limit ? textHintOverLimitColor : hintTextNormalColor_;
  }
  // Exactly limit characters may still be sent: with 200, a text of 200 passes and 201 turns the
  // button off.
  if (engine::Button* commit = commitButton.Get()) commit->interactable = length <= limit;
}

void WriteReviewView::Show() { GetGameObject()->SetActive(true); }

// Reports the cancel but stores neither the text nor a cancel time, so it does not start TryShow's
// quiet period.
void WriteReviewView::Close() {
  GetGameObject()->SetActive(false);
  ReviewReportEvents::CancelWriteReview().Report();
}

void WriteReviewView::Commit() {
  const std::string text = inputField ? inputField->GetText() : "";
  if (Length(text) > limit) return;  // the button is off; a stray call changes nothing
  // Both records are written before onConfirm runs, so the callback already sees them, and the
  // write time blocks TryShow for the rest of the day even if no callback is set.
  Recordings::SetUserWriteReviewTime(NowLocalSeconds());
  Recordings::SetUserReviewContent(text);
  if (onConfirm) onConfirm(text);
  GetGameObject()->SetActive(false);
}

void LegacyReviewPromote::Awake() {
  // Stamped only when no readable time exists; otherwise login_day would restart each time the
  // panel wakes.
  if (!Recordings::RegisterTime()) Recordings::SetRegisterTime(NowLocalSeconds());
  SetActive(toastAfterCommitReview, false);
  if (WriteReviewView* view = writeReviewView.Get()) view->GetGameObject()->SetActive(false);
}

// The entry is decided once here, so the uploader has to be set before Start for it to appear.
void LegacyReviewPromote::Start() { SetActive(writeReviewEntry, uploader != nullptr); }

bool LegacyReviewPromote::TryShow(const std::string& extra) {
  // Earlier counts of 0 and 1 pass, which allows two showings a day.
  if (Recordings::UserRated() || Recordings::TodayShowCount() > 1) return false;
  const int64_t now = NowLocalSeconds();
  // A cancel 17999 seconds ago still refuses, one 18000 seconds ago no longer does.
  if (auto cancel = Recordings::CancelTime(); cancel && now - *cancel < kCancelQuietSeconds) return false;
  // The same calendar day (a year later is another day).
  if (auto written = Recordings::UserWriteReviewTime(); written && Day(*written) == Day(now)) return false;
  GetGameObject()->SetActive(true);
  ReviewReportEvents::ReviewShow e;
  e.rate_position = extra;
  e.Report();
  // Counted only after every check has passed, so refused attempts do not use up the day's
  // showings.
  Recordings::SetTodayShowCount(Recordings::TodayShowCount() + 1);
  return true;
}

void LegacyReviewPromote::OpenStoreReview() {
  // Nothing here clears this mark, so TryShow refuses from now on.
  Recordings::SetUserRated();
  SendChoice("五星");
  CloseWithToast(std::nullopt);
}

void LegacyReviewPromote::WriteReview() {
  // The panel stays on behind the view, as this choice does not close it.
  if (WriteReviewView* view = writeReviewView.Get()) view->Show();
  SendChoice("吐槽");
}

void LegacyReviewPromote::Close() {
  Recordings::SetCancelTime(NowLocalSeconds());
  CloseWithToast(std::nullopt);
  SendChoice("取消");
}

void LegacyReviewPromote::CommitReview(const std::string& review) {
  if (uploader) uploader->Upload(review);
  SetActive(toastAfterCommitReview, true);
  CloseWithToast("感谢反馈~");
}

// Without a text the whole panel goes off at once. With one, only its parts are hidden: the
// panel's own object stays on for the toast until HideAfterToast turns it off 2 seconds later.
void LegacyReviewPromote::CloseWithToast(const std::optional<std::string>& text) {
  if (!text) {
    GetGameObject()->SetActive(false);
    return;
  }
  SetActive(maskBg, false);
  SetActive(reviewPromote, false);
  SetActive(writeReviewEntry, false);
  SetActive(toastAfterCommitReview, true);
  if (engine::Text* toast = toastText.Get()) toast->text = *text;
  StartRoutine(HideAfterToast());
}

engine::Routine LegacyReviewPromote::HideAfterToast() {
  co_await engine::WaitGameSeconds(kToastSeconds);
  GetGameObject()->SetActive(false);
}

}  // namespace siege::hub
