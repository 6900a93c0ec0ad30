#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "hub/bridge/JavaBridge.h"

namespace siege::hub {

// The desktop's stand-in for the publisher's Java ad mediator, behind the
// same bridge: it takes the calls of TTAbuAndroidNativeAds and answers
// through the callback proxy from a thread of its own, as the phone does.
// Loads succeed at once. A show opens the game's simulated ad screen on the
// main thread (through the opener); the screen tells the mediator when the
// view reached its end and when the player closed it.
class DesktopMediator : public bridge::IBridge {
 public:
  enum class Kind { Rewarded, Interstitial, Fullscreen, Splash };
  struct AdView {
    Kind kind = Kind::Rewarded;
    std::string adId, extra;
    double viewSeconds = 0;  // the countdown the screen shows
  };
  using ScreenOpener = std::function<void(const AdView&)>;

  static constexpr double kRewardedViewSeconds = 20;
  static constexpr double kOtherViewSeconds = 5;

  DesktopMediator();
  ~DesktopMediator() override;
  DesktopMediator(const DesktopMediator&) = delete;
  DesktopMediator& operator=(const DesktopMediator&) = delete;

  // Main thread. Without an opener a show fails to play ("no ad screen").
  void SetScreenOpener(ScreenOpener opener);
  // Main thread, from the screen: the countdown ended (rewarded: the reward
  // callback), and the player closed it (the closed or completed callback).
  void ViewReachedEnd(const AdView& view);
  void ViewClosed(const AdView& view);
  // Blocks until every call handed in so far has been answered (tests).
  void WaitIdle();

  bridge::Object NewObject(std::string_view className) override;
  void CallVoid(bridge::Object target, std::string_view method, std::span<const bridge::Arg> args) override;
  std::string CallString(bridge::Object target, std::string_view method,
                         std::span<const bridge::Arg> args) override;
  void CallStaticVoid(std::string_view className, std::string_view method,
                      std::span<const bridge::Arg> args) override;

 private:
  struct MainSide {
    ScreenOpener opener;
  };
  using Job = std::function<void(bridge::IProxy&)>;

  void Post(Job job);
  void Run();
  void Answer(std::string method, std::vector<std::string> args);
  void OpenScreen(AdView view);

  std::shared_ptr<MainSide> main_ = std::make_shared<MainSide>();  // main thread only
  std::string lastInterstitial_, lastFullscreen_;                  // main thread only

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> jobs_;
  std::shared_ptr<bridge::IProxy> proxy_;
  bool busy_ = false, stop_ = false;
  std::thread worker_;
};

}  // namespace siege::hub
