/*
 * Feeds analytics from three sources: ad bus events, player properties and play time. Init hooks
 * the ad handlers to the bus; each handler fills a ReportEvents object and sends it, and rewarded
 * shows and rewards first pass through AddMonetizeData for price and network extras. Handlers for
 * finished ads end in AdCompleted, which updates the first, last and total ad properties. The ad
 * count, the first-ad mark, the register time and the play-time start live in the settings store,
 * so they outlast the objects here. UserTimeReport measures from that stored start and moves it
 * forward with each report.
 */
#include "hub/analytics/ReportManagers.h"

#include <charconv>
#include <cmath>

#include "core/TimeManger.h"
#include "core/ValueControl.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "hub/QXHub.h"
#include "hub/ads/AdEventDefine.h"
#include "hub/analytics/AnalyticsTime.h"
#include "hub/analytics/ReportEvents.h"

namespace siege::hub {

namespace {

// May be null, so callers check it. It is fetched again on each call, so a store installed later
// is picked up.
engine::ISettingsStore* Store() { return engine::Services::Current().store; }

// The returned closure copies the listener but keeps only a reference to the event, so the event
// must outlive it.
template <class Event, class Fn>
std::function<void()> Listen(Event& event, Fn fn) {
  auto listener = event.Subscribe(std::move(fn));
  return [&event, listener] { event.Unsubscribe(listener); };
}

// to_chars writes no terminating zero, hence the string built from the range. It picks the shorter
// of plain and scientific notation: 0.025f gives "0.025", 0.00001f gives "1e-05".
std::string FloatText(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : "0";
}

float ParseFloat(const std::string& text) {
  float v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be a finite number. Empty text, "12abc", "nan" and "inf" all give 0; the
  // last two do parse, which is why isfinite is needed.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return 0;
  return v;
}

void AdCompleted() {
  UserInfoReportManager::OnUpdateFirstAD();
  UserInfoReportManager::OnUpdateLastAD();
  UserInfoReportManager::OnUpdateADTotal();
}

// A local static is built on first use, so a reader can be installed during start-up whatever the
// order of static initialisation.
AdReportManagerExt::PropertyReader& Reader() {
  static AdReportManagerExt::PropertyReader reader;
  return reader;
}

bool IsDateText(const std::string& text) { return ParseDateTimeText(text).has_value(); }

}  // namespace

AdReportManager& AdReportManager::Instance() {
  static AdReportManager instance;
  return instance;
}

void AdReportManager::Init() {
  // A second round of subscriptions would send every ad event twice.
  if (initiated_) return;
  initiated_ = true;
  using E = AdEventDefine;
  using S = std::string;
  auto& u = unsubscribe_;
  u.push_back(
      Listen(E::OnRewardedVideoShownEvent, [this](const S& a, const S& p) { OnRewardedVideoShown(a, p); }));
  u.push_back(Listen(E::OnInterstitialShownEvent, [this](const S& a) { OnShown("Interstitial", a); }));
  u.push_back(Listen(E::OnFullscreenVideoShownEvent, [this](const S& a) { OnShown("Fullscreen", a); }));
  // Banners are wired for showing only, so they never reach AdCompleted and do not count in
  // ad_total.
  u.push_back(Listen(E::OnBannerShownEvent, [this](const S& a) { OnShown("Banner", a); }));
  u.push_back(Listen(E::OnSplashShowEvent, [this](const S& a) { OnShown("Splash", a); }));
  u.push_back(Listen(E::OnRewardedVideoGotRewardEvent,
                     [this](const S& a, const S& p) { OnRewardedVideoGotReward(a, p); }));
  u.push_back(Listen(E::OnInterstitialClosedEvent, [this](const S& a) { OnCompleted("Interstitial", a); }));
  u.push_back(Listen(E::OnFullscreenVideoClosedEvent, [this](const S& a) { OnCompleted("FullScreen", a); }));
  u.push_back(Listen(E::OnSplashCompletedEvent, [this](const S& a) { OnCompleted("Splash", a); }));
  u.push_back(Listen(E::OnRewardedVideoFailedToLoadEvent,
                     [this](const S& a, const S& e) { OnRewardedVideoFailedToLoad(a, e); }));
  u.push_back(Listen(E::OnRewardedVideoFailedToPlayEvent,
                     [this](const S& a, const S& e, const S& p) { OnRewardedVideoFailedToPlay(a, e, p); }));
}

void AdReportManager::OnRewardedVideoShown(const std::string& adId, const std::string& position) {
  ReportEvents::AdShown e;
  e.ad_type = "Reward";
  e.code_id = adId;
  e.cardId = position;
  // AddMonetizeData returns the same object it was given, so the local event is extended and sent
  // within this statement.
  AdReportManagerExt::ReportReward(AdReportManagerExt::AddMonetizeData(e, adId));
}

// A rewarded video counts as completed when its reward arrives; showing it does not touch the ad
// totals.
void AdReportManager::OnRewardedVideoGotReward(const std::string& adId, const std::string& position) {
  ReportEvents::AdShownComplete e;
  e.ad_type = "Rewarded";
  e.result = "Success";
  e.code_id = adId;
  e.cardId = position;
  AdReportManagerExt::ReportReward(AdReportManagerExt::AddMonetizeData(e, adId));
  AdCompleted();
}

void AdReportManager::OnRewardedVideoFailedToLoad(const std::string& adId, const std::string& error) {
  ReportEvents::AdFail e;
  e.ad_type = "RewardedVideo";
  e.code_id = adId;
  // Load and play failures share one ad_type, so the prefix in ad_code is what tells them apart.
  e.ad_code = "载入失败: " + error;
  e.Report();
}

void AdReportManager::OnRewardedVideoFailedToPlay(const std::string& adId, const std::string& error,
                                                  const std::string& position) {
  ReportEvents::AdFail e;
  e.ad_type = "RewardedVideo";
  e.code_id = adId;
  e.ad_code = "播放失败: " + error + ". extra: " + position;
  e.Report();
}

void AdReportManager::OnShown(const std::string& adType, const std::string& adId) {
  ReportEvents::AdShown e;
  e.ad_type = adType;
  e.code_id = adId;
  e.Report();
}

void AdReportManager::OnCompleted(const std::string& adType, const std::string& adId) {
  ReportEvents::AdShownComplete e;
  e.ad_type = adType;
  e.result = "Success";
  e.code_id = adId;
  e.Report();
  AdCompleted();
}

void AdReportManager::ResetForTests() {
  AdReportManager& m = Instance();
  // Dropping the closures without running them would leave the old listeners on the bus, and the
  // next Init would double the reports.
  for (auto& unsubscribe : m.unsubscribe_) unsubscribe();
  m.unsubscribe_.clear();
  m.initiated_ = false;
}

void AdReportManagerExt::SetPropertyReader(PropertyReader reader) { Reader() = std::move(reader); }

// An unlisted number comes back unchanged, so a new network still shows up in the data under its
// number.
std::string AdReportManagerExt::AdPlatformName(const std::string& number) {
  static const std::pair<const char*, const char*> kPlatforms[] = {
      {"1", "PANGLE"}, {"2", "ADMOB"}, {"3", "GDT"}, {"4", "MT"},
      {"5", "UNITY"},  {"6", "BAIDU"}, {"7", "KS"},  {"8", "SIGMOB"}};
  for (const auto& [n, name] : kPlatforms)
    if (number == n) return name;
  return number;
}

// With property "ecpm" = "2500" the extras are ecpm "25" and earnings "0.025", the latter being
// ecpm per single show. Without a reader each property is empty, which gives "0" for both numbers
// and empty text for code_id and ad_platform. A negative price is sent undivided, with earnings
// "0".
StatData& AdReportManagerExt::AddMonetizeData(StatData& data, const std::string& adId) {
  const auto property = [&adId](const char* name) { return Reader() ? Reader()(adId, name) : std::string(); };
  float ecpm = ParseFloat(property("ecpm"));
  if (ecpm > 0) ecpm /= 100;
  data.AppendExtra("code_id", property("codeId"));
  data.AppendExtra("ecpm", FloatText(ecpm));
  data.AppendExtra("ad_platform", AdPlatformName(property("adnPlatform")));
  const float earnings = ecpm / 1000;
  data.AppendExtra("earnings", earnings > 0 ? FloatText(earnings) : "0");
  return data;
}

HeroReportManager& HeroReportManager::Instance() {
  static HeroReportManager instance;
  return instance;
}

void UserInfoReportManager::Init() {
  QXHub::UpdateCommonProperty("AppName", "Quellmoor");
  QXHub::UpdateCommonProperty("platform_type", "android");
  engine::ISettingsStore* store = Store();
  if (store && !IsDateText(store->GetString(kRegisterTimeKey, "")))
    store->SetString(kRegisterTimeKey, NowDateTimeText());
}

// The fallback is not stored here, so until Init has run two calls can return different times.
std::string UserInfoReportManager::RegisterTime() {
  engine::ISettingsStore* store = Store();
  const std::string stored = store ? store->GetString(kRegisterTimeKey, "") : "";
  return IsDateText(stored) ? stored : NowDateTimeText();
}

void UserInfoReportManager::OnUpdateLevel() {
  const std::string value = std::to_string(core::ValueControl::GameLevel());
  QXHub::UpdateUserProperty(level, value);
  QXHub::UpdateCommonProperty(level, value);
}

void UserInfoReportManager::CurrencyReport(int currency, int balance) {
  if (currency == 0) QXHub::UpdateUserProperty(gold_left, std::to_string(balance));
  if (currency == 1) QXHub::UpdateUserProperty(gem_left, std::to_string(balance));
}

namespace {
void RoleLevelReport(int value, const char* type, bool isStar, const std::string& name) {
  ReportEvents::RoleLevel e;
  e.role_level = value;
  e.role_type = type;
  e.method = isStar ? "觉醒" : "升级";
  e.role_name = name;
  e.Report();
}
}  // namespace

void UserInfoReportManager::UpdateHeroReport(int key, int value, bool isStar, const std::string& rolename) {
  // Key 12 gives the property "hero12_star" or "hero12_level".
  QXHub::UpdateUserProperty("hero" + std::to_string(key) + (isStar ? "_star" : "_level"),
                            std::to_string(value));
  RoleLevelReport(value, "英雄", isStar, rolename);
}

void UserInfoReportManager::MilitaryUpdateReport(int kind, int value, bool isStar,
                                                 const std::string& kindName) {
  const bool soldier = kind == 0 || kind == 1;
  // Numbers run separately for soldiers and buildings: kinds 0 and 1 become soldier1 and soldier2,
  // while 2, 4 and 3 become build1, build2 and build3. Any other kind also lands on build3.
  const int n = (kind == 0 || kind == 2) ? 1 : (kind == 1 || kind == 4) ? 2 : 3;
  QXHub::UpdateUserProperty(
      std::string(soldier ? "soldier" : "build") + std::to_string(n) + (isStar ? "_star" : "_level"),
      std::to_string(value));
  RoleLevelReport(value, soldier ? "士兵" : "建筑", isStar, kindName);
}

void UserInfoReportManager::OnUpdateFirstAD() {
  // The stored mark lets first_ad go out once and keep its first value. Without a store no mark
  // can be kept, and the property is sent for each completed ad.
  if (!IsFirstUseAD()) return;
  OnSetFirstUsedAD();
  QXHub::UpdateUserProperty(first_ad, NowDateTimeTextWithMillis());
}

void UserInfoReportManager::OnUpdateLastAD() {
  QXHub::UpdateUserProperty(last_ad, NowDateTimeTextWithMillis());
}

// The count is raised before it is read, so the first completed ad sends 1. Without a store it
// stays 0.
void UserInfoReportManager::OnUpdateADTotal() {
  OnAddADNum();
  QXHub::UpdateUserProperty(ad_total, std::to_string(OnGetAdTotalNum()));
}

bool UserInfoReportManager::IsFirstUseAD() {
  engine::ISettingsStore* store = Store();
  return !store || !store->HasKey(firstADRecord);
}

void UserInfoReportManager::OnSetFirstUsedAD() {
  if (engine::ISettingsStore* store = Store()) store->SetInt(firstADRecord, 1);
}

int UserInfoReportManager::OnGetAdTotalNum() {
  engine::ISettingsStore* store = Store();
  return store ? store->GetInt(AdNumRecord, 0) : 0;
}

void UserInfoReportManager::OnAddADNum() {
  if (engine::ISettingsStore* store = Store()) store->SetInt(AdNumRecord, OnGetAdTotalNum() + 1);
}

namespace {
// Missing or partly numeric text falls back to the current time, which makes the measured duration
// 0 instead of the whole span since the clock's origin.
int64_t StoredTime() {
  engine::ISettingsStore* store = Store();
  if (!store) return core::TimeManger::GetTimeStamp();
  const std::string text = store->GetString(UserTimeReport::时长上报记录, "");
  int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return ec == std::errc() && end == text.data() + text.size() ? v : core::TimeManger::GetTimeStamp();
}
void StoreNow() {
  if (engine::ISettingsStore* store = Store())
    store->SetString(UserTimeReport::时长上报记录, std::to_string(core::TimeManger::GetTimeStamp()));
}
}  // namespace

// Overwrites the start left by an earlier run, so the time between two runs is not reported as
// play time.
void UserTimeReport::Awake() { StoreNow(); }

void UserTimeReport::Start() {
  if (engine::Services::Current().events)
    focus_ =
        engine::EventBus::Current().AddListener<bool>(kFocusEvent, [this](bool f) { OnApplicationFocus(f); });
  StartRoutine(Tick());
}

// If focus was already lost, focused_ is false and nothing is sent a second time.
void UserTimeReport::OnDestroy() { OnApplicationFocus(false); }

void UserTimeReport::OnApplicationFocus(bool focus) {
  // Time away from the game is not play time: losing focus closes the
  // session so far, gaining it starts the count again.
  if (focus) {
    // A repeated focus gain must not move the start, or the seconds since the last report would be
    // lost. Likewise a repeated loss reports nothing.
    if (!focused_) StoreNow();
  } else if (focused_) {
    GameReport();
  }
  focused_ = focus;
}

// The duration is taken before the start is moved, so consecutive reports neither overlap nor
// leave gaps: a start of 1000 read at 1060 sends 60, and the next report counts from 1060.
void UserTimeReport::GameReport() {
  const int64_t duration = core::TimeManger::GetTimeStamp() - StoredTime();
  StoreNow();
  engine::Log::Info("用户时长上报" + std::to_string(duration));
  ReportEvents::play_session e;
  e.duration = duration;
  e.Report();
}

engine::Routine UserTimeReport::Tick() {
  while (true) {
    co_await engine::WaitRealSeconds(1);
    // The focus test keeps time away out of the reports, since the stored start goes on ageing
    // while the game is in the background. The elapsed time is checked every second, but a report
    // goes out only from 60 on.
    if (focused_ && core::TimeManger::GetTimeStamp() - StoredTime() >= kReportEverySeconds) GameReport();
  }
}

}  // namespace siege::hub
