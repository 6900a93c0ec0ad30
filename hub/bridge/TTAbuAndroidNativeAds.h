#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hub/INativeAds.h"
#include "hub/bridge/JavaBridge.h"

namespace siege::hub {

// The proxy of "com.tessalind.hub.opensdk.EngineCallbacks": each of its 29
// callbacks is copied and handed to the main-thread dispatcher, which raises
// the matching ad-bus event there, keeping the order of arrival. An unknown
// callback or a wrong argument count is logged and dropped.
class AdsAndroidCallbacks : public bridge::IProxy {
 public:
  static constexpr const char* kInterface = "com.tessalind.hub.opensdk.EngineCallbacks";

  struct Row {
    const char* javaName;
    int arity;
    void (*raise)(const std::vector<std::string>& args);
  };
  // The callback contract: Java name, argument count, bus event.
  static const std::vector<Row>& Contract();

  void Invoke(std::string_view method, std::vector<std::string> args) override;
};

// The native provider over the publisher's Java ad mediator: every provider
// operation is one call on the mediator object, through the bridge.
class TTAbuAndroidNativeAds : public INativeAds {
 public:
  static constexpr const char* kMediatorClass = "com.tessalind.hub.panglemediator.SdkWrapperPangleMediator";

  // productName goes to the mediator's "Init".
  TTAbuAndroidNativeAds(std::shared_ptr<bridge::IBridge> bridge, std::string productName);

  // Throws HubSettingsError "The provider type of AdSlots is not matched!
  // Expecting TouTiao." for any other provider.
  void Init(const AdSlots& adSlots) override;
  std::string GetProvider() const override { return "TouTiao"; }
  bool EnableAutoFill() const override { return true; }
  void LoadRewardAd(const std::string& adId, bool express) override;
  void ShowRewardAd(const std::string& adId, const std::string& extra) override;
  void LoadInterstitialAd(const std::string& adId) override;
  void ShowInterstitialAd() override;
  void LoadFullscreenAd(const std::string& adId) override;
  void ShowFullscreenAd() override;
  void DisplayBannerAd(const std::string& adId, BannerAdPosition position) override;
  void RemoveBannerAd() override;
  void ShowSplashAd(const std::string& adId) override;
  std::string GetProperty(const std::string& adId, const std::string& name) override;

 private:
  void Call(std::string_view method, bridge::Args args);

  std::shared_ptr<bridge::IBridge> bridge_;
  std::string productName_;
  std::string _providerName;
  bridge::Object _ttAds;
  std::shared_ptr<AdsAndroidCallbacks> _callbacks;
};

}  // namespace siege::hub
