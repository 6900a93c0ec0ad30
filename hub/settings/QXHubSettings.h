#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace siege::hub {

// Which mediator the ad ids belong to. The value's name is the provider name
// the hub reports ("TouTiao").
enum class Providers : std::int32_t {
  None = 0,
  GDT = 1,
  TouTiao = 2,
  OHayo = 3,
  FineBoost = 4,
  快手融合 = 5,
  Vivo = 6
};
enum class AnalyticsVendor : std::int32_t {
  None = 0,
  DataRangers = 1,
  OHayo = 2,
  Sensors = 3,
  TrackingIO = 4,
  FineBoost = 5,
  Dmp = 6,
  VivoUnion = 7
};

std::string ProviderName(Providers p);
std::string VendorName(AnalyticsVendor v);
std::optional<Providers> ProviderFromName(std::string_view name);
std::optional<AnalyticsVendor> VendorFromName(std::string_view name);

struct AdSlots {
  struct RewardAd {
    std::string adId;
    bool express = false;
  };
  Providers Provider = Providers::None;
  std::string AdsAppId;
  std::vector<RewardAd> RewardVideoAdIds;  // the index is the slot index; the game uses 0
  // An empty id means the kind has no slot.
  std::string InterstitialAdId, FullscreenVideoAdId, BannerAdId, SplashAdId;
  bool BypassOnFirstLaunch = true;
};

struct AnalyticsConfig {
  struct Extra {
    std::string key, value;
  };
  struct ConfigItem {
    AnalyticsVendor vendor = AnalyticsVendor::None;
    std::string appId;  // the SensorsData adaptor reads its server address here
    std::string channel;
    std::string appName;
    bool debug = false;
    std::vector<Extra> extra;
  };
  std::vector<ConfigItem> entries;

  // The first entry of that vendor, or nullptr.
  const ConfigItem* Find(AnalyticsVendor vendor) const;
};

// The desktop's stand-in for the Java ad mediator.
enum class DesktopAdProvider { DesktopMediator, BypassAd };

// The hub settings. Only the Android records are read; the iOS ones are kept
// as they come.
struct QXHubSettings {
  std::string Remarks;
  std::optional<AdSlots> AndroidAdSlots;  // missing: "AdSlots is null!" at start-up
  AdSlots iOSAdSlots;
  AnalyticsConfig AndroidAdReport, iOSAdReport;
  AnalyticsConfig AndroidAnalytics, iOSAnalytics;
  // Desktop only: what answers for the mediator ("DesktopMediator" shows a
  // simulated ad screen, "BypassAd" answers at once).
  DesktopAdProvider DesktopProvider = DesktopAdProvider::DesktopMediator;
};

// A settings asset that is missing or cannot be read; the text is the
// player- and developer-facing reason.
class HubSettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The settings asset found by the name "QXHubLoader": the file
// settings/QXHubLoader.json of the assets.
class QXHubLoader {
 public:
  static constexpr const char* kResourceName = "QXHubLoader";
  static constexpr const char* kRelativePath = "settings/QXHubLoader.json";

  // Throws HubSettingsError: "加载QXHubLoader失败" (no such file; the
  // detail follows after ": "), "没有设置settings" (no "settings" object), or
  // a text naming the bad field.
  static QXHubSettings Load(const std::filesystem::path& file);
  static QXHubSettings Parse(std::string_view jsonText);
  // The asset of the current services' assets folder.
  static QXHubSettings LoadSettings();
};

}  // namespace siege::hub
