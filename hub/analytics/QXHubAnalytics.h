#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hub/IAnalytics.h"

namespace siege::hub {

// The hub's analytics front: every event and property of the game passes
// here on its way to the vendor adaptors. Main thread only.
class QXHubAnalytics {
 public:
  static constexpr const char* KEY_LAUNCH_COUNT = "QXHub_AppLaunchCount";
  static constexpr const char* kRegisterTimeKey = "QXHubAnalytics.register_time";
  static constexpr const char* kLastEnterKey = "QXHubAnalytics.last_enter";
  static constexpr const char* kProductName = "Siege Lines";
  static constexpr const char* kPackageName = "org.siegelines.game";

  // Starts each adaptor with its vendor's entry of config and keeps the ones
  // that started, in order. Without a config, analytics stays off; an adaptor
  // that fails to start (no entry of its vendor, say) is logged and left out,
  // and the others go on. Runs once; later calls change nothing.
  static void Init(std::vector<std::shared_ptr<IAnalytics>> analytics, const AnalyticsConfig* config);
  static bool IsInitiated();
  static bool IsEnabled();

  // Logs "统计-自定义：{id} - ({info joined by ','})" ("null" for no info),
  // then sends the event to the adaptors when there are any.
  static void TrackCustomEvent(const std::string& eventId, const IAnalytics::Info& info);
  static void UpdateCommonProperty(const std::string& key, const std::string& value);
  static void UpdateUserProperty(const std::string& key, const std::string& value);

  // Once per process, after Init: counts the launch, sets the app's common
  // properties and the enter times, and sends "app_enter".
  static void OnAppStarted();
  static int GetAppLaunchCount();

  static std::string RegisterTime();
  static std::string LastEnter();

  // The analytics entries the desktop build starts with: DataRangers,
  // SensorsData and TrackingIO (no attribution endpoint: nothing is sent).
  static const AnalyticsConfig& DesktopConfig();

  static void ResetForTests();
};

}  // namespace siege::hub
