#pragma once

#include <functional>
#include <string_view>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace siege::hub {

// Writes the hub's tagged log lines: "{date time} - QXHub / {tag}: {message}".
// Outside the editor every call is written, whatever the level.
enum class QXLogLevel { ERROR = 0, WARNING = 1, DEBUG = 2 };
class QXLog {
 public:
  static void SetLogLevel(QXLogLevel level);
  static QXLogLevel Level();
  static void Log(std::string_view tag, std::string_view message);
  static void LogWarning(std::string_view tag, std::string_view message);
  static void LogError(std::string_view tag, std::string_view message);
};

// The hub's host object ("QXHub", kept across scene loads): runs the hub's
// timed delays. A second host removes itself; the first keeps its delays.
class QXHubBehaviour : public engine::Component {
 public:
  static constexpr const char* kObjectName = "QXHub";
  static constexpr const char* kVersion = "1.0.0";

  // The host, made on first use while an engine runs (nullptr otherwise).
  static QXHubBehaviour* Instance();

  // Calls action once after wait seconds of game time (paused while the time
  // scale is 0). The handle tells whether the delay is still pending; it is
  // invalid when no engine runs.
  static engine::Routine InvokeAfter(std::function<void()> action, double wait);
  // The same in unscaled time: for the waits that must end while the game is
  // frozen for an ad (request time-outs, the simulated provider).
  static engine::Routine InvokeAfterUnscaled(std::function<void()> action, double wait);
  // The current unscaled time in seconds (0 without a frame clock).
  static double UnscaledNow();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace siege::hub
