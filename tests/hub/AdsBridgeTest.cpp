/*
 * Exercises both directions between the hub and the ad mediator. Outgoing calls on
 * TTAbuAndroidNativeAds become named bridge calls, which RecordingBridge writes down as text.
 * Incoming callbacks enter AdsAndroidCallbacks::Invoke by method name, wait in
 * EngineThreadDispatcher and raise their AdEventDefine event at its next step. The later tests put
 * DesktopMediator, which answers on its own thread, behind the provider; there WaitIdle must come
 * before world->Frame, so that the answer is queued when the frame delivers it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "engine/Log.h"
#include "hub/AdsFixture.h"
#include "hub/ads/AdEventDefine.h"
#include "hub/ads/EngineThreadDispatcher.h"
#include "hub/bridge/DesktopMediator.h"
#include "hub/bridge/JavaBridge.h"
#include "hub/bridge/TTAbuAndroidNativeAds.h"

namespace siege::hub {
namespace {

using testing::AdsFixture;
using E = AdEventDefine;

// Prints an argument so that its type stays visible: strings are quoted, bools are words, numbers
// are bare. A list shows only its length, so {"a:b"} becomes [1], and a proxy shows its interface
// name.
std::string Describe(const bridge::Arg& a) {
  struct V {
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(std::int32_t i) const { return std::to_string(i); }
    std::string operator()(const std::vector<std::string>& v) const {
      return "[" + std::to_string(v.size()) + "]";
    }
    std::string operator()(const bridge::Proxy& p) const { return "proxy " + p.interfaceName; }
  };
  return std::visit(V{}, a);
}

// Records every call as "method(arg, arg)" with its JNI signature.
class RecordingBridge : public bridge::IBridge {
 public:
  bridge::Object NewObject(std::string_view cls) override {
    calls.push_back("new " + std::string(cls));
    // An arbitrary id, printed as #7 by Record, so a test sees that later calls go to the object
    // created here.
    return {7};
  }
  void CallVoid(bridge::Object o, std::string_view m, std::span<const bridge::Arg> args) override {
    Record(o, m, args, false);
    // Keeps a share in the callback object from the last call that passed one; calls without a
    // proxy leave it as it is.
    for (const auto& a : args)
      if (auto* p = std::get_if<bridge::Proxy>(&a)) proxy = p->impl;
  }
  std::string CallString(bridge::Object o, std::string_view m, std::span<const bridge::Arg> args) override {
    Record(o, m, args, true);
    return "42";
  }
  void CallStaticVoid(std::string_view, std::string_view m, std::span<const bridge::Arg> args) override {
    Record({0}, m, args, false);
  }
  std::vector<std::string> calls;
  std::shared_ptr<bridge::IProxy> proxy;

 private:
  void Record(bridge::Object o, std::string_view m, std::span<const bridge::Arg> args, bool str) {
    std::string s = "#" + std::to_string(o.id) + " " + std::string(m) + "(";
    for (size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + Describe(args[i]);
    // `str` selects the return type in the signature. LoadRewardAd("R0") on object 7 gives #7
    // LoadRewardAd("R0") (Ljava/lang/String;)V, and a call with a string result ends in the String
    // type instead of V.
    calls.push_back(s + ") " + bridge::JniSignature(args, str));
  }
};

class AdsBridgeTest : public AdsFixture {
 protected:
  AdsBridgeTest() : bridge(std::make_shared<RecordingBridge>()), ads(bridge, "Siege Lines") {}
  // Declared before `ads` because members are built in this order and the constructor of `ads`
  // receives the bridge.
  std::shared_ptr<RecordingBridge> bridge;
  TTAbuAndroidNativeAds ads;
};

TEST_F(AdsBridgeTest, EveryProviderOperationIsOneMediatorCallWithTheContractsArguments) {
  AdSlots slots;
  slots.Provider = Providers::TouTiao;
  slots.AdsAppId = "app-1";
  // The mediator object is made during Init, so the "new" entry comes first in the list.
  ads.Init(slots);
  ads.LoadRewardAd("R0", true);
  ads.ShowRewardAd("R0", "card");
  ads.LoadInterstitialAd("I0");
  ads.ShowInterstitialAd();
  ads.LoadFullscreenAd("F0");
  ads.ShowFullscreenAd();
  // The mediator takes the position as an int: Bottom goes out as 0 and Top as 1.
  ads.DisplayBannerAd("B0", BannerAdPosition::Bottom);
  ads.DisplayBannerAd("B0", BannerAdPosition::Top);
  ads.RemoveBannerAd();
  ads.ShowSplashAd("S0");
  EXPECT_EQ(ads.GetProperty("R0", "ecpm"), "42");
  const std::string S = "Ljava/lang/String;";
  EXPECT_EQ(
      bridge->calls,
      (std::vector<std::string>{
          "new com.tessalind.hub.panglemediator.SdkWrapperPangleMediator",
          "#7 Init(\"app-1\", \"Siege Lines\", false, proxy com.tessalind.hub.opensdk.EngineCallbacks) (" +
              S + S + "ZLcom/tessalind/hub/opensdk/EngineCallbacks;)V",
          "#7 LoadRewardAd(\"R0\") (" + S + ")V",  // express is not passed
          "#7 ShowRewardAd(\"R0\", \"card\") (" + S + S + ")V",
          "#7 LoadInterstitialAd(\"I0\") (" + S + ")V",
          "#7 ShowInterstitialAd() ()V",
          "#7 LoadFullscreenAd(\"F0\") (" + S + ")V",
          "#7 ShowFullscreenAd() ()V",
          "#7 DisplayBannerAd(\"B0\", 0) (" + S + "I)V",
          "#7 DisplayBannerAd(\"B0\", 1) (" + S + "I)V",
          "#7 RemoveBannerAd() ()V",
          "#7 ShowSplashAd(\"S0\") (" + S + ")V",
          "#7 GetProperty(\"R0\", \"ecpm\") (" + S + S + ")" + S,
      }));
  EXPECT_EQ(ads.GetProvider(), "TouTiao");
  EXPECT_TRUE(ads.EnableAutoFill());
  // None of the operations above passes a list, so its form, an array of String with a leading [,
  // is checked directly.
  const std::vector<bridge::Arg> custom{std::string("e"), std::vector<std::string>{"a:b"}};
  EXPECT_EQ(bridge::JniSignature(custom, false), "(" + S + "[" + S + ")V");
}

TEST_F(AdsBridgeTest, AnotherProviderIsRefusedWithTheContractsText) {
  AdSlots slots;
  slots.Provider = Providers::Vivo;
  // A try block instead of EXPECT_THROW, because the message is compared as well; ADD_FAILURE
  // covers the path without an exception.
  try {
    ads.Init(slots);
    ADD_FAILURE() << "a Vivo provider was taken";
  } catch (const HubSettingsError& e) {
    EXPECT_STREQ(e.what(), "The provider type of AdSlots is not matched! Expecting TouTiao.");
  }
  // Not even a "new" entry: the provider is checked before the mediator object is created.
  EXPECT_TRUE(bridge->calls.empty());
}

// Every callback, called on another thread, reaches its bus event at the
// dispatcher's next step with its arguments, in the order of arrival.
TEST_F(AdsBridgeTest, EachCallbackRaisesItsBusEventAtTheNextStepInArrivalOrder) {
  std::vector<std::string> heard;
  // Pointers to const void let the handles of one-, two- and three-argument events share one list.
  std::vector<std::shared_ptr<const void>> keep;
  auto on1 = [&](AdEvent<std::string>& ev, const char* name) {
    keep.push_back(
        ev.Subscribe([&heard, name](const std::string& a) { heard.push_back(std::string(name) + " " + a); }));
  };
  auto on2 = [&](AdEvent<std::string, std::string>& ev, const char* name) {
    keep.push_back(ev.Subscribe([&heard, name](const std::string& a, const std::string& b) {
      heard.push_back(std::string(name) + " " + a + " " + b);
    }));
  };
  // One callback: the Java method name, the strings passed to it, and the bus event expected,
  // named without its On and Event.
  struct Row {
    const char* java;
    std::vector<std::string> args;
    const char* event;
  };
  // The two names cannot be derived from each other: DidGetReward becomes GotReward, and
  // SplashStartLoad becomes SplashVideoStartLoad while SplashShow stays as it is. The rows are
  // sent in this order and must arrive in it.
  const std::vector<Row> rows{
      {"OnPluginRewardedVideoShown", {"r", "x"}, "RewardedVideoShown"},
      {"OnPluginRewardedVideoLoaded", {"r"}, "RewardedVideoLoaded"},
      {"OnPluginRewardedVideoDidGetReward", {"r", "x"}, "RewardedVideoGotReward"},
      {"OnPluginRewardedVideoClosed", {"r", "x"}, "RewardedVideoClosed"},
      {"OnPluginRewardedVideoExpired", {"r"}, "RewardedVideoExpired"},
      {"OnPluginRewardedVideoFailedToLoad", {"r", "e"}, "RewardedVideoFailedToLoad"},
      {"OnPluginRewardedVideoFailedToPlay", {"r", "e", "x"}, "RewardedVideoFailedToPlay"},
      {"OnPluginInterstitialLoaded", {"i"}, "InterstitialLoaded"},
      {"OnPluginInterstitialShown", {"i"}, "InterstitialShown"},
      {"OnPluginInterstitialClicked", {"i"}, "InterstitialClicked"},
      {"OnPluginInterstitialClosed", {"i"}, "InterstitialClosed"},
      {"OnPluginInterstitialExpired", {"i"}, "InterstitialExpired"},
      {"OnPluginInterstitialFailed", {"i", "e"}, "InterstitialFailed"},
      {"OnPluginFullscreenVideoLoaded", {"f"}, "FullscreenVideoLoaded"},
      {"OnPluginFullscreenVideoClosed", {"f"}, "FullscreenVideoClosed"},
      {"OnPluginFullscreenVideoExpired", {"f"}, "FullscreenVideoExpired"},
      {"OnPluginFullscreenVideoShown", {"f"}, "FullscreenVideoShown"},
      {"OnPluginFullscreenVideoFailedToLoad", {"f", "e"}, "FullscreenVideoFailedToLoad"},
      {"OnPluginFullscreenVideoFailedToPlay", {"f", "e"}, "FullscreenVideoFailedToPlay"},
      {"OnPluginBannerStartLoad", {"b"}, "BannerStartLoad"},
      {"OnPluginBannerLoaded", {"b"}, "BannerLoaded"},
      {"OnPluginBannerShown", {"b"}, "BannerShown"},
      {"OnPluginBannerClicked", {"b"}, "BannerClicked"},
      {"OnPluginBannerFailed", {"b", "e"}, "BannerFailed"},
      {"OnPluginSplashStartLoad", {"s"}, "SplashVideoStartLoad"},
      {"OnPluginSplashLoaded", {"s"}, "SplashVideoLoaded"},
      {"OnPluginSplashShow", {"s"}, "SplashShow"},
      {"OnPluginSplashCompleted", {"s"}, "SplashCompleted"},
      {"OnPluginSplashFailed", {"s", "e"}, "SplashFailed"},
  };
  on2(E::OnRewardedVideoShownEvent, "RewardedVideoShown");
  on1(E::OnRewardedVideoLoadedEvent, "RewardedVideoLoaded");
  on2(E::OnRewardedVideoGotRewardEvent, "RewardedVideoGotReward");
  on2(E::OnRewardedVideoClosedEvent, "RewardedVideoClosed");
  on1(E::OnRewardedVideoExpiredEvent, "RewardedVideoExpired");
  on2(E::OnRewardedVideoFailedToLoadEvent, "RewardedVideoFailedToLoad");
  keep.push_back(E::OnRewardedVideoFailedToPlayEvent.Subscribe(
      [&](const std::string& a, const std::string& b, const std::string& c) {
        heard.push_back("RewardedVideoFailedToPlay " + a + " " + b + " " + c);
      }));
  on1(E::OnInterstitialLoadedEvent, "InterstitialLoaded");
  on1(E::OnInterstitialShownEvent, "InterstitialShown");
  on1(E::OnInterstitialClickedEvent, "InterstitialClicked");
  on1(E::OnInterstitialClosedEvent, "InterstitialClosed");
  on1(E::OnInterstitialExpiredEvent, "InterstitialExpired");
  on2(E::OnInterstitialFailedEvent, "InterstitialFailed");
  on1(E::OnFullscreenVideoLoadedEvent, "FullscreenVideoLoaded");
  on1(E::OnFullscreenVideoClosedEvent, "FullscreenVideoClosed");
  on1(E::OnFullscreenVideoExpiredEvent, "FullscreenVideoExpired");
  on1(E::OnFullscreenVideoShownEvent, "FullscreenVideoShown");
  on2(E::OnFullscreenVideoFailedToLoadEvent, "FullscreenVideoFailedToLoad");
  on2(E::OnFullscreenVideoFailedToPlayEvent, "FullscreenVideoFailedToPlay");
  on1(E::OnBannerStartLoadEvent, "BannerStartLoad");
  on1(E::OnBannerLoadedEvent, "BannerLoaded");
  on1(E::OnBannerShownEvent, "BannerShown");
  on1(E::OnBannerClickedEvent, "BannerClicked");
  on2(E::OnBannerFailedEvent, "BannerFailed");
  on1(E::OnSplashVideoStartLoadEvent, "SplashVideoStartLoad");
  on1(E::OnSplashVideoLoadedEvent, "SplashVideoLoaded");
  on1(E::OnSplashShowEvent, "SplashShow");
  on1(E::OnSplashCompletedEvent, "SplashCompleted");
  on2(E::OnSplashFailedEvent, "SplashFailed");

  // Equal to the number of rows, so a callback added to the contract fails here until the table
  // covers it.
  EXPECT_EQ(AdsAndroidCallbacks::Contract().size(), 29u);
  AdsAndroidCallbacks proxy;
  std::thread java([&] {
    for (const Row& r : rows) proxy.Invoke(r.java, r.args);
  });
  // Joined before `heard` is read, so the check cannot race with the thread, and all 29 calls are
  // queued before the step.
  java.join();
  EXPECT_TRUE(heard.empty());  // nothing runs on the Java thread
  EngineThreadDispatcher::Step();
  // One step must deliver the whole queue. ASSERT stops a short list before heard[i] is indexed.
  ASSERT_EQ(heard.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    // For FailedToPlay with r, e, x the text is "RewardedVideoFailedToPlay r e x", so swapped
    // arguments show up.
    std::string expected = rows[i].event;
    for (const auto& a : rows[i].args) expected += " " + a;
    EXPECT_EQ(heard[i], expected);
  }
}

TEST_F(AdsBridgeTest, AnUnknownCallbackOrAWrongArgumentCountIsLoggedAndDropped) {
  int shown = 0;
  auto l = E::OnRewardedVideoShownEvent.Subscribe([&](const std::string&, const std::string&) { ++shown; });
  AdsAndroidCallbacks proxy;
  proxy.Invoke("OnPluginRewardedVideoShown", {"only the id"});
  proxy.Invoke("OnPluginSomethingNew", {"x"});
  // Starts after both Invoke calls, so the errors it holds were written during the dispatcher's
  // step.
  engine::LogCapture log;
  EngineThreadDispatcher::Step();
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "dropped an ad callback OnPluginRewardedVideoShown with 1"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "dropped an ad callback OnPluginSomethingNew"));
  E::OnRewardedVideoShownEvent.Unsubscribe(l);
}

// The whole rewarded road across the mediator's own thread: provider call,
// Java-thread callbacks, dispatcher, bus, slot, completion.
TEST_F(AdsBridgeTest, ARewardedViewThroughTheDesktopMediatorsThread) {
  auto mediator = std::make_shared<DesktopMediator>();
  std::vector<DesktopMediator::AdView> opened;
  // Plays the part of the ad screen: it only keeps the view, and the test later reports its end
  // and closing itself.
  mediator->SetScreenOpener([&](const DesktopMediator::AdView& v) { opened.push_back(v); });
  auto provider = std::make_shared<TTAbuAndroidNativeAds>(mediator, "Siege Lines");
  QXHub::Init(testing::RewardSettings(), {}, provider, {});
  std::vector<std::string> order;
  auto shown = E::OnRewardedVideoShownEvent.Subscribe(
      [&](const std::string&, const std::string&) { order.push_back("shown"); });
  int calls = 0;
  bool ok = false;
  std::string extra;
  // No load was asked for beforehand; the request starts one and shows the ad once it is loaded.
  QXHub::ShowRewardedVideoAd(0, "card", [&](bool o, const std::string&, const std::string& x) {
    ++calls;
    ok = o;
    extra = x;
    order.push_back("complete");
  });
  // Load: answered from the mediator's thread, delivered at the next step.
  mediator->WaitIdle();
  world->Frame(1.0 / 60);
  // The show it triggered: Shown, then the screen opens (two hops: the
  // mediator's thread, then the main thread).
  mediator->WaitIdle();
  world->Frame(1.0 / 60);
  world->Frame(1.0 / 60);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(order, std::vector<std::string>{"shown"});
  EXPECT_EQ(opened[0].kind, DesktopMediator::Kind::Rewarded);
  EXPECT_EQ(opened[0].extra, "card");
  EXPECT_EQ(opened[0].viewSeconds, 20);
  world->Frame(20);
  mediator->ViewReachedEnd(opened[0]);
  mediator->ViewClosed(opened[0]);
  mediator->WaitIdle();
  world->Frame(1.0 / 60);
  // The reward and the closing both come back, but the completion must run once.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(ok);
  EXPECT_EQ(extra, "card");
  EXPECT_EQ(QXHub::GetProperty("R0", "ecpm"), "0");
  E::OnRewardedVideoShownEvent.Unsubscribe(shown);
}

TEST_F(AdsBridgeTest, WithoutAnAdScreenTheDesktopMediatorFailsThePlay) {
  // No SetScreenOpener call follows, so the mediator has nowhere to show the ad and must answer
  // with a failure.
  auto mediator = std::make_shared<DesktopMediator>();
  QXHub::Init(testing::RewardSettings(), {}, std::make_shared<TTAbuAndroidNativeAds>(mediator, "Siege Lines"),
              {});
  int calls = 0;
  QXHub::ShowRewardedVideoAd(0, "card", [&](bool ok, const std::string&, const std::string&) {
    EXPECT_FALSE(ok);
    ++calls;
  });
  // Each pass is one crossing from the mediator's thread to the main thread. Four bound the wait;
  // the loop ends sooner if the callback has run, and `calls` stays 0 if it never does.
  for (int hop = 0; hop < 4 && calls == 0; ++hop) {
    mediator->WaitIdle();
    world->Frame(1.0 / 60);
  }
  EXPECT_EQ(calls, 1);
}

TEST_F(AdsBridgeTest, TheDesktopMediatorRefusesWhatTheJavaSideWouldNotHave) {
  DesktopMediator mediator;
  // The refusals must reach the caller as exceptions, at the call itself and not later from the
  // mediator's thread.
  EXPECT_THROW(mediator.NewObject("com.example.Other"), std::runtime_error);
  bridge::Object obj = mediator.NewObject(TTAbuAndroidNativeAds::kMediatorClass);
  const std::vector<bridge::Arg> none;
  EXPECT_THROW(mediator.CallVoid(obj, "Explode", none), std::runtime_error);
  // LoadRewardAd needs the ad id, so an empty argument list is refused.
  EXPECT_THROW(mediator.CallVoid(obj, "LoadRewardAd", none), std::runtime_error);
  EXPECT_THROW(mediator.CallVoid({9}, "LoadRewardAd", none), std::runtime_error);
}

}  // namespace
}  // namespace siege::hub
