#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/EventBus.h"
#include "engine/Routine.h"
#include "hub/analytics/StatData.h"

namespace siege::hub {

// Turns the ad bus's events into "ad_show", "ad_show_end" and "ad_fail".
class AdReportManager {
 public:
  static AdReportManager& Instance();
  // Subscribes once; later calls do nothing.
  void Init();
  bool IsInitiated() const { return initiated_; }

  // The handlers, as the bus calls them.
  void OnRewardedVideoShown(const std::string& adId, const std::string& position);
  void OnRewardedVideoGotReward(const std::string& adId, const std::string& position);
  void OnRewardedVideoFailedToLoad(const std::string& adId, const std::string& error);
  void OnRewardedVideoFailedToPlay(const std::string& adId, const std::string& error,
                                   const std::string& position);
  // ad_type "Interstitial", "Fullscreen", "Banner" or "Splash".
  void OnShown(const std::string& adType, const std::string& adId);
  // ad_type "Interstitial", "FullScreen" or "Splash".
  void OnCompleted(const std::string& adType, const std::string& adId);

  // Unsubscribes and forgets the start (tests).
  static void ResetForTests();

 private:
  bool initiated_ = false;
  std::vector<std::function<void()>> unsubscribe_;
};

class AdReportManagerExt {
 public:
  // Reads an ad's native property ("ecpm", "codeId", "adnPlatform") of the ad
  // last shown under adId; the hub facade answers it once the ads run.
  using PropertyReader = std::function<std::string(const std::string& adId, const std::string& name)>;
  static void SetPropertyReader(PropertyReader reader);

  // The ad network names by number; "5" is the engine maker's own network.
  static std::string AdPlatformName(const std::string& number);
  // Adds "code_id", "ecpm", "ad_platform" and "earnings" to data.
  static StatData& AddMonetizeData(StatData& data, const std::string& adId);
  static void ReportReward(StatData& data) { data.Report(); }
};

// Did nothing but start, and still does nothing more.
class HeroReportManager {
 public:
  static HeroReportManager& Instance();
  void Init() { initiated_ = true; }
  bool IsInitiated() const { return initiated_; }

 private:
  bool initiated_ = false;
};

// User and common properties of the player, and "role_level".
class UserInfoReportManager {
 public:
  static constexpr const char* AdNumRecord = "AdNumRecord";
  static constexpr const char* firstADRecord = "firstADRecord";
  static constexpr const char* kRegisterTimeKey = "register_time";
  static constexpr const char* level = "level";
  static constexpr const char* first_ad = "first_ad";
  static constexpr const char* last_ad = "last_ad";
  static constexpr const char* ad_total = "ad_total";
  static constexpr const char* gold_left = "gold_left";
  static constexpr const char* gem_left = "gem_left";

  // "AppName" = "Quellmoor", "platform_type" = "android"; stores the register
  // time when none is stored that can be read.
  static void Init();
  // The stored register time, or now when none can be read.
  static std::string RegisterTime();
  // User and common property "level" = the current main level.
  static void OnUpdateLevel();
  // "gold_left" (currency 0) or "gem_left" (1) = balance; the dan and
  // pass-card scores have no property and are not sent.
  static void CurrencyReport(int currency, int balance);
  static void UpdateHeroReport(int key, int value, bool isStar, const std::string& rolename);
  // kind: the military kind's number (LowSoldier 0, HighSoldier 1,
  // LowBarracks 2, Turret 3, HighBarracks 4); kindName its display name.
  static void MilitaryUpdateReport(int kind, int value, bool isStar, const std::string& kindName);

  // After each completed ad.
  static void OnUpdateFirstAD();
  static void OnUpdateLastAD();
  static void OnUpdateADTotal();
  static bool IsFirstUseAD();
  static void OnSetFirstUsedAD();
  static int OnGetAdTotalNum();
  static void OnAddADNum();
};

// Play time: "play_session" once a minute of real time has gathered, and on
// every change of application focus.
class UserTimeReport : public engine::Component {
 public:
  static constexpr const char* 时长上报记录 = "UserTimeUpdateRecord";
  // The engine's focus event (bool: focus gained).
  static constexpr const char* kFocusEvent = "OnApplicationFocus";
  static constexpr int64_t kReportEverySeconds = 60;

  void Awake() override;
  void Start() override;
  // The game closing ends the session as losing focus does.
  void OnDestroy() override;
  void OnApplicationFocus(bool focus);
  void GameReport();

 private:
  engine::Routine Tick();
  engine::Subscription focus_;
  bool focused_ = true;
};

}  // namespace siege::hub
