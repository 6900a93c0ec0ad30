#pragma once

#include <functional>
#include <string>
#include <vector>

namespace siege::engine {

enum class PermissionResult { Granted, Denied, AskAgain };

// Application control: quit, version, frame pacing, clipboard, permissions,
// screen sleep. Headless it keeps the clipboard in memory and never sleeps
// the process. While one lives it is Application::Current().
class Application {
 public:
  explicit Application(bool headless);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application& Current();  // throws std::logic_error when none
  static Application* CurrentOrNull();

  bool IsHeadless() const { return headless_; }
  // The build's version ("0.1.0").
  static std::string Version();
  static std::string PlatformName() { return "desktop"; }

  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : 60; }
  // Sleeps until the next frame is due (windowed only) and returns the real
  // seconds since the previous call, capped at 0.25 so a stall is not one huge step.
  // Measured on the monotonic performance counter: a change of the device clock
  // never shows up as a frame.
  double WaitForNextFrame();

  // true: the screen saver stays off.
  void SetScreenNeverSleeps(bool never);
  bool ScreenNeverSleeps() const { return neverSleep_; }

  void SetClipboardText(const std::string& text);
  std::string GetClipboardText() const;
  void OpenUrl(const std::string& url);

  // Whether the window has the input focus (the phone: the app is in front).
  // A change raises kFocusEvent (bool focus) on the current event bus; a call
  // that changes nothing raises nothing.
  static constexpr const char* kFocusEvent = "OnApplicationFocus";
  bool HasFocus() const { return focused_; }
  void SetFocus(bool focused);

  // The answer comes later, from DeliverCallbacks (desktop: granted).
  void RequestPermission(const std::string& permission, std::function<void(PermissionResult)> answer);
  // Runs queued answers; called once per frame by the loop.
  void DeliverCallbacks();

 private:
  bool headless_;
  bool quitRequested_ = false;
  bool neverSleep_ = false;
  bool focused_ = true;
  int targetFrameRate_ = 60;
  std::string clipboard_;
  uint64_t lastTick_ = 0;
  std::vector<std::function<void()>> pending_;
  Application* previous_ = nullptr;
};

}  // namespace siege::engine
