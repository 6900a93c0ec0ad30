/*
 * Gives the ad tests a headless engine, an in-memory store, a fixed clock and a hub whose outside
 * partners only take notes. Start hands QXHub a FakeNativeAds and a RecordingAdReport; the fake
 * writes into `steps`, while the report keeps its own list and copies to another one when `log` is
 * set. The fake provider gives no answers unless `onShow` is set, so tests raise the bus events
 * and advance time with Frames.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/WallClock.h"
#include "hub/IAdReport.h"
#include "hub/INativeAds.h"
#include "hub/QXHub.h"
#include "hub/ads/QXAds.h"

namespace siege::hub::testing {

// A provider that answers nothing by itself: it writes each call to a log the
// test reads (and may share with other recorders to see the order of steps).
class FakeNativeAds : public INativeAds {
 public:
  // Without a list the calls go to this object's own. A list passed in is not owned and must
  // outlive the fake.
  explicit FakeNativeAds(std::vector<std::string>* log = nullptr) : log_(log ? log : &own_) {}
  std::vector<std::string>& Calls() { return *log_; }

  void Init(const AdSlots&) override { Write("Init"); }
  std::string GetProvider() const override { return "TouTiao"; }
  bool EnableAutoFill() const override { return true; }
  void LoadRewardAd(const std::string& adId, bool) override { Write("LoadRewardAd " + adId); }
  void ShowRewardAd(const std::string& adId, const std::string& extra) override {
    Write("ShowRewardAd " + adId + " " + extra);
    // Runs after the call is logged, so steps caused by the answer follow it in the list.
    if (onShow) onShow(adId, extra);
  }
  void LoadInterstitialAd(const std::string& adId) override { Write("LoadInterstitialAd " + adId); }
  void ShowInterstitialAd() override { Write("ShowInterstitialAd"); }
  void LoadFullscreenAd(const std::string& adId) override { Write("LoadFullscreenAd " + adId); }
  void ShowFullscreenAd() override { Write("ShowFullscreenAd"); }
  void DisplayBannerAd(const std::string& adId, BannerAdPosition p) override {
    Write("DisplayBannerAd " + adId + " " + std::to_string(static_cast<int>(p)));
  }
  void RemoveBannerAd() override { Write("RemoveBannerAd"); }
  void ShowSplashAd(const std::string& adId) override { Write("ShowSplashAd " + adId); }
  std::string GetProperty(const std::string&, const std::string&) override { return ""; }

  std::function<void(const std::string&, const std::string&)> onShow;  // answers in the same call

 private:
  void Write(std::string s) { log_->push_back(std::move(s)); }
  std::vector<std::string> own_;
  // May point at own_ in this same object, so a copied fake would write into the list of the one
  // it was copied from.
  std::vector<std::string>* log_;
};

class RecordingAdReport : public IAdReport {
 public:
  AnalyticsVendor Vendor() const override { return AnalyticsVendor::TrackingIO; }
  void Init(const AnalyticsConfig::ConfigItem& c) override { appId = c.appId; }
  std::string Name() const override { return "RecordingAdReport"; }
  void ReportAd(ReportAction action, const std::string& provider, const std::string& adId,
                bool success) override {
    // Indexed by the value of ReportAction, so the names must keep the enum's order and cover each
    // value.
    const char* names[] = {"Click", "Shown", "Complete"};
    reports.push_back(std::string(names[static_cast<int>(action)]) + " " + provider + " " + adId + " " +
                      (success ? "true" : "false"));
    if (log) log->push_back("report " + reports.back());
  }
  std::vector<std::string> reports;
  std::vector<std::string>* log = nullptr;
  std::string appId;
};

// Settings with one rewarded slot "R0" (and what a test adds).
inline QXHubSettings RewardSettings() {
  QXHubSettings s;
  AdSlots slots;
  slots.Provider = Providers::TouTiao;
  slots.AdsAppId = "app";
  slots.RewardVideoAdIds = {{"R0", false}};
  s.AndroidAdSlots = slots;
  AnalyticsConfig::ConfigItem tracking;
  tracking.vendor = AnalyticsVendor::TrackingIO;
  tracking.appId = "tk";
  s.AndroidAdReport.entries.push_back(tracking);
  return s;
}

// A headless engine with an in-memory store, and the hub reset around it.
class AdsFixture : public ::testing::Test {
 public:
  AdsFixture() {
    engine::Services s;
    s.store = &store;
    s.wallClock = &wallClock;
    // The services are put in place before the hub is reset and the engine is built, so both run
    // with them in scope.
    scope = std::make_unique<engine::ScopedServices>(s);
    QXHub::ResetAdsForTests();
    world = std::make_unique<engine::Engine>();
  }
  ~AdsFixture() override {
    // The hub lets go of its ads while the engine still exists; the services go last, with the
    // members.
    QXHub::ResetAdsForTests();
    world.reset();
  }

  // Starts the hub over a fake provider with these settings.
  FakeNativeAds& Start(QXHubSettings settings = RewardSettings()) {
    auto ads = std::make_shared<FakeNativeAds>(&steps);
    // The caller gets a plain reference that owns nothing, valid only while the hub holds the
    // provider.
    FakeNativeAds& ref = *ads;
    report = std::make_shared<RecordingAdReport>();
    QXHub::Init(std::move(settings), {}, ads, {report});
    return ref;
  }
  void Frames(int n, double step = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) world->Frame(step);
  }
  // The provider's answer, raised as the dispatcher would on the main thread.
  std::vector<std::string> steps;
  std::shared_ptr<RecordingAdReport> report;
  // Declared before `scope`, which is given pointers to both this and the clock: members are
  // destroyed in reverse, so both outlive it.
  engine::MemorySettingsStore store;
  engine::FixedWallClock wallClock{1'700'000'000'000LL, 8 * 3600};
  std::unique_ptr<engine::ScopedServices> scope;
  std::unique_ptr<engine::Engine> world;
};

}  // namespace siege::hub::testing
